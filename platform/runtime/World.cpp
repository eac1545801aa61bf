/*
 * Owns the objects, frame lists, systems and scenes of a running world and advances them frame by
 * frame. Step drives it all: it sets the clock, switches a pending scene, runs the passes in a
 * fixed order and ends by destroying what was queued. Creation sits between BeginBuild and
 * EndBuild, which hold activation back until the outermost build is done. Destruction has two
 * halves: hooks run while the memory still exists, then CompactAfterDestruction drops the pointers
 * from the lists and frees it.
 */
#include "platform/runtime/World.h"

#include <algorithm>
#include <unordered_set>

#include "platform/runtime/Log.h"

namespace {
// One per thread, so making a world current on one thread does not change what Time reads on
// another.
thread_local World* currentWorld = nullptr;
}  // namespace

// Current from construction on, so code that runs before the first Step already reads this world's
// clock.
World::World(uint64_t seed) : random(seed), routines(*this), invokes(*this) {
    currentWorld = this;
}

World::~World() {
    // Made current for the teardown so that hooks reading Time get this world's clock; the world
    // that was current before is put back at the end.
    World* previous = currentWorld;
    currentWorld = this;
    // Objects go first, with their OnDisable and OnDestroy, so managers clear their instances while the
    // systems they unregister from still exist.
    pendingScene.reset();
    // RootObjects returns a separate list, and DestroyObjectNow frees nothing, so these pointers
    // hold through the loop although hooks run in it.
    for (GameObject* root : RootObjects()) {
        if (root) DestroyObjectNow(root);
    }
    tearingDown = true;
    // From here on memory is released: routines and invokes before the objects whose components
    // they serve, systems after the objects.
    routines.Clear();
    invokes.Clear();
    objects.clear();
    fixedUpdates.clear();
    updates.clear();
    lateUpdates.clear();
    systems.clear();
    systemLookups.clear();
    currentWorld = previous == this ? nullptr : previous;
}

World* World::Current() {
    return currentWorld;
}
void World::MakeCurrent() {
    currentWorld = this;
}

void World::LogThrow(const GameObject* object, const char* what, const char* message) {
    std::string name = object ? object->name() : std::string("(world)");
    Log::Error("[runtime] {} on '{}' threw: {}", what, name, message);
}

// ---------------------------------------------------------------------------------------------------------
// Objects

void World::Register(GameObject* go) {
    // Runs before the object is pushed, when the size is the slot it is about to get. The destroy
    // code relies on objects[worldIndex] being the object itself.
    go->worldIndex = objects.size();
    if (buildDepth > 0) {
        go->underConstruction = true;
        builtObjects.emplace_back(go);
    }
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(this, std::move(name));
    GameObject* go = owned.get();
    Register(go);
    objects.push_back(std::move(owned));
    // Keeps the new transform's local values, so the object is placed relative to its parent.
    if (parent) go->transform()->SetParent(parent, false);
    go->RefreshActivation();
    return go;
}

GameObject* World::Instantiate(const Template& recipe, Transform* parent) {
    // The default pose is passed on as a world pose, so the parent's offset is not inherited as it
    // is in CreateGameObject.
    return Instantiate(recipe, Vector3{}, Quaternion{}, parent);
}

GameObject* World::Instantiate(const Template& recipe, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    BeginBuild();
    GameObject* go = CreateGameObject(recipe.name, parent);
    // The pose is a world pose, even under a parent: x = 12 below an unrotated, unscaled parent at
    // x = 10 becomes local x = 2. It is set before the recipe runs, so the build function can read
    // it.
    go->transform()->SetPositionAndRotation(position, rotation);
    if (recipe.build) {
        Guard(go, "template build", [&] { recipe.build(*go); });
    } else {
        Log::Error("[runtime] template '{}' has no build function", recipe.name);
    }
    EndBuild();
    return go;
}

GameObject* World::Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    const Template* t = Templates::Find(templateName);
    if (!t) {
        Log::Error("[runtime] no template named '{}'", templateName);
        return nullptr;
    }
    return Instantiate(*t, position, rotation, parent);
}

void World::EndBuild() {
    // Builds nest when a recipe instantiates another; only the outermost end wakes the objects.
    if (--buildDepth > 0) return;
    std::vector<Ref<GameObject>> built;
    // Taken out first because waking an object can start a new build, which fills builtObjects
    // again. The Refs skip objects that are gone by the time their turn comes.
    built.swap(builtObjects);
    for (auto& r : built)
        if (GameObject* go = r.get()) go->underConstruction = false;
    // Parents were created before their children, so each object wakes after its parent.
    for (auto& r : built)
        if (GameObject* go = r.get()) go->RefreshActivation();
}

