/*
 * Holds the one hook that Sfx::Play calls through.
 */
#include "core/Sfx.h"

namespace Sfx {

Hook<void(std::string_view name)>& Player() {
    static Hook<void(std::string_view)> hook;
    return hook;
}

}  // namespace Sfx
