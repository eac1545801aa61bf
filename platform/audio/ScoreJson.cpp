/*
 * Turns the JSON text of a score into a MusicScore, or into a list of errors. Parse reads the
 * top-level values, then has Reader build channels, patterns, sections and form in that order,
 * because each stage after the first turns names into indices of a list filled before it. Faults
 * are gathered rather than stopping the work, so one pass can report many of them. A name that
 * can't be resolved is stored as -1 while reading goes on, but Parse hands out the score only when
 * no fault was recorded.
 */
#include "platform/audio/ScoreJson.h"

#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/audio/NoteName.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonReader.h"

using nlohmann::json;

namespace ScoreJson {
namespace {

struct Drum {
    std::string_view name;
    int key;
};
// Key numbers in the General MIDI percussion layout. Two names may share a key, as bell and
// ridebell do, but each name must appear once, since DrumKey returns the first match.
constexpr Drum kDrums[] = {
    {"kick", 36},      {"kick2", 35},    {"rim", 37},    {"snare", 38},    {"clap", 39},  {"snare2", 40},
    {"tom4", 41},      {"hat", 42},      {"tom3", 43},   {"pedalhat", 44}, {"tom2", 45},  {"openhat", 46},
    {"tom1", 48},      {"crash", 49},    {"ride", 51},   {"china", 52},    {"bell", 53},  {"tambourine", 54},
    {"splash", 55},    {"cowbell", 56},  {"crash2", 57}, {"ridebell", 53}, {"bongo", 60}, {"conga", 63},
    {"timbale", 65},   {"agogo", 67},    {"shaker", 70}, {"whistle", 72},  {"guiro", 73}, {"claves", 75},
    {"woodblock", 76}, {"triangle", 81},
};

// The whole word must be a number: "1.5x" fails because the parse stops before the end. from_chars
// also reads "inf" and "nan", so those are turned away by the isfinite test, and callers can use
// plain range comparisons.
std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Rejects trailing text, so "100.0" is no integer, and a number too large for int comes back as an
// error code rather than a wrapped value.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits on spaces only; a run of spaces gives no empty words, and a tab stays part of its word.
// The views point into text, which must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ')
            ++j;
        if (j > i) words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

// One key: a drum name on a drum channel, a note name, or a MIDI number.
std::optional<int> Key(std::string_view word, bool drums) {
    // Drum names go first on a drum channel. On other channels they aren't looked up at all, so
    // "kick" is tried only as a note name or a number.
    if (drums) {
        if (std::optional<int> k = DrumKey(word)) return k;
    }
    if (std::optional<int> k = NoteName::Key(word)) return k;
    if (std::optional<int> k = ParseInt(word); k && *k >= 0 && *k <= 127) return k;
    return std::nullopt;
}

// Fills the score in stages that must be called in the order Channels, Patterns, Sections, Form.
// It keeps references to both root and score, so it must not outlive either.
class Reader {
public:
    Reader(const JsonReader& root, MusicScore& score) : root(root), score(score) {}

    void Channels() {
        for (const JsonReader& c : root.Parts("channels", 1)) {
            ScoreChannel ch;
            ch.name = c.String("name", false);
            c.Read("drums", ch.drums);
            c.Read("bank", ch.bank, 0, 16383);
            c.Read("program", ch.program, 0, 127);
            c.Read("volume", ch.volume, 0, 127);
            c.Read("pan", ch.pan, -64, 63);
            c.Read("reverb", ch.reverb, 0, 127);
            c.Read("chorus", ch.chorus, 0, 127);
            c.CheckKnown();
            // Compared before the push, so a channel never meets itself. The channel is stored
            // even after a fault, which lets patterns that name it still resolve instead of
            // raising further errors.
            for (const ScoreChannel& other : score.channels)
                if (other.name == ch.name) c.Fail("name", "channel \"" + ch.name + "\" is defined twice");
            score.channels.push_back(ch);
        }
        // Tested once after the loop, so a list that is too long gives one fault and not one for
        // each extra channel.
        if (score.channels.size() > 16) root.Fail("channels", "a score has at most 16 channels");
    }

