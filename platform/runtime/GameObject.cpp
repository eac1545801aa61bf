/*
 * Builds an object with its Transform and takes its components through waking, enabling and
 * disabling. SetActive and a parent change both go to RefreshActivation, which compares the wanted
 * state with the cached isActiveInHierarchy and, if they differ, walks the components and then the
 * children. Attach handles one new component on its own. Hooks run inside these walks and may
 * change the same object again, so the flags are set before each hook is called.
 */
#include "platform/runtime/GameObject.h"

#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

// The Transform is put in by hand, without Attach. With awoken and started preset, a later
// activation neither calls its Awake nor queues its Start.
GameObject::GameObject(World* world, std::string name) : ownerWorld(world), objectName(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->owner = this;
    t->ownerTransform = t.get();
    t->awoken = true;
    t->started = true;
    transformComponent = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

size_t GameObject::ChildCount() const {
    return transformComponent->children().size();
}
GameObject* GameObject::ChildAt(size_t index) const {
    return transformComponent->children()[index]->gameObject();
}
GameObject* GameObject::ParentObject() const {
    Transform* p = transformComponent->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::SetLayerRecursively(int layer) {
    objectLayer = layer;
    for (Transform* c : transformComponent->children())
        c->gameObject()->SetLayerRecursively(layer);
}

void GameObject::Attach(std::unique_ptr<Component> c, FrameHookMask hooks) {
    Component* raw = c.get();
    raw->owner = this;
    raw->ownerTransform = transformComponent;
    raw->frameHooks = hooks;
    components.push_back(std::move(c));
    // Must come before activation: an Awake that calls GetComponent would otherwise get a
    // remembered miss for the new component.
    ComponentsChanged();
    ownerWorld->JoinFrameLists(raw, hooks);
    if (isActiveInHierarchy) ActivateComponent(raw);
}

void GameObject::SetActive(bool value) {
    if (isActiveSelf == value) return;
    isActiveSelf = value;
    RefreshActivation();
}

void GameObject::OnParentChanged() {
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    if (ownerWorld->tearingDown) return;
    Transform* p = transformComponent->parent();
    // Objects of a template or scene being built stay asleep until the build ends (World::EndBuild).
    bool should = isActiveSelf && !underConstruction && !destroyQueued &&
                  (p ? p->gameObject()->isActiveInHierarchy : true);
    if (should == isActiveInHierarchy) return;
    isActiveInHierarchy = should;
    // Counts by index and rereads the size because a hook may add components and reallocate the
    // list.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (should)
            ActivateComponent(c);
        else
            DeactivateComponent(c);
        if (isActiveInHierarchy != should)
            return;  // a hook flipped the object again; that call finished the job
    }
    // Walks a copy, since hooks of a child may reparent objects and change the real list.
    std::vector<Transform*> kids = transformComponent->children();
    for (Transform* child : kids)
        child->gameObject()->RefreshActivation();
}

void GameObject::ActivateComponent(Component* c) {
    if (c->destroyQueued) return;
    if (!c->awoken) {
        c->awoken = true;
        ownerWorld->Guard(this, "Awake", [c] { c->Awake(); });
        // Awake may have switched the object off; OnEnable must not follow then.
        if (!isActiveInHierarchy) return;
    }
    if (c->isEnabled && !c->activeAndEnabled) {
        c->activeAndEnabled = true;
        ownerWorld->Guard(this, "OnEnable", [c] { c->OnEnable(); });
        if (!c->started) ownerWorld->QueueStart(c);
    }
}

void GameObject::DeactivateComponent(Component* c) {
    if (c->activeAndEnabled) {
        c->activeAndEnabled = false;
        ownerWorld->Guard(this, "OnDisable", [c] { c->OnDisable(); });
    }
    // Outside the test on purpose of state: routines of a disabled component stop too when its
    // object goes inactive.
    ownerWorld->StopRoutinesOf(c);
}
