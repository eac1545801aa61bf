#pragma once
// The game's synchronous publish/subscribe bus, keyed by EventID. Listeners register when shown and remove
// the same receiver and handler when hidden; a post calls every callback before it returns.
//
// The bus is a component on the world object "Singleton - EventDispatcher", created in the current world
// on first access. It lives as long as that object: destroying it (or its world) drops every registration,
// and the next access creates a fresh, empty bus. A bus belongs to its world: while another world is
// current, that world gets a bus of its own, so registrations never leak from one world into another.
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/EventCallback.h"
#include "core/EventID.h"
#include "core/EventParam.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace Observer {

class EventDispatcher : public Component {
public:
    // The bus of World::Current(), created on first access.
    static EventDispatcher& Instance();
    // True while the current world has a bus; never creates one.
    static bool HasInstance();

    // Appends; the same receiver and handler registered twice run twice per post.
    void RegisterListener(EventID eventID, EventCallback callback);
    // Calls the event's callbacks in registration order. The list is fixed when the post begins:
    // registrations and removals made during it count from the next post. A callback that throws stops
    // the post; the exception goes on to the caller.
    void PostEvent(EventID eventID, const EventParam& param = {});
    // Removes the most recent registration equal to the callback; nothing when there is none.
    void RemoveListener(EventID eventID, const EventCallback& callback);
    void ClearAllListener();

    // Registrations for the event, dead receivers included (for tests and diagnostics).
    size_t ListenerCount(EventID eventID) const;
    // Whether the table has an entry for the event (an emptied list keeps its entry until the next post).
    bool HasEntry(EventID eventID) const { return _listeners.contains(eventID); }

    void Awake() override;
    void OnDestroy() override;

private:
    using CallbackList = std::vector<EventCallback>;
    // Lists are never changed in place: every change stores a new list, so a post in progress keeps the
    // one it started with.
    using SharedList = std::shared_ptr<const CallbackList>;

    // The bus of the current world, or null; adopts a bus the world already holds.
    static EventDispatcher* CurrentWorldBus();
    void DropDeadReceivers(EventID eventID);

    static Ref<EventDispatcher> s_instance;
    std::unordered_map<EventID, SharedList> _listeners;
};

}  // namespace Observer
