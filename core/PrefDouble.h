#pragma once
// A saved double (money, gems, experience), stored as its decimal text and parsed back on every read;
// nothing is cached. A stored text that is not a number is logged with its key (once per text) and reads
// as the default, so a damaged value never stops the game; the next write replaces it. A value that is not
// finite is never written (logged; the stored text stays).
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

class PrefDouble {
public:
    // The default is given as text, as the authored start amounts are; a default that is not a number
    // is logged and reads as 0.
    explicit PrefDouble(std::string_view key, std::string_view defaultText = "0");
    // An authored default amount (the game manager's start money and gems).
    PrefDouble(std::string_view key, double defaultValue);
    PrefDouble(const PrefDouble&) = default;
    PrefDouble& operator=(const PrefDouble&) = delete;

    double Get() const;
    void Set(double value) const;

    operator double() const { return Get(); }
    const PrefDouble& operator=(double value) const {
        Set(value);
        return *this;
    }
    const PrefDouble& operator+=(double delta) const {
        Set(Get() + delta);
        return *this;
    }
    const PrefDouble& operator-=(double delta) const {
        Set(Get() - delta);
        return *this;
    }

    const std::string& Key() const { return key; }
    double Default() const { return defaultValue; }

    // The shortest text that parses back to exactly the same double: plain decimal digits for ordinary
    // magnitudes ("1234.5", "10000000000"), an exponent only for the very large or small ("1e+95").
    static std::string ToText(double value);
    // Accepts what ToText writes, plus a leading "+" and an upper-case exponent; the whole text must be a
    // number. NaN and the infinities are refused.
    static bool TryParse(std::string_view text, double& out);

private:
    std::string key;
    std::string defaultText;
    double defaultValue = 0.0;
};