void World::Destroy(GameObject* object, float delay) {
    if (!object || object->world() != this || object->destroyQueued) return;
    if (delay > 0.0f) {
        // Not flagged yet, so the object stays findable and can still be destroyed sooner. The
        // delay runs on the scaled clock: 2 seconds asked for at time 10 falls due at 12, and a
        // timeScale of 0 holds it off.
        timedDestroys.push_back({Ref<GameObject>(object), time.time + delay});
        return;
    }
    destroyQueue.push_back(object);
    // Flag the whole subtree now so look-ups and IsDestroyQueued see it; hooks run at the end of the frame.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyQueued = true;
        for (Transform* c : g->transform()->children())
            stack.push_back(c->gameObject());
    }
}

void World::Destroy(Component* component) {
    if (!component || !component->gameObject() || component->destroyQueued) return;
    if (component == component->gameObject()->transform()) {
        Log::Error("[runtime] a Transform cannot be destroyed; destroy '{}' instead", component->name());
        return;
    }
    // The flag takes the component out of the frame passes at once; its hooks and removal wait for
    // the destroy queue.
    component->destroyQueued = true;
    componentDestroyQueue.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform()->root();
    // The mark goes on the root because SwitchScene tests only roots and destroys whole trees.
    root->gameObject()->persistent = true;
}

// Scans in creation order and returns the first match. A leading '/' limits the first name to
// objects without a parent: "/Map/Door" takes a root "Map" and looks for "Door" below it. If one
// "Map" has no such child, the scan goes on to the next.
GameObject* World::Find(std::string_view nameOrPath) const {
    bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        if (rooted) {
            for (auto& go : objects)
                if (go->activeInHierarchy() && !go->destroyQueued && !go->transform()->parent() &&
                    go->name() == nameOrPath)
                    return go.get();
            return nullptr;
        }
        for (auto& go : objects)
            if (go->activeInHierarchy() && !go->destroyQueued && go->name() == nameOrPath) return go.get();
        return nullptr;
    }
    std::string_view head = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (auto& go : objects) {
        if (go->name() != head || go->destroyQueued) continue;
        if (rooted && go->transform()->parent()) continue;
        // The head may be inactive without being skipped, as the test on the target covers its
        // ancestors too.
        if (Transform* t = go->transform()->Find(rest))
            if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& go : objects)
        if (go->activeInHierarchy() && !go->destroyQueued && go->CompareTag(tag)) return go.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& go : objects)
        if (go->activeInHierarchy() && !go->destroyQueued && go->CompareTag(tag)) out.push_back(go.get());
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& go : objects)
        if (!go->transform()->parent()) out.push_back(go.get());
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Scenes

void World::RegisterScene(std::string name, std::function<void(World&)> build) {
    for (auto& s : scenes)
        if (s.first == name) {
            // Replaced in place, so the build indexes of the scenes do not shift.
            s.second = std::move(build);
            return;
        }
    scenes.emplace_back(std::move(name), std::move(build));
}

void World::LoadScene(std::string_view name) {
    if (SceneBuildIndex(name) < 0) {
        Log::Error("[runtime] no scene named '{}'", name);
        return;
    }
    // Only noted here; the switch happens near the start of the next Step, outside the passes that
    // walk the component lists. A later request before then replaces this one.
    pendingScene = std::make_unique<PendingScene>(PendingScene{std::string(name), nullptr});
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (SceneBuildIndex(name) < 0) {
        Log::Error("[runtime] no scene named '{}'", name);
        // Returned as finished, so a caller waiting on isDone does not wait forever.
        op->isDone = true;
        op->progress = 1.0f;
        return op;
    }
    pendingScene = std::make_unique<PendingScene>(PendingScene{std::string(name), op});
    return op;
}

int World::activeSceneBuildIndex() const {
    return SceneBuildIndex(activeScene);
}

int World::SceneBuildIndex(std::string_view name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].first == name) return static_cast<int>(i);
    return -1;
}

std::string World::SceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
    return scenes[buildIndex].first;
}

void World::ProcessPendingScene() {
    if (!pendingScene) return;
    // While activation is held back, the request stays pending at 0.9 and is tested again in each
    // Step.
    if (pendingScene->op && !pendingScene->op->allowSceneActivation) {
        pendingScene->op->progress = 0.9f;
        return;
    }
    // Taken out before the switch, so a LoadScene call from the builder becomes a new request and
    // is not lost.
    std::unique_ptr<PendingScene> p = std::move(pendingScene);
    SwitchScene(p->name);
    if (p->op) {
        p->op->progress = 1.0f;
        p->op->isDone = true;
    }
}