    void Patterns() {
        for (const JsonReader& p : root.Parts("patterns", 1)) {
            ScorePattern pattern;
            pattern.name = p.String("name", false);
            const std::string channel = p.String("channel", false);
            pattern.channel = ChannelIndex(channel);
            if (!channel.empty() && pattern.channel < 0)
                p.Fail("channel", "no channel named \"" + channel + "\"");
            p.Read("bars", pattern.bars, 1, 64);
            // The index is -1 when the channel wasn't found, so it must be tested before the cast
            // to size_t. Such a pattern is read as not being drums.
            const bool drums =
                pattern.channel >= 0 && score.channels[static_cast<size_t>(pattern.channel)].drums;
            // Note beats count from the start of the pattern: 2 bars of 4 beats allow beats from 0
            // up to but not including 8.
            const double beats = static_cast<double>(pattern.bars) * score.beatsPerBar;
            // Both forms append to the same list, so a pattern may use them together. The notes
            // come first, then the grid row by row, so the list isn't ordered by beat.
            if (p.Has("notes")) Notes(p, drums, beats, pattern.notes);
            if (p.Has("grid")) Grid(p, drums, pattern.bars, pattern.notes);
            if (!p.Has("notes") && !p.Has("grid")) p.Fail("", "a pattern needs \"notes\" or a \"grid\"");
            p.CheckKnown();
            for (const ScorePattern& other : score.patterns)
                if (other.name == pattern.name)
                    p.Fail("name", "pattern \"" + pattern.name + "\" is defined twice");
            score.patterns.push_back(std::move(pattern));
        }
    }

    void Sections() {
        for (const JsonReader& s : root.Parts("sections", 1)) {
            ScoreSection section;
            section.name = s.String("name", false);
            s.Read("bars", section.bars, 1, 256);
            // "play" is the short form, names only, with each part keeping its default settings.
            // "parts" adds settings for each part. A section may have both, and the "play" parts
            // are stored first.
            if (s.Has("play")) {
                const std::vector<std::string> names = s.Strings("play");
                for (size_t k = 0; k < names.size(); ++k) {
                    ScorePart part;
                    part.pattern = PatternIndex(names[k]);
                    if (part.pattern < 0)
                        s.Fail(fmt::format("play[{}]", k), "no pattern named \"" + names[k] + "\"");
                    section.parts.push_back(part);
                }
            }
            if (s.Has("parts")) {
                for (const JsonReader& p : s.Parts("parts")) {
                    ScorePart part;
                    const std::string name = p.String("pattern", false);
                    part.pattern = PatternIndex(name);
                    if (!name.empty() && part.pattern < 0)
                        p.Fail("pattern", "no pattern named \"" + name + "\"");
                    p.Read("transpose", part.transpose, -48, 48);
                    p.Read("velocity", part.velocity, 0.0, 2.0);
                    // The first bar allowed depends on section.bars, so that must be read before
                    // the parts: a section of 8 bars accepts 0 to 7.
                    p.Read("from", part.from, 0, section.bars - 1);
                    p.Read("bars", part.bars, 1, 256);
                    p.CheckKnown();
                    section.parts.push_back(part);
                }
            }
            // Parts with an unknown pattern were stored too, so this fires only when the section
            // lists nothing, and not on top of a failed lookup.
            if (section.parts.empty()) s.Fail("play", "a section plays at least one pattern");
            s.CheckKnown();
            for (const ScoreSection& other : score.sections)
                if (other.name == section.name)
                    s.Fail("name", "section \"" + section.name + "\" is defined twice");
            score.sections.push_back(std::move(section));
        }
    }

    // Stores the playing order as section indices, and a section may appear more than once: with
    // sections intro and verse, the form intro, verse, verse becomes 0, 1, 1.
    void Form() {
        const std::vector<std::string> names = root.Strings("form", 1);
        for (size_t k = 0; k < names.size(); ++k) {
            int index = -1;
            for (size_t s = 0; s < score.sections.size(); ++s)
                if (score.sections[s].name == names[k]) index = static_cast<int>(s);
            if (index < 0) root.Fail(fmt::format("form[{}]", k), "no section named \"" + names[k] + "\"");
            score.form.push_back(index);
        }
        const double seconds = score.LoopSeconds();
        if (seconds > MusicScore::kMaxLoopSeconds)
            root.Fail("form", fmt::format("the loop lasts {:.0f} s, more than {:.0f} s", seconds,
                                          MusicScore::kMaxLoopSeconds));
    }

private:
    int ChannelIndex(const std::string& name) const {
        for (size_t k = 0; k < score.channels.size(); ++k)
            if (score.channels[k].name == name) return static_cast<int>(k);
        return -1;
    }
    int PatternIndex(const std::string& name) const {
        for (size_t k = 0; k < score.patterns.size(); ++k)
            if (score.patterns[k].name == name) return static_cast<int>(k);
        return -1;
    }

