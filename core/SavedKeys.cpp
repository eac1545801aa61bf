/*
 * Builds the composed keys: each Compose overload for an enumeration forwards to one of two
 * templates, which append the value's name, and the id if there is one, to the prefix. The
 * spelling must stay stable, because progress already saved under a key is found only by the same
 * text.
 */
#include "core/SavedKeys.h"

namespace SavedKeys {
namespace {

template <class Enum>
void AppendName(std::string& key, Enum value) {
    // An empty name marks a value without one; its number is written instead, so 99 after "Score"
    // gives "Score99".
    const std::string_view name = ToString(value);
    if (name.empty()) {
        key += std::to_string(static_cast<int32_t>(value));
    } else {
        key += name;
    }
}

template <class Enum>
std::string ComposeName(std::string_view prefix, Enum value) {
    std::string key(prefix);
    AppendName(key, value);
    return key;
}

template <class Enum>
std::string ComposeNameId(std::string_view prefix, Enum value, int32_t id) {
    std::string key(prefix);
    AppendName(key, value);
    key += std::to_string(id);
    return key;
}

}  // namespace

std::string Compose(std::string_view prefix, TypeTrainZone zone) {
    return ComposeName(prefix, zone);
}
std::string Compose(std::string_view prefix, TypeTrainZone zone, int32_t id) {
    return ComposeNameId(prefix, zone, id);
}
std::string Compose(std::string_view prefix, TypeItem type) {
    return ComposeName(prefix, type);
}
std::string Compose(std::string_view prefix, TypeItem type, int32_t id) {
    return ComposeNameId(prefix, type, id);
}
std::string Compose(std::string_view prefix, TypeRanking ranking) {
    return ComposeName(prefix, ranking);
}
// For keys numbered by id alone: "currentProgressTask" and 4 give "currentProgressTask4".
std::string Compose(std::string_view prefix, int32_t id) {
    std::string key(prefix);
    key += std::to_string(id);
    return key;
}

}  // namespace SavedKeys
