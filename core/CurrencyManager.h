#pragma once
// Texts for the leaderboard screens: amounts with a comma as decimal mark, compact durations, short names.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/AmountAbbreviation.h"

class CurrencyManager {
public:
    static constexpr const std::array<std::string_view, 30>& format = AmountAbbreviation::Suffixes;

    // As Util::Convert, with "," for "." in suffixed texts: 1234 -> "1,2K".
    static std::string Convert(double input);
    // "45s"; "2m 5s"; "1h 2m 5s"; "1d 1h 1m 1s"; a part after the first only when above 0 ("1m ").
    static std::string ConvertTime(int32_t second);
    // The text itself up to 15 characters, else its first 15 characters and "...". Characters are
    // Unicode code points, so a Chinese name is never cut inside a character.
    static std::string TrimText(std::string_view text);
};
