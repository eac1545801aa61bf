#pragma once
// A saved UTF-8 text: every read and write goes to the bound preference store, nothing is cached.
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

class PrefString {
public:
    explicit PrefString(std::string_view key, std::string_view defaultValue = {})
        : key(key), defaultValue(defaultValue) {}
    PrefString(const PrefString&) = default;
    PrefString& operator=(const PrefString&) = delete;

    std::string Get() const { return PlayerPrefs::GetString(key, defaultValue); }
    void Set(std::string_view value) const { PlayerPrefs::SetString(key, value); }

    operator std::string() const { return Get(); }
    const PrefString& operator=(std::string_view value) const {
        Set(value);
        return *this;
    }

    const std::string& Key() const { return key; }
    const std::string& Default() const { return defaultValue; }

private:
    std::string key;
    std::string defaultValue;
};
