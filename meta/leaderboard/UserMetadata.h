#pragma once
// The public profile attached to every score: ten texts under fixed keys, written in this order.
//
// A profile read back is another player's text: every field is cut to the length the service allows and
// stripped of control characters, and it is only ever shown as text (never a path, key or format).
#include <array>
#include <optional>
#include <string>
#include <string_view>

struct UserMetadata {
    std::string customName;
    std::string Country;
    std::string idHair;
    std::string idShirt;
    std::string idShoes;
    std::string idPant;
    std::string idHand;
    std::string scoreIO;
    std::string scoreBattleRoyal;
    std::string scoreSlapking;

    // The keys in the order they are written.
    static constexpr std::array<std::string_view, 10> Keys{
        "customName", "Country", "idHair",  "idShirt",          "idShoes",
        "idPant",     "idHand",  "scoreIO", "scoreBattleRoyal", "scoreSlapking"};
    static constexpr size_t kMaxFieldLength = 64;  // code points, as the service allows

    // The JSON object text, keys in order.
    std::string ToJson() const;
    // None for no metadata or text that is not a JSON object; a missing or non-text value reads empty.
    static std::optional<UserMetadata> Parse(const std::optional<std::string>& json);

    std::string* Field(std::string_view key);
    const std::string* Field(std::string_view key) const;
};
