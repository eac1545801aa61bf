/*
 * Converts the profile to JSON text and back. Both directions walk Keys and reach each member
 * through Field, so they share one mapping of key to member. Text read back goes through Clean,
 * while text being written is passed on as it is.
 */
#include "meta/leaderboard/UserMetadata.h"

#include <nlohmann/json.hpp>

namespace {

// At most kMaxFieldLength code points of valid UTF-8 text, without control characters.
std::string Clean(const std::string& text) {
    std::string out;
    size_t points = 0;
    for (size_t at = 0; at < text.size() && points < UserMetadata::kMaxFieldLength;) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the length of the sequence: 0xC3 shifted right by 5 is 0x6, so 2
        // bytes. A stray continuation byte such as 0xA9 matches no case, gives 0 and ends the
        // copy.
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        if (length == 0 || at + length > text.size()) break;  // the parser hands only valid text; be safe
        if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
            // Skipped without raising points, so dropped control characters do not use up the
            // length limit.
            ++at;
            continue;
        }
        out.append(text, at, length);
        at += length;
        ++points;
    }
    return out;
}

}  // namespace

std::string* UserMetadata::Field(std::string_view key) {
    return const_cast<std::string*>(static_cast<const UserMetadata*>(this)->Field(key));
}

const std::string* UserMetadata::Field(std::string_view key) const {
    // Must stay in the order of Keys, since the match is by position; swapping two entries would
    // store one field under another's key.
    const std::array<const std::string*, 10> fields{&customName,       &Country,      &idHair, &idShirt,
                                                    &idShoes,          &idPant,       &idHand, &scoreIO,
                                                    &scoreBattleRoyal, &scoreSlapking};
    for (size_t index = 0; index < Keys.size(); ++index)
        if (Keys[index] == key) return fields[index];
    return nullptr;
}

std::string UserMetadata::ToJson() const {
    // The ordered type keeps insertion order; plain nlohmann::json would sort the keys.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::string_view key : Keys)
        object[std::string(key)] = *Field(key);
    // With the replace handler, invalid UTF-8 becomes the replacement character instead of making
    // dump throw.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<UserMetadata> UserMetadata::Parse(const std::optional<std::string>& json) {
    if (!json) return std::nullopt;
    // With exceptions off, broken text yields a discarded value, which then fails the object
    // check.
    auto object = nlohmann::json::parse(*json, nullptr, false);
    if (!object.is_object()) return std::nullopt;
    UserMetadata metadata;
    for (std::string_view key : Keys) {
        auto it = object.find(std::string(key));
        // The type is tested first because get<std::string>() throws on a number or null.
        if (it != object.end() && it->is_string()) *metadata.Field(key) = Clean(it->get<std::string>());
    }
    return metadata;
}
