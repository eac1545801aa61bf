/*
 * Flattens a score's nested form, sections, parts and patterns into one timed list of key events.
 * SectionStarts lays the form entries end to end in beats, and Events places each part's repeated
 * pattern on that line, then sorts. Indices that point nowhere are skipped rather than reported,
 * and Bars and SectionStarts count such form entries as zero long, so length and positions agree.
 */
#include "platform/audio/MusicScore.h"

#include <algorithm>
#include <cmath>

namespace {
// A small deterministic hash of a note's place, for the velocity jitter.
int Jitter(uint32_t a, uint32_t b, uint32_t c, int range) {
    if (range <= 0) return 0;
    uint32_t h = 2166136261u;
    for (uint32_t v : {a, b, c}) {
        h ^= v;
        h *= 16777619u;
        h ^= h >> 13;
    }
    // The remainder covers 2 * range + 1 values, then shifts to centre on 0: a range of 3 gives
    // 0..6, hence -3..3.
    return static_cast<int>(h % static_cast<uint32_t>(2 * range + 1)) - range;
}
}  // namespace

int MusicScore::Bars() const {
    int bars = 0;
    for (int s : form)
        if (s >= 0 && static_cast<size_t>(s) < sections.size()) bars += sections[static_cast<size_t>(s)].bars;
    return bars;
}

std::vector<double> MusicScore::SectionStarts() const {
    std::vector<double> starts;
    double beat = 0.0;
    for (int s : form) {
        // Pushed even for an index that names no section, so `starts` keeps one entry per form
        // entry and Events can use the same `f` for both.
        starts.push_back(beat);
        if (s >= 0 && static_cast<size_t>(s) < sections.size())
            beat += static_cast<double>(sections[static_cast<size_t>(s)].bars) * beatsPerBar;
    }
    return starts;
}

std::vector<ScoreEvent> MusicScore::Events() const {
    std::vector<ScoreEvent> events;
    const std::vector<double> starts = SectionStarts();
    for (size_t f = 0; f < form.size(); ++f) {
        if (form[f] < 0 || static_cast<size_t>(form[f]) >= sections.size()) continue;
        const ScoreSection& section = sections[static_cast<size_t>(form[f])];
        for (const ScorePart& part : section.parts) {
            if (part.pattern < 0 || static_cast<size_t>(part.pattern) >= patterns.size()) continue;
            const ScorePattern& pattern = patterns[static_cast<size_t>(part.pattern)];
            if (pattern.channel < 0 || static_cast<size_t>(pattern.channel) >= channels.size()) continue;
            const bool drums = channels[static_cast<size_t>(pattern.channel)].drums;
            // A `from` past the section's end is clamped to it, which makes `begin` equal `end`,
            // and the part plays nothing.
            const int first = std::clamp(part.from, 0, section.bars);
            const int last = part.bars > 0 ? std::min(section.bars, first + part.bars) : section.bars;
            const double patternBeats = static_cast<double>(std::max(1, pattern.bars)) * beatsPerBar;
            const double begin = starts[f] + static_cast<double>(first) * beatsPerBar;
            const double end = starts[f] + static_cast<double>(last) * beatsPerBar;
            // With 4 beats to the bar, a one-bar pattern in a part with `from` 1 and `bars` 2
            // begins at beat 4 and ends at 12 of its section, so it repeats at 4 and 8.
            for (int repeat = 0; begin + repeat * patternBeats < end; ++repeat) {
                const double origin = begin + repeat * patternBeats;
                for (size_t n = 0; n < pattern.notes.size(); ++n) {
                    const ScoreNote& note = pattern.notes[n];
                    const double at = origin + note.beat;
                    if (at >= end) continue;  // cut where the part ends
                    // Seeded by form entry, repeat and note, so a section that returns later
                    // varies, while the keys of one chord share a velocity.
                    const int jitter = Jitter(static_cast<uint32_t>(f), static_cast<uint32_t>(repeat),
                                              static_cast<uint32_t>(n), humanize);
                    // At least 1, because velocity 0 means key up in ScoreEvent.
                    const int velocity = std::clamp(
                        static_cast<int>(std::lround(note.velocity * part.velocity)) + jitter, 1, 127);
                    for (int key : note.keys) {
                        const int sounding = drums ? key : std::clamp(key + part.transpose, 0, 127);
                        events.push_back({at, pattern.channel, sounding, velocity});
                        // The release is not cut at `end`: a note struck before it keeps its full
                        // length and may sound into the next section.
                        events.push_back({at + note.length, pattern.channel, sounding, 0});
                    }
                }
            }
        }
    }
    // A key released and struck at the same beat must go up first, or the new note would be cut at once.
    std::stable_sort(events.begin(), events.end(), [](const ScoreEvent& a, const ScoreEvent& b) {
        if (a.beat != b.beat) return a.beat < b.beat;
        return (a.velocity == 0) > (b.velocity == 0);
    });
    return events;
}

MusicScore MusicScore::Excerpt(size_t first, size_t count) const {
    MusicScore part = *this;
    part.form.clear();
    // Only the form shrinks; sections, patterns and channels stay whole, so the indices in the
    // copy remain valid.
    for (size_t f = first; f < form.size() && f < first + count; ++f)
        part.form.push_back(form[f]);
    return part;
}
