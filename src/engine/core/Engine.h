// Frostpath engine: the frame loop and the owner of every live object.
//
// One frame: time, input (systems' OnFrameBegin), pending Starts, fixed steps (FixedUpdate and
// the systems' FixedStep, i.e. physics), Update, delayed calls and routines, LateUpdate,
// end-of-frame destruction and scene changes, then drawing (systems' OnRender).
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace fp {

struct EngineOptions {
    std::filesystem::path contentDir; // empty: the source tree's content folder
    bool headless = true;
    // Reseeds Random::Run() when the engine starts. The game's executable passes --seed or a
    // fresh seed it logs; everything else (tests, benchmarks) repeats the same run.
    uint64_t seed = 1;
};

// A platform facility that takes part in the frame: input, physics, animation, audio, drawing.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}
    virtual void FixedStep(float /*step*/) {}
    virtual void AfterUpdate() {}
    virtual void AfterLateUpdate() {}
    virtual void OnEndOfFrame() {}
    virtual void OnRender() {}
    // Before a scene's objects are destroyed on a scene change.
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnSceneLoaded(Scene&) {}
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    // Ends the run: objects, systems, then the run's singleton slots and event handlers.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine game code runs in. Exactly one exists at a time.
    static Engine& Current();
    static Engine* TryCurrent();

    // One frame of dt unscaled seconds.
    void Step(float dt);
    void RunFrames(int frames, float dt);

    Content& GetContent() { return *_content; }

    // Systems, by type. Added systems take part in every frame in the order added.
    template <class T> T* GetSystem() const {
        auto it = _systemsByType.find(std::type_index(typeid(T)));
        return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T> T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        _systemsByType[std::type_index(typeid(T))] = system.get();
        _systems.push_back(std::move(system));
        return ref;
    }
    template <class T> T& GetOrAddSystem() {
        if (T* s = GetSystem<T>()) return *s;
        return AddSystem(std::make_unique<T>());
    }

    // Objects. Templates come from content/templates/NAME.json.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view templateName, Transform* parent, const Vector3& position, const Quaternion& rotation);
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent, const Vector3& position, const Quaternion& rotation);
    // Builds an object tree from JSON (the template format) without a file.
    GameObject* InstantiateJson(const Json& objectJson, std::string_view sourceName, Transform* parent = nullptr);

    // Every component of type T (or implementing interface T) in the loaded scenes and the
    // persistent root, in hierarchy order; active and enabled ones only unless told otherwise.
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponent([&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
        }, includeInactive);
        return out;
    }
    template <class T> T* FindFirst(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachComponent([&](Component& c) {
            if (!found) found = dynamic_cast<T*>(&c);
        }, includeInactive);
        return found;
    }
    void ForEachComponent(const std::function<void(Component&)>& fn, bool includeInactive = false) const;
    // Every live object depth-first in hierarchy order: the active scene, then the persistent root.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    GameObject* FindByPath(std::string_view path, bool includeInactive = true) const;

    // Scenes.
    Scene* ActiveScene() const { return _activeScene.get(); }
    Scene& PersistentScene() { return *_persistent; }
    std::vector<Scene*> LoadedScenes() const;
    void RequestSceneLoad(std::string_view name);
    std::shared_ptr<AsyncOperation> RequestSceneLoadAsync(std::string_view name);
    // Replaces the active scene at once (tests and start-up).
    bool LoadSceneNow(std::string_view name);
    // An empty active scene, for tests that build their world in code.
    Scene& NewEmptyScene(std::string name);
    void MoveToPersistent(GameObject& root);

    // Time.
    struct Clock {
        float deltaTime = 0, unscaledDeltaTime = 0;
        double time = 0, unscaledTime = 0, realtime = 0;
        float timeScale = 1;
        float fixedDeltaTime = 0.02f;
        double fixedAccumulator = 0;
        bool inFixedStep = false;
        int64_t frameCount = 0;
        int targetFrameRate = -1;
    };
    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }

    // The application's focus and pause notifications (from the window, or a script).
    void SetApplicationFocus(bool focused);
    void SetApplicationPaused(bool paused);
    // Tells every component the application is ending; the runner calls it once before exit.
    void NotifyApplicationQuit();
    bool ApplicationFocused() const { return _focused; }

    // Asks the runner to stop after this frame.
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Invoked by components.
    void ScheduleInvoke(Component& owner, std::string_view name, float delay, float period, std::function<void()> call);
    void CancelInvokes(const Component& owner, std::optional<std::string_view> name);
    bool HasInvoke(const Component& owner, std::optional<std::string_view> name) const;
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const Component& owner, RoutineHandle handle);
    void StopRoutines(const Component& owner);
    int PendingInvokeCount() const { return static_cast<int>(_invokes.size()); }
    int RunningRoutineCount() const;

    // Lifecycle plumbing, used by GameObject and Component.
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void RefreshActive(GameObject& root);
    bool Loading() const { return _loadingDepth > 0; }

    // A component that became enabled and has not started yet.
    void QueueStart(Component& c) { _pendingStart.push_back(&c); }

    // Calls a component's life-cycle function, logging (not propagating) what it throws. A
    // template, so the call is not wrapped in a std::function (a heap allocation per call).
    template <class F> static void SafeCall(Component& c, const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            ReportFailure(c, what, e);
        }
    }
    static void ReportFailure(Component& c, const char* what, const std::exception& e);

