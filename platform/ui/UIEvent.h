#pragma once
// A list of listeners an interface control calls (a button's onClick, a toggle's onValueChanged).
// AddListener returns an id; RemoveListener takes that id, since std::function targets cannot be compared.
// Listeners added or removed while the event runs take effect from its next call.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

using ListenerId = uint64_t;

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener fn) {
        ListenerId id = ++nextId;
        entries.push_back({id, std::move(fn)});
        return id;
    }
    // False when the id is not (or no longer) registered.
    bool RemoveListener(ListenerId id) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->id == id) {
                entries.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { entries.clear(); }
    // RemoveAllListeners then AddListener: the usual way a panel re-binds a button.
    ListenerId SetListener(Listener fn) {
        RemoveAllListeners();
        return AddListener(std::move(fn));
    }
    size_t ListenerCount() const { return entries.size(); }

    void Invoke(Args... args) {
        auto snapshot = entries;
        for (auto& e : snapshot)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> entries;
    ListenerId nextId = 0;
};
