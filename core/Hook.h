#pragma once
// Calls from a lower folder into code of a higher one. The game's folders stand in an order (core,
// presentation, services, combat, progression, meta, modes, content, app) and include only folders before
// them; where a lower system must reach a higher one, it declares a hook and the higher system registers a
// function with it from its own file, as a static Registration (the game library is linked whole, so
// those survive). Tests may register for a scope.
#include <functional>
#include <utility>
#include <vector>

template <class Signature>
class Hook;

template <class Signature>
class Query;

namespace HookDetail {

// Registered functions in registration order, each with the id its registration removes.
template <class Signature>
class Entries {
public:
    using Function = std::function<Signature>;

    int Add(Function fn) {
        entries.emplace_back(++nextId, std::move(fn));
        return nextId;
    }
    void Remove(int id) {
        std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
    }
    bool empty() const { return entries.empty(); }

protected:
    std::vector<std::pair<int, Function>> entries;

private:
    int nextId = 0;
};

}  // namespace HookDetail

// Keeps a function registered with a hook or a query for as long as it lives.
template <class Target>
class HookRegistration {
public:
    HookRegistration(Target& target, typename Target::Function fn)
        : target(&target), id(target.Add(std::move(fn))) {}
    ~HookRegistration() { target->Remove(id); }
    HookRegistration(const HookRegistration&) = delete;
    HookRegistration& operator=(const HookRegistration&) = delete;

private:
    Target* target;
    int id;
};

// Something happened that higher systems act on: every registered function runs, in registration order.
template <class... Args>
class Hook<void(Args...)> : public HookDetail::Entries<void(Args...)> {
public:
    using Registration = HookRegistration<Hook>;

    // Registrations made or ended while the functions run count from the next call.
    void operator()(Args... args) const {
        const auto running = this->entries;
        for (const auto& entry : running)
            entry.second(args...);
    }
};

// A question a lower system asks a higher one: the latest registered answer, or the fallback while none is
// registered.
template <class R, class... Args>
class Query<R(Args...)> : public HookDetail::Entries<R(Args...)> {
public:
    using Registration = HookRegistration<Query>;

    explicit Query(R fallback) : fallback(std::move(fallback)) {}

    R operator()(Args... args) const {
        if (this->entries.empty()) return fallback;
        const auto answer = this->entries.back().second;
        return answer(args...);
    }

private:
    R fallback;
};

template <class Signature>
class AnyOf;

// A yes-or-no question several higher systems may each answer: yes when any registered function says yes,
// no while none is registered.
template <class... Args>
class AnyOf<bool(Args...)> : public HookDetail::Entries<bool(Args...)> {
public:
    using Registration = HookRegistration<AnyOf>;

    bool operator()(Args... args) const {
        const auto running = this->entries;
        for (const auto& entry : running)
            if (entry.second(args...)) return true;
        return false;
    }
};
