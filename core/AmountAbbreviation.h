#pragma once
// The abbreviated amount text shared by Util and CurrencyManager: whole numbers below 1000, otherwise at
// most three significant figures and one of 30 suffixes. Rounding (ties to even) happens after the suffix
// is chosen, so 999999 reads 1000K rather than 1M.
#include <array>
#include <string>
#include <string_view>

struct AmountAbbreviation {
    enum class Form {
        Whole,     // below 1000, negatives included: rounded, no suffix
        Suffixed,  // 1000 to just below 1000 * 10^90
        Beyond,    // past the last suffix: the plain quotient by 10^90, unrounded
    };

    // Suffix k stands for a factor of 1000^(k+1): "K" 10^3, "M", "B", "T", then "aa" 10^15 ... "az" 10^90.
    static constexpr std::array<std::string_view, 30> Suffixes{
        "K",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak",
        "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay", "az"};

    std::string text;
    Form form = Form::Whole;

    static AmountAbbreviation Of(double input);
    // Plain decimal digits, "." as decimal mark, no grouping, no exponent, shortest round-trip digits.
    static std::string PlainText(double value);
};
