/*
 * Delivers values to callbacks through a State block that the Subject shares by pointer. Subscribe
 * stores a numbered entry there and returns a Subscription whose closure holds only a weak pointer
 * and the number, so either side may be destroyed first. OnNext queues the value and drains the
 * queue; ending a subscription only empties its entry, and OnNext removes empty entries between
 * values.
 */
#pragma once
// A publish/subscribe stream. Subscriptions end when disposed or destroyed (hold one as a member and it ends
// with its owner). A value published during a publication is delivered after the current one completes;
// subscribers added during a publication get only later values.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> disposer) : dispose(std::move(disposer)) {}
    // A moved-from std::function has an unspecified content, so the source is cleared by hand;
    // otherwise both objects could run the same disposer.
    Subscription(Subscription&& o) noexcept : dispose(std::move(o.dispose)) { o.dispose = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Dispose();
            dispose = std::move(o.dispose);
            o.dispose = nullptr;
        }
        return *this;
    }
    ~Subscription() { Dispose(); }
    // The disposer is moved out before it runs, so a second or nested call finds nothing to do.
    void Dispose() {
        if (dispose) {
            auto d = std::move(dispose);
            dispose = nullptr;
            d();
        }
    }
    bool IsActive() const { return static_cast<bool>(dispose); }

private:
    std::function<void()> dispose;
};

template <class T>
class Subject {
public:
    Subject() : state(std::make_shared<State>()) {}

    [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> onNext) {
        uint64_t id = ++state->nextId;
        state->entries.push_back({id, std::move(onNext)});
        std::weak_ptr<State> weak = state;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                for (auto& e : s->entries)
                    if (e.id == id) e.fn = nullptr;
            }
        });
    }

    void OnNext(const T& value) {
        state->queue.push_back(value);
        // A nested call stops here and leaves its value to the outer loop: if a subscriber
        // publishes 2 while receiving 1, everyone gets 1 first.
        if (state->publishing) return;
        state->publishing = true;
        // Keeps the State alive if a callback destroys the Subject.
        auto keep = state;
        while (!keep->queue.empty()) {
            T v = keep->queue.front();
            keep->queue.erase(keep->queue.begin());
            size_t n = keep->entries.size();
            for (size_t i = 0; i < n; ++i) {
                auto fn = keep->entries[i].fn;  // copy: the callback may unsubscribe itself
                if (fn) fn(v);
            }
            std::erase_if(keep->entries, [](const Entry& e) { return !e.fn; });
        }
        keep->publishing = false;
    }

    size_t SubscriberCount() const {
        size_t n = 0;
        // Ended entries can linger until the next publication, so only live ones count.
        for (auto& e : state->entries)
            if (e.fn) ++n;
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        std::function<void(const T&)> fn;
    };
    struct State {
        std::vector<Entry> entries;
        std::vector<T> queue;
        uint64_t nextId = 0;
        bool publishing = false;
    };
    std::shared_ptr<State> state;
};
