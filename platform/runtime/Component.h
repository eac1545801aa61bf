#pragma once
// Base of every behaviour attached to a GameObject. See Lifecycle.h for when each hook runs.
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"

class GameObject;
class Transform;
class World;
class Collider;

// Identity of a delayed call: the member function it names.
struct InvokeKey {
    const std::type_info* type = nullptr;
    unsigned char bytes[2 * sizeof(void*)] = {};
    size_t size = 0;
    bool operator==(const InvokeKey& o) const {
        return type && o.type && *type == *o.type && size == o.size && std::memcmp(bytes, o.bytes, size) == 0;
    }
    template <class T>
    static InvokeKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(InvokeKey::bytes));
        InvokeKey k;
        k.type = &typeid(T);
        std::memcpy(k.bytes, &method, sizeof(method));
        k.size = sizeof(method);
        return k;
    }
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const { return ownerTransform; }
    World* world() const;
    const std::string& name() const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return activeAndEnabled; }
    // Does its type override the hook? (Found when it was added.)
    bool HasFrameHook(FrameHook hook) const { return HasHook(frameHooks, hook); }

    // Sibling and hierarchy look-ups (forwarded to the object).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Runs at once up to the first wait. Not started (empty handle, warning) when the object is inactive.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls by member, on scaled time. Dropped if the object is inactive when due.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        ScheduleInvoke(
            InvokeKey::Of(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, -1.0f);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float repeatRate) {
        ScheduleInvoke(
            InvokeKey::Of(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, repeatRate);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeKey(InvokeKey::Of(method));
    }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingKey(InvokeKey::Of(method));
    }
    void CancelInvoke();  // all of this component's delayed calls
    bool IsInvoking() const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnAnimatorMove() {}
    // Clip events: a named receiver with a text argument. Return false when the name is not handled.
    virtual bool OnAnimationEvent(std::string_view /*function*/, std::string_view /*argument*/) {
        return false;
    }

private:
    friend class GameObject;
    friend class World;
    friend class InvokeScheduler;
    void ScheduleInvoke(InvokeKey key, std::function<void()> fn, float delay, float repeat);
    void CancelInvokeKey(const InvokeKey& key);
    bool IsInvokingKey(const InvokeKey& key) const;

    GameObject* owner = nullptr;
    Transform* ownerTransform = nullptr;  // the owner's, kept here so the most used look-up is one load
    FrameHookMask frameHooks = 0;
    bool isEnabled = true;
    bool activeAndEnabled = false;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool destroyQueued = false;
};

// Template bodies live in GameObject.h, which includes this header.
#include "platform/runtime/GameObject.h"
