/*
 * Keeps a listener table per bus and calls an event's callbacks when it is posted. Instance and
 * HasInstance both go through CurrentWorldBus, which uses the cached s_instance only while it
 * belongs to the current world and otherwise searches that world. Registering, removing and
 * pruning each build a new list and swap it into _listeners, so PostEvent can walk the list it
 * began with while callbacks alter the table. Callbacks whose receiver has died are skipped during
 * a post and pruned after it.
 */
#include "core/EventDispatcher.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace Observer {

Ref<EventDispatcher> EventDispatcher::s_instance;

EventDispatcher* EventDispatcher::CurrentWorldBus() {
    World* world = World::Current();
    if (world == nullptr) return nullptr;
    if (EventDispatcher* bus = s_instance.get(); bus != nullptr && bus->world() == world) return bus;
    // Another world's bus is not ours; this world may already hold one from an earlier time it was current.
    for (EventDispatcher* bus : world->FindObjectsOfType<EventDispatcher>(true)) {
        // A duplicate that Awake has queued for destruction can still turn up in the search;
        // caching it would point the slot at a bus about to drop its listeners.
        if (!bus->gameObject()->IsDestroyQueued()) {
            s_instance = bus;
            return bus;
        }
    }
    return nullptr;
}

EventDispatcher& EventDispatcher::Instance() {
    if (EventDispatcher* bus = CurrentWorldBus()) return *bus;
    World* world = World::Current();
    assert(world != nullptr && "the event bus needs a current world");
    GameObject* holder = world->CreateGameObject("Singleton - EventDispatcher");
    EventDispatcher* bus = holder->AddComponent<EventDispatcher>();
    // Awake claims the slot, but it waits while a template or scene is being built; claim it now.
    s_instance = bus;
    return *bus;
}

bool EventDispatcher::HasInstance() {
    return CurrentWorldBus() != nullptr;
}

void EventDispatcher::Awake() {
    EventDispatcher* current = s_instance.get();
    // Only a second bus in the same world gives way; one cached from another world is simply
    // replaced in the slot.
    if (current != nullptr && current != this && current->world() == world()) {
        world()->Destroy(gameObject());
        return;
    }
    s_instance = this;
}

void EventDispatcher::OnDestroy() {
    ClearAllListener();
    // A duplicate going away must leave the slot to the bus that holds it.
    if (s_instance.get() == this) s_instance.Reset();
}

void EventDispatcher::RegisterListener(EventID eventID, EventCallback callback) {
    auto list = std::make_shared<CallbackList>();
    if (auto entry = _listeners.find(eventID); entry != _listeners.end()) {
        list->reserve(entry->second->size() + 1);
        *list = *entry->second;
    }
    list->push_back(std::move(callback));
    _listeners[eventID] = std::move(list);
}

void EventDispatcher::PostEvent(EventID eventID, const EventParam& param) {
    auto entry = _listeners.find(eventID);
    if (entry == _listeners.end()) return;
    if (entry->second->empty()) {
        _listeners.erase(entry);
        return;
    }
    const SharedList list = entry->second;  // fixed for this post; callbacks may replace the entry
    bool sawDead = false;
    for (const EventCallback& callback : *list) {
        if (!callback.Alive()) {
            sawDead = true;
            continue;
        }
        callback(param);
    }
    // A callback may have replaced or erased the entry, so the iterator from above is not reused
    // and the event is looked up afresh.
    if (sawDead) DropDeadReceivers(eventID);
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
    auto entry = _listeners.find(eventID);
    if (entry == _listeners.end()) return;
    const CallbackList& current = *entry->second;
    const auto last = std::find(current.rbegin(), current.rend(), callback);
    if (last == current.rend()) return;
    auto list = std::make_shared<CallbackList>(current);
    // A reverse iterator's distance to rend is its forward index plus one: searching A, B, A for A
    // gives distance 3, so index 2 is erased.
    list->erase(list->begin() + (std::distance(last, current.rend()) - 1));
    entry->second = std::move(list);
}

void EventDispatcher::ClearAllListener() {
    _listeners.clear();
}

size_t EventDispatcher::ListenerCount(EventID eventID) const {
    const auto entry = _listeners.find(eventID);
    return entry == _listeners.end() ? 0 : entry->second->size();
}

void EventDispatcher::DropDeadReceivers(EventID eventID) {
    auto entry = _listeners.find(eventID);
    if (entry == _listeners.end()) return;
    auto list = std::make_shared<CallbackList>(*entry->second);
    const auto dead =
        std::remove_if(list->begin(), list->end(), [](const EventCallback& c) { return !c.Alive(); });
    const auto count = std::distance(dead, list->end());
    // Callbacks may have removed the dead ones during the post; the stored list then stays and
    // nothing is logged.
    if (count == 0) return;
    list->erase(dead, list->end());
    entry->second = std::move(list);
    Log::Warning("[events] dropped {} listener(s) of {} destroyed without removing themselves", count,
                 ToString(eventID));
}

}  // namespace Observer