void World::SwitchScene(const std::string& name) {
    int index = SceneBuildIndex(name);
    if (index < 0) return;
    for (GameObject* root : RootObjects())
        if (!root->persistent) DestroyObjectNow(root);
    // The old scene is freed before the new one is built, so the two do not sit in memory
    // together. Compaction also shrinks the frame lists, which is why a switch must not happen
    // inside a pass.
    CompactAfterDestruction();
    activeScene = name;
    auto build = scenes[index].second;  // copy: the builder may register scenes
    BeginBuild();
    Guard(nullptr, ("scene '" + name + "' build").c_str(), [&] { build(*this); });
    EndBuild();
}

// ---------------------------------------------------------------------------------------------------------
// Frame

void World::Step(float realSeconds) {
    MakeCurrent();
    if (realSeconds < 0.0f) realSeconds = 0.0f;
    time.frameCount++;
    time.unscaledDeltaTime = realSeconds;
    time.unscaledTime += realSeconds;
    // Only scaled time is clamped: a hitch of 1 s adds 1 to unscaledTime but at most 1/3 to the
    // scaled clock, which is 16 fixed steps of 0.02 s instead of 50.
    float clamped = std::min(realSeconds, time.maximumDeltaTime);
    float dt = clamped * time.timeScale;
    time.frameDeltaTime = dt;
    time.frameTime += dt;
    time.deltaTime = dt;
    time.time = time.frameTime;

    ProcessPendingScene();
    // Repeated before the update and late update passes, so components created by an earlier stage
    // get Start before their first hook in the next.
    RunStarts();
    RunFixedSteps();

    // The size is read again on each turn, so a system appended by a hook still takes part in this
    // pass.
    for (size_t i = 0; i < systems.size(); ++i) {
        WorldSystem* s = systems[i].get();
        Guard(nullptr, "system pre-update", [&] { s->PreUpdate(*this); });
    }

    RunStarts();
    RunFrameList(
        updates, [](Component* c) { c->Update(); }, "Update");
    routines.ResumeRoutines(RoutineWait::Frame);
    invokes.RunInvokes();
    RunTimedDestroys();

    for (size_t i = 0; i < systems.size(); ++i) {
        WorldSystem* s = systems[i].get();
        Guard(nullptr, "system post-update", [&] { s->PostUpdate(*this); });
    }

    RunStarts();
    RunFrameList(
        lateUpdates, [](Component* c) { c->LateUpdate(); }, "LateUpdate");

    for (size_t i = 0; i < systems.size(); ++i) {
        WorldSystem* s = systems[i].get();
        Guard(nullptr, "system late step", [&] { s->LateStep(*this); });
    }

    routines.ResumeRoutines(RoutineWait::EndOfFrame);
    // Last in the frame: objects destroyed earlier in it keep their memory until here, so raw
    // pointers held by the passes stay valid.
    ProcessDestroyQueue();
}

void World::StepSeconds(float seconds, float frameSeconds) {
    if (frameSeconds <= 0.0f) return;
    // Rounds to the nearest whole number of frames: 0.1 s at 0.03 s is 3.33, so 3 frames run.
    int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    for (int i = 0; i < frames; ++i)
        Step(frameSeconds);
}

void World::Render() {
    MakeCurrent();
    for (size_t i = 0; i < systems.size(); ++i) {
        WorldSystem* s = systems[i].get();
        Guard(nullptr, "system render", [&] { s->Render(*this); });
    }
}

void World::RunFixedSteps() {
    // A step of 0 or less would keep the loop below from ending, so the default is used.
    const float fixedDt = time.fixedDeltaTime > 0.0f ? time.fixedDeltaTime : 0.02f;
    time.fixedAccumulator += time.frameDeltaTime;
    // The remainder carries over. With steps of 0.02 s and frames of 1/60 s, the first frame runs
    // no step, the second reaches 0.0333, runs one and leaves 0.0133. The tolerance lets a sum a
    // hair below 0.02 count as full.
    while (time.fixedAccumulator + TimeState::kEpsilon >= fixedDt) {
        time.fixedAccumulator -= fixedDt;
        time.inFixedTimeStep = true;
        time.deltaTime = fixedDt;
        time.fixedTime += fixedDt;
        // Inside a step both time and deltaTime show the fixed clock; the frame's values are put
        // back after the loop.
        time.time = time.fixedTime;
        RunFrameList(
            fixedUpdates, [](Component* c) { c->FixedUpdate(); }, "FixedUpdate");
        for (size_t i = 0; i < systems.size(); ++i) {
            WorldSystem* s = systems[i].get();
            Guard(nullptr, "system fixed step", [&] { s->FixedStep(*this, fixedDt); });
        }
        routines.ResumeRoutines(RoutineWait::FixedStep);
    }
    // The tolerance can leave the remainder slightly below zero.
    if (time.fixedAccumulator < 0.0) time.fixedAccumulator = 0.0;
    time.inFixedTimeStep = false;
    time.deltaTime = time.frameDeltaTime;
    time.time = time.frameTime;
}

