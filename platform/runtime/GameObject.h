#pragma once
// A named object of a world: tag, layer, activation, a Transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/FrameHooks.h"

class Transform;
class World;

class GameObject : public Object {
public:
    GameObject(World* world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void SetName(std::string n) { objectName = std::move(n); }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string t) { objectTag = std::move(t); }
    bool CompareTag(std::string_view t) const { return objectTag == t; }
    int layer() const { return objectLayer; }
    void SetLayer(int layer) { objectLayer = layer; }
    // Sets the layer of this object and every descendant, inactive ones too.
    void SetLayerRecursively(int layer);

    Transform* transform() const { return transformComponent; }
    World* world() const { return ownerWorld; }

    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const { return isActiveInHierarchy; }
    void SetActive(bool value);
    // Destroy was called; the object still exists until the end of the frame.
    bool IsDestroyQueued() const { return destroyQueued; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), FrameHooksOf<T>());
        return raw;
    }
    // The first component that is a T. Answers, misses too, are remembered until the list changes: the
    // game asks for the same few types of the same objects every frame.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        if (lookups.size() >= kMaxLookups) lookups.clear();
        lookups.push_back({type, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& AllComponents() const { return components; }
    // Changes whenever a component is added or removed, so a list derived from AllComponents can be kept.
    uint64_t componentsVersion() const { return componentsChanges; }
    // Hierarchy walks without needing Transform's definition here.
    size_t ChildCount() const;
    GameObject* ChildAt(size_t index) const;
    GameObject* ParentObject() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c, FrameHookMask hooks);
    void OnParentChanged();
    void RefreshActivation();
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    // Components were added or removed.
    void ComponentsChanged() {
        lookups.clear();
        ++componentsChanges;
    }

    struct Lookup {
        const std::type_info* type;
        void* found;  // a T*, already cast
    };
    static constexpr size_t kMaxLookups = 16;

    World* ownerWorld;
    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool isActiveSelf = true;
    bool isActiveInHierarchy = false;
    bool destroyQueued = false;
    bool persistent = false;
    bool underConstruction = false;
    size_t worldIndex = 0;
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    mutable std::vector<Lookup> lookups;
    uint64_t componentsChanges = 0;
};

#include "platform/runtime/Transform.h"

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !isActiveInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < ChildCount(); ++i)
        if (T* t = ChildAt(i)->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !isActiveInHierarchy) return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (size_t i = 0; i < ChildCount(); ++i) {
        auto sub = ChildAt(i)->template GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (T* c = g->template GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}
