#include "core/PrefDouble.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <unordered_set>

#include "platform/runtime/Log.h"

PrefDouble::PrefDouble(std::string_view key, std::string_view defaultText)
    : key(key), defaultText(defaultText) {
    if (!TryParse(defaultText, defaultValue)) {
        Log::Error("[prefs] default of \"{}\" is \"{}\", not a number; using 0", this->key,
                   this->defaultText);
        defaultValue = 0.0;
    }
}

PrefDouble::PrefDouble(std::string_view key, double defaultValue)
    : key(key), defaultText(ToText(defaultValue)), defaultValue(defaultValue) {}

double PrefDouble::Get() const {
    const std::string text = PlayerPrefs::GetString(key, defaultText);
    double value = 0.0;
    if (TryParse(text, value)) return value;
    // Owners read on every frame; one line per damaged text is enough.
    static std::unordered_set<std::string> reported;
    if (text != defaultText && reported.insert(key + '\n' + text).second) {
        Log::Error("[prefs] \"{}\" holds \"{}\", not a number; reading the default {}", key, text,
                   ToText(defaultValue));
    }
    return defaultValue;
}

void PrefDouble::Set(double value) const {
    // "inf" would read back as the default: the balance would be lost on the next read.
    if (!std::isfinite(value)) {
        Log::Error("[prefs] \"{}\" not set to {}; it keeps {}", key, value,
                   PlayerPrefs::GetString(key, defaultText));
        return;
    }
    PlayerPrefs::SetString(key, ToText(value));
}

std::string PrefDouble::ToText(double value) {
    char buffer[512];
    const double magnitude = std::fabs(value);
    // Plain digits up to 1e21, as most number printers do; beyond that the digit runs become unreadable.
    const bool plain = value == 0.0 || (magnitude >= 1e-6 && magnitude < 1e21);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      plain ? std::chars_format::fixed : std::chars_format::general);
    return std::string(buffer, result.ptr);
}

bool PrefDouble::TryParse(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}
