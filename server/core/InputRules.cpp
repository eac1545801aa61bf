/*
 * Screens client input before it is used: a check either returns or throws InvalidRequest through
 * Refuse, so callers have no result to test. Metadata is also rebuilt into one fixed text form,
 * and UserKey folds a name without checking it. Utf8Length serves both the metadata and the
 * password check.
 */
#include "server/core/InputRules.h"

#include <cctype>

#include "server/core/ServiceError.h"

namespace leaderboard::InputRules {

namespace {

[[noreturn]] void Refuse(const std::string& message) {
    throw ServiceError(ErrorCode::InvalidRequest, message);
}

}  // namespace

// Reads how many continuation bytes follow from each lead byte, then checks them: for C3 A9 the
// lead gives one, so i moves from 0 to 2 and count becomes 1. Leads C0 and C1 are refused because
// they could only encode ASCII in two bytes, and those above F4 because they lie past U+10FFFF.
long Utf8Length(const std::string& text) {
    long count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        if (lead < 0x80)
            extra = 0;
        else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2)
            extra = 1;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2;
        else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4)
            extra = 3;
        else
            return -1;
        // The bytes left include the lead itself, so they must exceed extra; otherwise text[i + k]
        // would run past the end.
        if (text.size() - i <= extra) return -1;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return -1;
        i += extra + 1;
    }
    return count;
}

std::string CanonicalMetadata(const nlohmann::json& metadata) {
    if (!metadata.is_object()) Refuse("metadata must be a JSON object");
    nlohmann::ordered_json canonical = nlohmann::ordered_json::object();
    for (const char* key : kMetadataKeys) {
        auto it = metadata.find(key);
        if (it == metadata.end()) Refuse(std::string("metadata lacks \"") + key + "\"");
        if (!it->is_string()) Refuse(std::string("metadata \"") + key + "\" must be a string");
        const auto& value = it->get_ref<const std::string&>();
        long length = Utf8Length(value);
        if (length < 0) Refuse(std::string("metadata \"") + key + "\" is not UTF-8");
        // Negative lengths are refused above, so the cast cannot wrap to a huge value.
        if (static_cast<size_t>(length) > kMaxMetadataValueChars)
            Refuse(std::string("metadata \"") + key + "\" is longer than 64 characters");
        canonical[key] = value;
    }
    // Every required key was found by now, so a different size can only mean surplus keys.
    if (metadata.size() != kMetadataKeys.size()) {
        for (const auto& [key, value] : metadata.items())
            if (!canonical.contains(key)) Refuse("metadata has an unknown key");
    }
    return canonical.dump();
}

void CheckUserName(const std::string& userName) {
    if (userName.size() < kMinUserNameChars || userName.size() > kMaxNameChars)
        Refuse("userName must be 3 to 32 characters");
    // The cast matters: isalnum is undefined for negative char values.
    for (char c : userName)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-')
            Refuse("userName may hold only letters, digits, '_', '.' and '-'");
}

void CheckPassword(const std::string& password) {
    if (password.size() < kMinPasswordBytes || password.size() > kMaxPasswordBytes)
        Refuse("password must be 8 to 128 bytes");
    if (Utf8Length(password) < 0) Refuse("password is not UTF-8");
}

void CheckSecret(const std::string& secret, const char* what) {
    bool ok = !secret.empty() && secret.size() <= kMaxSecretChars;
    for (char c : secret)
        ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_');
    // Names the kind of secret but leaves its value out of the message.
    if (!ok) Refuse(std::string(what) + " is malformed");
}

std::string UserKey(const std::string& userName) {
    std::string key = userName;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace leaderboard::InputRules
