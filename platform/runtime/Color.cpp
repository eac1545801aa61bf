/*
 * Turns markup colour text into a Color. Text without a leading '#' is first looked up as a name,
 * whose hex value goes through the same parser; if no name matches, it is tried as plain hex
 * digits.
 */
#include "platform/runtime/Color.h"

#include <string>
#include <utility>

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::ParseHtmlString(std::string_view text) {
    // Names match in lower case only. The recursive call adds '#', so it skips this lookup and
    // cannot recurse again.
    if (!text.empty() && text.front() != '#') {
        // The colour names interface markup uses.
        static const std::pair<std::string_view, const char*> names[] = {
            {"red", "ff0000"},       {"cyan", "00ffff"},   {"blue", "0000ff"},    {"darkblue", "0000a0"},
            {"lightblue", "add8e6"}, {"purple", "800080"}, {"yellow", "ffff00"},  {"lime", "00ff00"},
            {"fuchsia", "ff00ff"},   {"white", "ffffff"},  {"silver", "c0c0c0"},  {"grey", "808080"},
            {"gray", "808080"},      {"black", "000000"},  {"orange", "ffa500"},  {"brown", "a52a2a"},
            {"maroon", "800000"},    {"green", "008000"},  {"olive", "808000"},   {"navy", "000080"},
            {"teal", "008080"},      {"aqua", "00ffff"},   {"magenta", "ff00ff"},
        };
        for (auto& [name, hex] : names)
            if (name == text) return ParseHtmlString(std::string("#") + hex);
    }
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Every character is checked first, so the digit arithmetic below never sees -1. Empty text
    // passes this loop and is refused by the length switch.
    for (char c : text)
        if (HexDigit(c) < 0) return std::nullopt;
    auto byteAt = [&](size_t i) { return HexDigit(text[i]) * 16 + HexDigit(text[i + 1]); };
    switch (text.size()) {
        case 3:
        case 4: {
            // Alpha starts at 15, which becomes 255, so three digits are opaque; a fourth digit
            // replaces it.
            int v[4] = {15, 15, 15, 15};
            for (size_t i = 0; i < text.size(); ++i)
                v[i] = HexDigit(text[i]);
            // Multiplying by 17 repeats the digit: 8 becomes 136, or hex 88. Thus "#f80" gives
            // 255, 136, 0.
            return FromBytes(v[0] * 17, v[1] * 17, v[2] * 17, v[3] * 17);
        }
        case 6:
            return FromBytes(byteAt(0), byteAt(2), byteAt(4));
        case 8:
            return FromBytes(byteAt(0), byteAt(2), byteAt(4), byteAt(6));
        default:
            return std::nullopt;
    }
}
