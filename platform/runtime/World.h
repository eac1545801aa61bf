#pragma once
// Owns every GameObject of one game world and steps them in the frame order of Lifecycle.h. Several
// worlds may exist in one process (tests boot many); the one being stepped is World::Current().
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/InvokeScheduler.h"
#include "platform/runtime/Lifecycle.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/WorldSystem.h"

class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    void MakeCurrent();

    TimeState time;
    Random random;

    // Objects.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& recipe, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& recipe, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Logs and returns nullptr for an unknown template name.
    GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Deferred to the end of the frame (or after `delay` seconds of scaled time); children go too.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Keeps a root object (and its children) when another scene is loaded.
    void DontDestroyOnLoad(GameObject* object);

    // Look-ups over active objects unless includeInactive.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& go : objects) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : objects) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            for (T* t : go->GetComponents<T>())
                out.push_back(t);
        }
        return out;
    }
    size_t ObjectCount() const { return objects.size(); }
    std::vector<GameObject*> RootObjects() const;

    // Scenes: registered builders in build order. Loads happen at the start of the next frame.
    void RegisterScene(std::string name, std::function<void(World&)> build);
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    const std::string& activeSceneName() const { return activeScene; }
    int activeSceneBuildIndex() const;
    int SceneBuildIndex(std::string_view name) const;
    std::string SceneNameAt(int buildIndex) const;
    int sceneCount() const { return static_cast<int>(scenes.size()); }

    // Systems.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems.push_back(std::move(s));
        systemLookups.clear();
        return ref;
    }
    // Answers (misses too) are remembered until a system is added: the systems' Of() run on every query.
    template <class T>
    T* GetSystem() const {
        const std::type_info* type = &typeid(T);
        for (const auto& [known, answer] : systemLookups)
            if (known == type) return static_cast<T*>(answer);
        T* found = nullptr;
        for (auto& s : systems)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        systemLookups.emplace_back(type, found);
        return found;
    }

    // One frame of `realSeconds` of wall time.
    void Step(float realSeconds);
    // Steps whole frames of `frameSeconds` until `seconds` of real time have passed.
    void StepSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);
    void Render();

    // Runs fn, logging an exception with the object's name instead of letting it cross the frame loop.
    template <class F>
    void Guard(const GameObject* object, const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogThrow(object, what, e.what());
        } catch (...) {
            LogThrow(object, what, "unknown exception");
        }
    }

    // Routines (used through Component).
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(uint64_t id) { routines.StopRoutine(id); }
    bool IsRoutineRunning(uint64_t id) const { return routines.IsRoutineRunning(id); }
    void StopRoutinesOf(const Component* owner) { routines.StopRoutinesOf(owner); }
    size_t RoutineCount() const { return routines.RoutineCount(); }

    // Components stepped in a frame hook's pass (enabled or not), for diagnostics and tests.
    size_t FrameListSize(FrameHook hook) const;

    // Delayed calls (used through Component).
    void ScheduleInvoke(Component* owner, InvokeKey key, std::function<void()> fn, float delay,
                        float repeat) {
        invokes.ScheduleInvoke(owner, key, std::move(fn), delay, repeat);
    }
    void CancelInvokes(const Component* owner, const InvokeKey* key) { invokes.CancelInvokes(owner, key); }
    bool IsInvoking(const Component* owner, const InvokeKey* key) const {
        return invokes.IsInvoking(owner, key);
    }

    bool IsBuilding() const { return buildDepth > 0; }

private:
    friend class GameObject;
    friend class Component;
    struct TimedDestroy {
        Ref<GameObject> object;
        double due;
    };
    struct PendingScene {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };

    void LogThrow(const GameObject* object, const char* what, const char* message);
    void Register(GameObject* go);
    void QueueStart(Component* c);
    void RunStarts();
    void RunFixedSteps();
    void JoinFrameLists(Component* c, FrameHookMask hooks);
    template <class Hook>
    void RunFrameList(const std::vector<Component*>& list, Hook hook, const char* what);
    void CompactAfterDestruction();
    void RunTimedDestroys();
    void ProcessDestroyQueue();
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ProcessPendingScene();
    void SwitchScene(const std::string& name);
    void BeginBuild() { ++buildDepth; }
    void EndBuild();

    std::vector<std::unique_ptr<GameObject>> objects;
    // One list per frame hook, in the order components were added, holding only the types that override it.
    std::vector<Component*> fixedUpdates;
    std::vector<Component*> updates;
    std::vector<Component*> lateUpdates;
    std::vector<Component*> startQueue;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::vector<TimedDestroy> timedDestroys;
    // Removed from the scene this frame, freed by CompactAfterDestruction.
    std::vector<GameObject*> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    RoutineScheduler routines;
    InvokeScheduler invokes;
    std::vector<std::unique_ptr<WorldSystem>> systems;
    mutable std::vector<std::pair<const std::type_info*, void*>> systemLookups;
    std::vector<std::pair<std::string, std::function<void(World&)>>> scenes;
    std::string activeScene;
    std::unique_ptr<PendingScene> pendingScene;
    int buildDepth = 0;
    std::vector<Ref<GameObject>> builtObjects;
    bool tearingDown = false;
};

// Shorthands for the current world.
inline GameObject* Instantiate(const Template& recipe, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return World::Current()->Instantiate(recipe, position, rotation, parent);
}
inline void Destroy(GameObject* object, float delay = 0.0f) {
    if (object) object->world()->Destroy(object, delay);
}
