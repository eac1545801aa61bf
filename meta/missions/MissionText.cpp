/*
 * Builds the number and description strings of the mission rows. Numbers go through std::to_chars,
 * which ignores the locale, so the decimal mark is a point on every device.
 */
#include "meta/missions/MissionText.h"

#include <charconv>
#include <cmath>

namespace MissionText {

// The 1e15 limit keeps the cast within long long; fractions and larger values take the general
// form below.
std::string Float(float value) {
    // Whole amounts are written out in full rather than in exponent form.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        if (ec == std::errc()) return std::string(buffer, end);
    }
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// "Win # fights" with goal "20" gives "Win 20 fights".
std::string WithGoal(std::string_view content, std::string_view goal) {
    std::string out;
    out.reserve(content.size() + goal.size());
    for (char c : content) {
        if (c == '#')
            out.append(goal);
        else
            out.push_back(c);
    }
    return out;
}

}  // namespace MissionText
