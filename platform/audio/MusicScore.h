#pragma once
// A piece of music as note data for a General MIDI sound font: channels (an instrument each), patterns
// (bars of notes on one channel), sections (patterns played together for some bars) and the form (the
// order of the sections). The loop is the form played once; what rings past its end wraps to its start.
#include <cstdint>
#include <string>
#include <vector>

struct ScoreChannel {
    std::string name;
    bool drums = false;  // a percussion channel: keys are drum sounds, `program` picks the kit
    int bank = 0;
    int program = 0;   // General MIDI program, 0..127
    int volume = 100;  // 0..127
    int pan = 0;       // -64 (left) .. 63 (right)
    int reverb = 40;   // send, 0..127
    int chorus = 0;    // send, 0..127
    bool operator==(const ScoreChannel&) const = default;
};

struct ScoreNote {
    float beat = 0.0f;      // from the pattern's start
    float length = 1.0f;    // beats the key is held
    std::vector<int> keys;  // MIDI keys; several make a chord
    int velocity = 100;     // 1..127
    bool operator==(const ScoreNote&) const = default;
};

struct ScorePattern {
    std::string name;
    int channel = 0;  // index into the score's channels
    int bars = 1;     // the pattern repeats every this many bars
    std::vector<ScoreNote> notes;
    bool operator==(const ScorePattern&) const = default;
};

// A pattern inside a section: repeated from bar `from` for `bars` bars (0: to the section's end).
struct ScorePart {
    int pattern = 0;        // index into the score's patterns
    int transpose = 0;      // semitones; drum parts ignore it
    float velocity = 1.0f;  // scales the pattern's velocities
    int from = 0;
    int bars = 0;
    bool operator==(const ScorePart&) const = default;
};

struct ScoreSection {
    std::string name;
    int bars = 4;
    std::vector<ScorePart> parts;
    bool operator==(const ScoreSection&) const = default;
};

// One key going down (velocity > 0) or up (velocity 0), in beats from the loop's start.
struct ScoreEvent {
    double beat = 0.0;
    int channel = 0;
    int key = 0;
    int velocity = 0;
};

struct MusicScore {
    static constexpr float kMaxLoopSeconds = 300.0f;

    std::string name;      // the clip it renders to
    float tempo = 120.0f;  // beats per minute
    int beatsPerBar = 4;
    float gain = 1.0f;  // on the rendered loop
    // Velocity jitter, ± this much per note, the same on every render: keeps repeats from sounding
    // stamped out.
    int humanize = 0;
    float tailSeconds = 4.0f;  // how long notes and reverb ring past the end before wrapping
    std::vector<ScoreChannel> channels;
    std::vector<ScorePattern> patterns;
    std::vector<ScoreSection> sections;
    std::vector<int> form;  // section indices
    bool operator==(const MusicScore&) const = default;

    double SecondsPerBeat() const { return 60.0 / tempo; }
    int Bars() const;
    double LoopBeats() const { return static_cast<double>(Bars()) * beatsPerBar; }
    double LoopSeconds() const { return LoopBeats() * SecondsPerBeat(); }
    // Beats from the loop's start at which each entry of the form begins.
    std::vector<double> SectionStarts() const;
    // Every key down and up of one pass, sorted by beat (ups before downs at the same beat).
    std::vector<ScoreEvent> Events() const;
    // The same score with only the form entries [first, first + count): to render an excerpt.
    MusicScore Excerpt(size_t first, size_t count) const;
};