private:
    // Bookkeeping shared by the engine's source files (EngineInternal.h).
    struct InvokeEntry;
    struct RoutineEntry;
    struct PendingLoad;

    // Scheduling (EngineScheduling.cpp).
    void RunFixedSteps();
    // One per-frame phase over its dispatch list; see PhaseList.
    struct PhaseList;
    void RunUpdates(PhaseList& list, const char* name);
    void RunInvokes();
    void RunRoutines();

    // Life cycle (EngineLifecycle.cpp).
    void RunStarts();
    // Awake, OnEnable or OnDisable down the tree, as the object's place in the hierarchy says.
    void Wake(GameObject& object, bool parentActive);
    void DisableComponent(Component& c);
    void DestroyComponentNow(Component& c);
    // Tears down g and its descendants, adding each to dead after its descendants.
    void DestroyObjectNow(GameObject& g, std::vector<GameObject*>& dead);
    void FinishDestruction();
    // A destroyed object and where it sat once its OnDestroy calls had run: its parent's
    // children or its scene's roots, at index at.
    struct Leaving {
        GameObject* object;
        Transform* transform;
        Transform* parent;
        Scene* scene;
        size_t at;
    };
    // Takes the destroyed objects out of the children of surviving parents and the roots of their scenes.
    void DetachFromSurvivors(const std::vector<Leaving>& leaving);
    // Frees the torn-down objects and closes the holes they leave in the list of objects.
    void FreeObjects(std::vector<GameObject*>& dead);

    // Scene building (EngineSceneBuilding.cpp).
    GameObject* BuildObject(const Json& j, Transform* parent, Scene* scene, ReadContext& ctx, std::vector<GameObject*>& created);
    void ProcessSceneLoads();
    void ActivateScene(std::string_view name, const Json* parsed);
    void UnloadActiveScene();

    void ForEachObjectIn(const std::vector<GameObject*>& roots, const std::function<void(GameObject&)>& fn) const;

    EngineOptions _options;
    std::unique_ptr<Content> _content;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::unordered_map<std::type_index, EngineSystem*> _systemsByType;

    // Every object, in creation order; a freed one leaves a null until more than half are holes.
    std::vector<std::unique_ptr<GameObject>> _objects;
    size_t _objectHoles = 0;
    // The components a per-frame phase still calls, in creation order: one that leaves the phase
    // to Component's base drops out after its first call, so transforms and the many components
    // without an Update cost nothing per frame.
    struct PhaseList {
        void (Component::*phase)();
        uint8_t bit;
        std::vector<Component*> members;
    };
    PhaseList _updates{&Component::Update, Component::kUpdatePhase, {}};
    PhaseList _fixedUpdates{&Component::FixedUpdate, Component::kFixedUpdatePhase, {}};
    PhaseList _lateUpdates{&Component::LateUpdate, Component::kLateUpdatePhase, {}};
    std::vector<Component*> _pendingStart;
    // Objects and components destroyed this frame, in the order asked (one of the two is set).
    struct DestroyRequest {
        GameObject* object;
        Component* component;
    };
    std::vector<DestroyRequest> _destroyQueue;
    // Whether a component torn down this frame may sit in a phase list or in _pendingStart:
    // the lists are walked for removals only then.
    bool _startedComponentsGone = false;
    bool _unstartedComponentsGone = false;

    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _activeScene;
    std::vector<std::unique_ptr<PendingLoad>> _pendingLoads;

    std::vector<std::unique_ptr<InvokeEntry>> _invokes;
    std::vector<std::unique_ptr<InvokeEntry>> _spareInvokes; // finished entries, reused by the next Invoke
    std::vector<std::unique_ptr<RoutineEntry>> _routines;
    std::vector<std::unique_ptr<RoutineEntry>> _spareRoutines; // finished entries, taken again by the next start
    uint64_t _nextInvokeSeq = 0;
    double _nextInvokeDue = 0; // no pending call is due before this scaled time
    // ForEachObjectIn's stacks, one per nesting level.
    mutable std::vector<std::unique_ptr<std::vector<GameObject*>>> _walkStacks;
    mutable size_t _walkDepth = 0;
    std::vector<Component*> _startScratch;  // RunStarts' spare list
    std::vector<InvokeEntry*> _dueInvokes; // RunInvokes' list, kept so a frame allocates nothing
    uint64_t _nextRoutineId = 0;

    Clock _clock;
    int _loadingDepth = 0;
    bool _focused = true;
    bool _quitRequested = false;
};

} // namespace fp
