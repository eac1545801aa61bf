/*
 * Parses a note name into a MIDI key; Frequency builds on Key, so both refuse the same names.
 */
#include "platform/audio/NoteName.h"

#include <charconv>
#include <cmath>

namespace NoteName {

std::optional<int> Key(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    // Lower case works too: "bb3" is B flat, since only the second character is tried as an
    // accidental.
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitoneOfLetter[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    int octave = 0;
    const char* first = name.data() + i;
    const char* last = name.data() + name.size();
    auto [end, ec] = std::from_chars(first, last, octave);
    // Rejects trailing text, as in "C4x".
    if (ec != std::errc() || end != last || first == last || octave < -1 || octave > 9) return std::nullopt;
    // Accidentals may cross the octave: "Cb4" gives 60 - 1 = 59, the same key as "B3".
    const int midi = (octave + 1) * 12 + semitone;
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

std::optional<float> Frequency(std::string_view name) {
    const std::optional<int> midi = Key(name);
    if (!midi) return std::nullopt;
    // Key 69 gives 440 Hz; 60 gives about 261.6.
    return 440.0f * static_cast<float>(std::pow(2.0, (*midi - 69) / 12.0));
}

}  // namespace NoteName
