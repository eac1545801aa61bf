#pragma once
// The handlers of one phase of one action. Handlers run in the order added; one added or removed while the
// phase is being delivered takes effect from the next delivery (a removed one is not called again). A handler
// that throws is logged with the action's name and the others still run.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input/InputActionContext.h"

class InputActionEvent {
public:
    using Handler = std::function<void(const InputActionContext&)>;
    using Id = uint64_t;

    Id Add(Handler handler);
    // False when there was no such handler.
    bool Remove(Id id);
    Id operator+=(Handler handler) { return Add(std::move(handler)); }
    void operator-=(Id id) { Remove(id); }
    size_t size() const { return handlers.size(); }

    void Invoke(const InputActionContext& context) const;

private:
    struct Entry {
        Id id;
        Handler fn;
    };
    std::vector<Entry> handlers;
    Id nextId = 1;
};