void World::QueueStart(Component* c) {
    // The two flags keep a component from being queued twice or started again after it was
    // disabled and enabled.
    if (c->startQueued || c->started) return;
    c->startQueued = true;
    startQueue.push_back(c);
}

void World::RunStarts() {
    while (!startQueue.empty()) {
        std::vector<Component*> batch;
        // Start may queue more components, so the batch is swapped out first and the outer loop
        // runs until no new ones appear.
        batch.swap(startQueue);
        for (Component* c : batch) {
            c->startQueued = false;
            // A component disabled before its Start gets it when enabled again (OnEnable queues it).
            if (c->started || c->destroyQueued || !c->activeAndEnabled) continue;
            // Set before the call, so a Start that disables and enables its own component does not
            // queue it again.
            c->started = true;
            Guard(c->gameObject(), "Start", [c] { c->Start(); });
        }
    }
}

void World::JoinFrameLists(Component* c, FrameHookMask hooks) {
    if (HasHook(hooks, FrameHook::FixedUpdate)) fixedUpdates.push_back(c);
    if (HasHook(hooks, FrameHook::Update)) updates.push_back(c);
    if (HasHook(hooks, FrameHook::LateUpdate)) lateUpdates.push_back(c);
}

size_t World::FrameListSize(FrameHook hook) const {
    switch (hook) {
        case FrameHook::FixedUpdate:
            return fixedUpdates.size();
        case FrameHook::Update:
            return updates.size();
        case FrameHook::LateUpdate:
            return lateUpdates.size();
        case FrameHook::AnimatorMove:
        case FrameHook::AnimationEvent:
            break;  // called by the animator, not a pass of the world
    }
    return 0;
}

template <class Hook>
void World::RunFrameList(const std::vector<Component*>& list, Hook hook, const char* what) {
    // Components added during the pass wait for the next one; destroyed ones stay in the list until the
    // end of the frame, flagged, so indexes stay valid. Indexing, not iterators: a hook may add components
    // and so grow (reallocate) the very list being walked.
    const size_t count = list.size();
    // The count is fixed up front, which is what makes added components wait.
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c->activeAndEnabled || !c->started || c->destroyQueued) continue;
        Guard(c->gameObject(), what, [&] { hook(c); });
    }
}

// ---------------------------------------------------------------------------------------------------------
// Routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    const uint64_t id = routines.StartRoutine(owner, std::move(routine));
    // An id of 0 means that nothing was started, and the caller gets an empty handle.
    return id ? RoutineHandle{id, this} : RoutineHandle{};
}

// ---------------------------------------------------------------------------------------------------------
// Destruction

void World::RunTimedDestroys() {
    // Erasing moves the next entry into slot i, so i advances only when the entry stays. Entries
    // whose object is already gone are dropped.
    for (size_t i = 0; i < timedDestroys.size();) {
        GameObject* go = timedDestroys[i].object.get();
        if (!go) {
            timedDestroys.erase(timedDestroys.begin() + i);
        } else if (time.time + TimeState::kEpsilon >= timedDestroys[i].due) {
            timedDestroys.erase(timedDestroys.begin() + i);
            // Joins the normal queue, so the object goes at the end of this same frame.
            Destroy(go);
        } else {
            ++i;
        }
    }
}

void World::ProcessDestroyQueue() {
    // Hooks may destroy more; keep going until nothing is queued.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        // Components go before objects: one removed here has left its object's list, so
        // DestroyObjectNow does not call its OnDestroy a second time. Both queues are swapped out
        // because hooks may add to them.
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue);
        for (Component* c : comps)
            DestroyComponentNow(c);
        std::vector<GameObject*> gos;
        gos.swap(destroyQueue);
        for (GameObject* go : gos) {
            // Skip objects already removed with a destroyed ancestor.
            if (go->worldIndex < objects.size() && objects[go->worldIndex].get() == go) DestroyObjectNow(go);
        }
    }
    CompactAfterDestruction();
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (c->activeAndEnabled) {
        // Cleared before the hook, so the component already counts as inactive while OnDisable
        // runs.
        c->activeAndEnabled = false;
        Guard(go, "OnDisable", [c] { c->OnDisable(); });
    }
    StopRoutinesOf(c);
    CancelInvokes(c, nullptr);
    // A component that never woke gets no OnDestroy.
    if (c->awoken) Guard(go, "OnDestroy", [c] { c->OnDestroy(); });
    auto& list = go->components;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
            // Ownership moves aside instead of ending here, because the frame lists still hold raw
            // pointers until compaction.
            deadComponents.push_back(std::move(list[i]));
            list.erase(list.begin() + i);
            go->ComponentsChanged();
            break;
        }
}

