/*
 * Turns numbers and names into display text with static functions that keep no state and don't
 * call each other.
 */
#include "core/CurrencyManager.h"

#include <algorithm>

#include "platform/runtime/Log.h"

std::string CurrencyManager::Convert(double input) {
    AmountAbbreviation amount = AmountAbbreviation::Of(input);
    switch (amount.form) {
        case AmountAbbreviation::Form::Whole:
            // Whole amounts are rounded and have no decimal mark to replace.
            break;
        case AmountAbbreviation::Form::Suffixed:
            std::replace(amount.text.begin(), amount.text.end(), '.', ',');
            break;
        case AmountAbbreviation::Form::Beyond:
            Log::Debug("offline: {}", amount.text);
            break;
    }
    return amount.text;
}

std::string CurrencyManager::ConvertTime(int32_t second) {
    const int32_t s = second % 60;
    const int32_t m = (second % 3600) / 60;
    const int32_t h = (second % 86400) / 3600;
    std::string text;
    // Negative values leave here too: -90 reads "-90s".
    if (second < 60) return std::to_string(second) + "s";
    if (second < 3600) {
        text = std::to_string(second / 60) + "m ";
    } else {
        if (second < 86400) {
            text = std::to_string(second / 3600) + "h ";
        } else {
            // Only days need the hour remainder: 93600 seconds are 1 day and 2 hours, giving "1d
            // 2h " with the space kept at the end.
            text = std::to_string(second / 86400) + "d ";
            if (h > 0) text += std::to_string(h) + "h ";
        }
        if (m > 0) text += std::to_string(m) + "m ";
    }
    if (s > 0) text += std::to_string(s) + "s";
    return text;
}

std::string CurrencyManager::TrimText(std::string_view text) {
    constexpr int maxCharacters = 15;
    int characters = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        // A UTF-8 continuation byte (10xxxxxx) belongs to the character before it.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        // Cuts at the first byte of the sixteenth character, so a text of exactly 15 runs through
        // the loop and comes back whole.
        if (characters == maxCharacters) return std::string(text.substr(0, at)) + "...";
        ++characters;
    }
    return std::string(text);
}
