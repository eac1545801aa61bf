/*
 * Parses the authored text of an interaction into its settings. Parse trims the text, checks the
 * name, then reads comma-separated name=number pairs, with Number doing the strict conversion; the
 * first problem ends the parse with a reason.
 */
#include "platform/input/InputInteraction.h"

#include <charconv>
#include <cmath>

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// std::from_chars stops at the first character it can't use, so the end check is what rejects
// "0.5x". It also accepts "inf" and "nan", hence isfinite.
bool Number(std::string_view text, float& out) {
    text = Trim(text);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

std::optional<InputInteraction> InputInteraction::Parse(std::string_view text, std::string& error) {
    InputInteraction result;
    text = Trim(text);
    if (text.empty()) return result;
    const size_t open = text.find('(');
    const std::string_view name = Trim(text.substr(0, open));
    if (name != "Press") {
        error = "unknown interaction \"" + std::string(name) + "\" (expected \"Press\")";
        return std::nullopt;
    }
    result.press = true;
    if (open == std::string_view::npos) return result;
    if (text.back() != ')') {
        error = "interaction \"" + std::string(text) + "\" lacks its closing parenthesis";
        return std::nullopt;
    }
    // Drops both parentheses: "Press(behavior=1)" has 17 characters with the opening one at 5,
    // which leaves the 10 characters "behavior=1". "Press()" leaves nothing and keeps the
    // defaults. A trailing comma is accepted, and a repeated parameter takes its last value.
    std::string_view args = text.substr(open + 1, text.size() - open - 2);
    while (!Trim(args).empty()) {
        const size_t comma = args.find(',');
        const std::string_view item = args.substr(0, comma);
        args = comma == std::string_view::npos ? std::string_view() : args.substr(comma + 1);
        const size_t eq = item.find('=');
        const std::string_view key = Trim(item.substr(0, eq));
        float value = 0.0f;
        if (eq == std::string_view::npos || !Number(item.substr(eq + 1), value)) {
            error = "interaction parameter \"" + std::string(Trim(item)) + "\" is not name=number";
            return std::nullopt;
        }
        // Comparing with the exact values rejects 1.5 before the cast could cut it down to 1.
        if (key == "behavior" && (value == 0.0f || value == 1.0f || value == 2.0f)) {
            result.behavior = static_cast<PressBehavior>(static_cast<int>(value));
        } else if (key == "pressPoint" && value > 0.0f && value <= 1.0f) {
            result.pressPoint = value;
        } else {
            error = "interaction parameter \"" + std::string(Trim(item)) +
                    "\" is unknown or out of range (behavior 0, 1 or 2; pressPoint in (0, 1])";
            return std::nullopt;
        }
    }
    return result;
}