void World::DestroyObjectNow(GameObject* go) {
    // Depth-first list, parent before children.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        const auto& kids = g->transform()->children();
        // Pushed in reverse so that siblings come off the stack in order: A with children B and D,
        // and C under B, gives A, B, C, D.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    // The whole subtree is flagged before any hook runs, so a hook that searches the world by name
    // or tag does not get a dying object from a plain scan.
    for (GameObject* g : subtree)
        g->destroyQueued = true;
    // Deactivation runs OnDisable down the tree and stops routines.
    if (go->isActiveInHierarchy) go->RefreshActivation();
    for (GameObject* g : subtree) {
        // By index with the size read again, since OnDestroy could add a component and move the
        // list.
        for (size_t i = 0; i < g->components.size(); ++i) {
            Component* c = g->components[i].get();
            c->destroyQueued = true;
            StopRoutinesOf(c);
            CancelInvokes(c, nullptr);
            if (c->awoken && c != g->transform()) Guard(g, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    // Only the top object hangs on a survivor; its parent must not keep a pointer that is about to
    // be freed.
    if (Transform* p = go->transform()->parent()) {
        auto& sib = p->childList;
        sib.erase(std::remove(sib.begin(), sib.end(), go->transform()), sib.end());
        go->transform()->parentTransform = nullptr;
    }
    for (GameObject* g : subtree) {
        g->transform()->childList.clear();
        deadObjects.push_back(g);
    }
}

void World::CompactAfterDestruction() {
    if (deadObjects.empty() && deadComponents.empty()) return;
    // Collects removed components and those of dead objects, so each list below can be cleaned in
    // one pass.
    std::unordered_set<const Component*> gone;
    for (auto& c : deadComponents)
        gone.insert(c.get());
    std::unordered_set<const GameObject*> goneObjects(deadObjects.begin(), deadObjects.end());
    for (GameObject* g : deadObjects)
        for (auto& c : g->components)
            gone.insert(c.get());
    // Every component that goes was flagged when its destruction was asked for: the flag spares the look-up
    // for all the others.
    auto isGone = [&](Component* c) { return c->destroyQueued && gone.count(c) > 0; };
    for (auto* list : {&fixedUpdates, &updates, &lateUpdates})
        list->erase(std::remove_if(list->begin(), list->end(), isGone), list->end());
    startQueue.erase(std::remove_if(startQueue.begin(), startQueue.end(), isGone), startQueue.end());
    componentDestroyQueue.erase(
        std::remove_if(componentDestroyQueue.begin(), componentDestroyQueue.end(), isGone),
        componentDestroyQueue.end());
    destroyQueue.erase(std::remove_if(destroyQueue.begin(), destroyQueue.end(),
                                      [&](GameObject* g) { return goneObjects.count(g) > 0; }),
                       destroyQueue.end());
    std::vector<std::unique_ptr<GameObject>> dying;
    // Objects before the first dead one keep their places: short-lived objects (effects) sit at the end, so
    // most compactions touch only the tail.
    size_t first = objects.size();
    // Finds the lowest slot held by a dead object; with only dead components it stays at the end
    // and the loop below does nothing.
    for (const GameObject* g : deadObjects)
        if (g->worldIndex < objects.size() && objects[g->worldIndex].get() == g)
            first = std::min(first, g->worldIndex);
    // Closes the gaps in order and renumbers: with B dead in [A, B, C, D], C moves to slot 1, D to
    // slot 2, and the list is cut to 3. Creation order survives, which the searches depend on for
    // their first match.
    size_t w = first;
    for (size_t r = first; r < objects.size(); ++r) {
        if (goneObjects.count(objects[r].get())) {
            // Held here so that destructors run only once the lists and indexes are consistent
            // again.
            dying.push_back(std::move(objects[r]));
        } else {
            if (w != r) objects[w] = std::move(objects[r]);
            objects[w]->worldIndex = w;
            ++w;
        }
    }
    objects.resize(w);
    deadObjects.clear();
    // Freed last: a destructor may still look at its siblings.
    dying.clear();
    deadComponents.clear();
    routines.CompactRoutines();
}
