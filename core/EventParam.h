#pragma once
// The parameter of a post: nothing, or one of the message records. The poster builds one per post;
// listeners read it during the call and keep no reference.
#include <variant>

#include "core/MessageBuyItem.h"
#include "core/MessageUpdateMission.h"

namespace Observer {
using EventParam = std::variant<std::monostate, MessageBuyItem, MessageUpdateMission>;
}  // namespace Observer
