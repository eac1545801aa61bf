/*
 * Pairs a key with a default so that a saved float can be used like a variable: conversion reads
 * it, assignment from a float writes it.
 */
#pragma once
// A saved 32-bit float: every read and write goes to the bound preference store, nothing is cached.
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

class PrefFloat {
public:
    explicit PrefFloat(std::string_view key, float defaultValue = 0.0f)
        : key(key), defaultValue(defaultValue) {}
    PrefFloat(const PrefFloat&) = default;
    PrefFloat& operator=(const PrefFloat&) = delete;

    float Get() const { return PlayerPrefs::GetFloat(key, defaultValue); }
    void Set(float value) const { PlayerPrefs::SetFloat(key, value); }

    operator float() const { return Get(); }
    // Const because only the store changes, never this object, so a property declared const can
    // still be assigned.
    const PrefFloat& operator=(float value) const {
        Set(value);
        return *this;
    }
    // A read followed by a write; a key never written starts from the default, so a default of 1.5
    // and += 0.5 store 2.0.
    const PrefFloat& operator+=(float delta) const {
        Set(Get() + delta);
        return *this;
    }
    const PrefFloat& operator-=(float delta) const {
        Set(Get() - delta);
        return *this;
    }

    const std::string& Key() const { return key; }
    float Default() const { return defaultValue; }

private:
    std::string key;
    float defaultValue;
};