    // Each line is one note or chord: "0 C4+E4 1.5 90" gives beat 0, two keys, length 1.5 beats
    // and velocity 90. Without a fourth word the velocity keeps the ScoreNote default. A bad line
    // is reported and skipped, and the lines after it are still checked.
    void Notes(const JsonReader& p, bool drums, double beats, std::vector<ScoreNote>& out) {
        const std::vector<std::string> lines = p.Strings("notes");
        for (size_t k = 0; k < lines.size(); ++k) {
            const std::string field = fmt::format("notes[{}]", k);
            const std::vector<std::string_view> words = Words(lines[k]);
            if (words.size() < 3 || words.size() > 4) {
                p.Fail(field, "expected \"beat key length [velocity]\", got \"" + lines[k] + "\"");
                continue;
            }
            ScoreNote note;
            const std::optional<float> beat = ParseFloat(words[0]);
            const std::optional<float> length = ParseFloat(words[2]);
            if (!beat || *beat < 0.0f || *beat >= beats) {
                p.Fail(field, fmt::format("beat \"{}\" must be a number in [0, {})", words[0], beats));
                continue;
            }
            // The limit of 64 beats is separate from the pattern's length, so a note may ring past
            // the pattern's end: beat 3 with length 8 is accepted in a pattern of 4 beats.
            if (!length || *length <= 0.0f || *length > 64.0f) {
                p.Fail(field, fmt::format("length \"{}\" must be a number of beats in (0, 64]", words[2]));
                continue;
            }
            note.beat = *beat;
            note.length = *length;
            if (words.size() == 4) {
                const std::optional<int> velocity = ParseInt(words[3]);
                if (!velocity || *velocity < 1 || *velocity > 127) {
                    p.Fail(field, fmt::format("velocity \"{}\" must be 1..127", words[3]));
                    continue;
                }
                note.velocity = *velocity;
            }
            if (!Keys(p, field, words[1], drums, note.keys)) continue;
            out.push_back(std::move(note));
        }
    }

    // Splits a chord at '+' and appends a key for each word. On false, keys may already hold the
    // words before the bad one, so callers drop the whole list.
    bool Keys(const JsonReader& p, const std::string& field, std::string_view chord, bool drums,
              std::vector<int>& keys) {
        size_t start = 0;
        // The bound includes size() so that a trailing '+', as in "C4+", leads to one more lookup
        // with an empty word instead of being dropped unnoticed.
        while (start <= chord.size()) {
            const size_t plus = chord.find('+', start);
            const std::string_view word =
                chord.substr(start, plus == std::string_view::npos ? plus : plus - start);
            const std::optional<int> key = Key(word, drums);
            if (!key) {
                p.Fail(field, fmt::format("unknown key \"{}\" (expected a note such as C4, F#2, Bb3{})", word,
                                          drums ? ", a MIDI number or a drum name such as kick, snare, hat"
                                                : " or a MIDI number"));
                return false;
            }
            keys.push_back(*key);
            if (plus == std::string_view::npos) break;
            start = plus + 1;
        }
        return true;
    }

