#pragma once
// Bounds on everything a client sends. Each check throws ServiceError(InvalidRequest) with a message
// naming what was wrong.
#include <array>
#include <nlohmann/json.hpp>
#include <string>

namespace leaderboard::InputRules {

// The profile attached to every score: exactly these keys, all strings, in this order.
inline constexpr std::array<const char*, 10> kMetadataKeys = {
    "customName", "Country", "idHair",  "idShirt",          "idShoes",
    "idPant",     "idHand",  "scoreIO", "scoreBattleRoyal", "scoreSlapking"};
inline constexpr size_t kMaxMetadataValueChars = 64;
inline constexpr size_t kMaxNameChars = 32;
inline constexpr size_t kMinUserNameChars = 3;
inline constexpr size_t kMinPasswordBytes = 8;
inline constexpr size_t kMaxPasswordBytes = 128;
inline constexpr size_t kMaxSecretChars = 128;  // tokens and device credentials we issue are 43

// Code points in a UTF-8 text, or -1 when it is not valid UTF-8.
long Utf8Length(const std::string& text);

// The metadata as canonical JSON text (the keys in table order); values are kept verbatim.
std::string CanonicalMetadata(const nlohmann::json& metadata);
// A user name: 3..32 of A-Z a-z 0-9 _ . -
void CheckUserName(const std::string& userName);
void CheckPassword(const std::string& password);
// A token or device credential: 1..128 URL-safe base64 characters.
void CheckSecret(const std::string& secret, const char* what);
// The lower-case form user names are unique by.
std::string UserKey(const std::string& userName);

}  // namespace leaderboard::InputRules
