#pragma once
// EventDispatcherExtension: the bus forms callable from any component, as Observer::PostEvent(this, ...).
// The component argument only names who is calling; each forwards to EventDispatcher::Instance().
#include <utility>

#include "core/EventDispatcher.h"

namespace Observer {

inline void RegisterListener(const Component* /*listener*/, EventID eventID, EventCallback callback) {
    EventDispatcher::Instance().RegisterListener(eventID, std::move(callback));
}

inline void PostEvent(const Component* /*sender*/, EventID eventID, const EventParam& param) {
    EventDispatcher::Instance().PostEvent(eventID, param);
}

inline void PostEvent(const Component* /*sender*/, EventID eventID) {
    EventDispatcher::Instance().PostEvent(eventID);
}

}  // namespace Observer
