#include "core/AmountAbbreviation.h"

#include <charconv>
#include <cmath>

namespace {

// Decimal literals, so every factor is the double nearest its power of ten (1e90 / 1e90 is exactly 1).
constexpr std::array<double, 30> Factors{1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30,
                                         1e33, 1e36, 1e39, 1e42, 1e45, 1e48, 1e51, 1e54, 1e57, 1e60,
                                         1e63, 1e66, 1e69, 1e72, 1e75, 1e78, 1e81, 1e84, 1e87, 1e90};

// Ties to even under the default rounding mode; + 0.0 turns -0 into 0.
double RoundWhole(double value) {
    return std::nearbyint(value) + 0.0;
}

}  // namespace

std::string AmountAbbreviation::PlainText(double value) {
    // Enough for every finite double in fixed notation (309 integer digits plus the shortest fraction).
    char buffer[800];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

AmountAbbreviation AmountAbbreviation::Of(double input) {
    if (input < 1000.0) return {PlainText(RoundWhole(input)), Form::Whole};
    for (size_t k = 0; k < Factors.size(); ++k) {
        const double a = input / Factors[k];
        if (a < 1000.0) {
            const double rounded = a < 100.0 ? RoundWhole(a * 10.0) / 10.0 : RoundWhole(a);
            std::string text = PlainText(rounded);
            text += Suffixes[k];
            return {std::move(text), Form::Suffixed};
        }
    }
    return {PlainText(input / Factors.back()), Form::Beyond};
}
