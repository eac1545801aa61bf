/*
 * Keeps callbacks by id and calls them in turn, working from a snapshot of the ids so that
 * handlers can add or remove entries during a delivery.
 */
#include "platform/input/InputActionEvent.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/input/InputAction.h"
#include "platform/runtime/Log.h"

InputActionEvent::Id InputActionEvent::Add(Handler handler) {
    // Ids count up from 1 and are not reused, so a stale id cannot remove a later handler.
    const Id id = nextId++;
    handlers.push_back({id, std::move(handler)});
    return id;
}

bool InputActionEvent::Remove(Id id) {
    return std::erase_if(handlers, [id](const Entry& e) { return e.id == id; }) > 0;
}

void InputActionEvent::Invoke(const InputActionContext& context) const {
    std::vector<Id> ids;
    ids.reserve(handlers.size());
    for (const Entry& e : handlers)
        ids.push_back(e.id);
    for (Id id : ids) {
        // Looked up again for each id, because an earlier handler may have removed this one or
        // made the vector grow, which would invalidate a kept iterator.
        auto it = std::find_if(handlers.begin(), handlers.end(), [id](const Entry& e) { return e.id == id; });
        if (it == handlers.end() || !it->fn) continue;
        Handler fn = it->fn;  // a copy: the handler may remove itself
        try {
            fn(context);
        } catch (const std::exception& e) {
            Log::Error("[input] a {} handler of action \"{}\" threw: {}", PhaseName(context.phase),
                       (context.action ? context.action->name() : std::string("?")), e.what());
        } catch (...) {
            Log::Error("[input] a {} handler of action \"{}\" threw", PhaseName(context.phase),
                       (context.action ? context.action->name() : std::string("?")));
        }
    }
}