    // Reads rows of step marks, each row named by the key or chord it plays. Call it only when the
    // pattern has "grid", because the result of Find is used without a null test.
    void Grid(const JsonReader& p, bool drums, int bars, std::vector<ScoreNote>& out) {
        int stepsPerBeat = 4;
        p.Read("stepsPerBeat", stepsPerBeat, 1, 16);
        const json* grid = p.Find("grid");
        if (!grid->is_object()) {
            p.Fail("grid", std::string("expected an object of rows, found ") + JsonReader::KindOf(*grid));
            return;
        }
        // 1 bar of 4 beats at 4 steps a beat needs 16 marks in every row, rests included.
        const size_t steps = static_cast<size_t>(bars) * score.beatsPerBar * stepsPerBeat;
        const float stepBeats = 1.0f / static_cast<float>(stepsPerBeat);
        for (const auto& [name, row] : grid->items()) {
            const std::string field = "grid." + name;
            std::vector<int> keys;
            if (!Keys(p, field, name, drums, keys)) continue;
            if (!row.is_string()) {
                p.Fail(field, std::string("expected a row of steps, found ") + JsonReader::KindOf(row));
                continue;
            }
            std::string cells;
            // Spaces and '|' are there only to make a row readable and don't count as steps.
            for (char c : row.get<std::string>())
                if (c != ' ' && c != '|') cells.push_back(c);
            if (cells.size() != steps) {
                p.Fail(field,
                       fmt::format("has {} steps, the pattern needs {} ({} bars of {} beats, {} a beat)",
                                   cells.size(), steps, bars, score.beatsPerBar, stepsPerBeat));
                continue;
            }
            // The note that a '-' would lengthen. It points into out, where a push may move the
            // elements, so it is set again after each push. Being declared per row, it can't carry
            // a hold over from the row before.
            ScoreNote* last = nullptr;
            for (size_t k = 0; k < cells.size(); ++k) {
                const char c = cells[k];
                // 0 means that the mark is not a hit; after '-' and '.' are handled, a 0 that
                // remains is an unknown mark.
                int velocity = 0;
                if (c == 'X') velocity = 120;
                if (c == 'x') velocity = 100;
                if (c == 'o') velocity = 70;
                if (c == '-') {
                    if (!last) {
                        p.Fail(field, fmt::format("step {}: '-' holds no note", k + 1));
                        break;
                    }
                    // With 4 steps a beat, "x-" is one note of 0.25 + 0.25 = 0.5 beats.
                    last->length += stepBeats;
                    continue;
                }
                if (c == '.') {
                    // A rest ends the note, so the '-' in "x.-" has nothing to hold and is a
                    // fault.
                    last = nullptr;
                    continue;
                }
                if (velocity == 0) {
                    p.Fail(field,
                           fmt::format("step {}: unknown mark '{}' (expected X, x, o, - or .)", k + 1, c));
                    break;
                }
                // The step number gives the beat: at 4 steps a beat, k = 6 starts at 1.5. The note
                // lasts one step until a '-' extends it.
                out.push_back({static_cast<float>(k) * stepBeats, stepBeats, keys, velocity});
                last = &out.back();
            }
        }
    }

    const JsonReader& root;
    MusicScore& score;
};

}  // namespace

// Names must match exactly, case included.
std::optional<int> DrumKey(std::string_view name) {
    for (const Drum& d : kDrums)
        if (d.name == name) return d.key;
    return std::nullopt;
}

// Faults are appended to errors, so entries already there stay. Any fault at all means no score is
// returned.
std::optional<MusicScore> Parse(std::string_view text, std::string_view source,
                                std::vector<DataError>& errors) {
    JsonFaults faults(JsonFaults::Mode::Gather);
    std::optional<MusicScore> result;
    if (std::optional<JsonDocument> document = JsonDocument::Parse(text, std::string(source), faults)) {
        JsonReader root(*document, faults);
        MusicScore score;
        score.name = root.String("name", false);
        if (!score.name.empty()) root.Rename(score.name);
        root.Read("tempo", score.tempo, 20.0, 300.0);
        // Must be read before the patterns, whose beat range and grid size are worked out from it.
        root.Read("beatsPerBar", score.beatsPerBar, 1, 16);
        root.Read("gain", score.gain, 0.0, 8.0);
        root.Read("humanize", score.humanize, 0, 40);
        root.Read("tail", score.tailSeconds, 0.0, 20.0);
        Reader reader(root, score);
        reader.Channels();
        reader.Patterns();
        reader.Sections();
        reader.Form();
        // Stands after the last read of root, as it does in the nested objects, because it takes
        // no list of keys and has to follow every request for one.
        root.CheckKnown();
        if (faults.empty()) result = std::move(score);
    }
    // Outside the document test, so faults from text that didn't parse are passed on too.
    for (const DataError& e : faults.list())
        errors.push_back(e);
    return result;
}

}  // namespace ScoreJson
