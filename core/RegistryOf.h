#pragma once
// A process-wide list of entries of one kind, each listed while the handle that added it lives: a static
// object in a system's own file, or a local in a test. Entries stay in the order they were added.
#include <algorithm>
#include <utility>
#include <vector>

template <class T>
class RegistryOf {
public:
    class Handle {
    public:
        explicit Handle(T entry) : id(Add(std::move(entry))) {}
        ~Handle() { Remove(id); }
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;

    private:
        int id;
    };

    // The living entries; the pointers hold until the next handle is made or ends.
    static std::vector<const T*> Entries() {
        std::vector<const T*> entries;
        for (const Item& item : Items())
            entries.push_back(&item.entry);
        return entries;
    }

private:
    struct Item {
        int id;
        T entry;
    };
    // Built on first use, so handles made during static start-up find it ready.
    static std::vector<Item>& Items() {
        static std::vector<Item> items;
        return items;
    }
    static int Add(T entry) {
        static int nextId = 0;
        Items().push_back({++nextId, std::move(entry)});
        return nextId;
    }
    static void Remove(int id) {
        auto& items = Items();
        items.erase(std::remove_if(items.begin(), items.end(), [id](const Item& i) { return i.id == id; }),
                    items.end());
    }
};
