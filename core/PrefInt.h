#pragma once
// A saved 32-bit integer: every read and write goes to the bound preference store, nothing is cached.
// Copies name the same key; assigning one property to another is refused so that it cannot silently
// rebind a key instead of copying a value.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

class PrefInt {
public:
    explicit PrefInt(std::string_view key, int32_t defaultValue = 0) : key(key), defaultValue(defaultValue) {}
    PrefInt(const PrefInt&) = default;
    PrefInt& operator=(const PrefInt&) = delete;

    int32_t Get() const { return PlayerPrefs::GetInt(key, defaultValue); }
    void Set(int32_t value) const { PlayerPrefs::SetInt(key, value); }

    operator int32_t() const { return Get(); }
    const PrefInt& operator=(int32_t value) const {
        Set(value);
        return *this;
    }
    const PrefInt& operator+=(int32_t delta) const {
        Set(Get() + delta);
        return *this;
    }
    const PrefInt& operator-=(int32_t delta) const {
        Set(Get() - delta);
        return *this;
    }

    const std::string& Key() const { return key; }
    int32_t Default() const { return defaultValue; }

private:
    std::string key;
    int32_t defaultValue;
};
