#pragma once
// Weak handle to a world object or component: reads null once the target is destroyed (at the end of the
// frame in which Destroy was called). Use it for every link to something that may die while referenced.
#include <memory>
#include <type_traits>

#include "platform/runtime/Object.h"

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target), life(target ? target->lifetime() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr(other.get()), life(other.get() ? other.get()->lifetime() : nullptr) {}

    T* get() const { return life && life->alive ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Asks the cache for the lifetime token and the target's first bytes, without reading either (harmless
    // if the target is gone): for walks over many handles, a few steps ahead.
    void Prefetch() const {
        __builtin_prefetch(life.get());
        if (!ptr) return;
        __builtin_prefetch(ptr);
        __builtin_prefetch(reinterpret_cast<const char*>(ptr) + 64);
    }
    void Reset() {
        ptr = nullptr;
        life.reset();
    }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr = nullptr;
    std::shared_ptr<Lifetime> life;
};
