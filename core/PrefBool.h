#pragma once
// A saved boolean, stored as an integer: 1 is true, any other value is false. Written as 1 or 0.
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

class PrefBool {
public:
    explicit PrefBool(std::string_view key, bool defaultValue = false)
        : key(key), defaultValue(defaultValue) {}
    PrefBool(const PrefBool&) = default;
    PrefBool& operator=(const PrefBool&) = delete;

    bool Get() const { return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1; }
    void Set(bool value) const { PlayerPrefs::SetInt(key, value ? 1 : 0); }

    operator bool() const { return Get(); }
    const PrefBool& operator=(bool value) const {
        Set(value);
        return *this;
    }

    const std::string& Key() const { return key; }
    bool Default() const { return defaultValue; }

private:
    std::string key;
    bool defaultValue;
};
