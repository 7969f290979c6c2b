#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunScope.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace fp {

namespace {
Engine* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 100; // only guards against a spiral on a stalled frame
} // namespace

struct Engine::InvokeEntry {
    uint64_t seq;
    Component* owner;
    std::shared_ptr<LifeToken> life;
    std::string name;
    double due;
    float period; // below 0: once
    std::function<void()> call;
    bool cancelled = false;
};

struct Engine::RoutineEntry {
    uint64_t id;
    Component* owner;
    std::shared_ptr<LifeToken> life;
    Routine routine;
    int64_t waitFrame = 0;
    double waitUntil = 0;
    bool stopped = false;
    bool running = false;
};

struct Engine::PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op; // null for a plain LoadScene
};

Engine::Engine(EngineOptions options) : _options(std::move(options)) {
    if (g_current) Log::Warning("a second engine was created; the newest one is current");
    g_current = this;
    Random::Run().Reseed(_options.seed);
    if (_options.contentDir.empty()) _options.contentDir = FROSTPATH_SOURCE_CONTENT;
    _content = std::make_unique<Content>(_options.contentDir);
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    _persistent->_loaded = true;
    _activeScene = std::make_unique<Scene>("Untitled");
    _activeScene->_loaded = true;
    _content->LoadAssets();
}

Engine::~Engine() {
    // Tear down in a defined order: scene objects, persistent objects, then systems.
    _loadingDepth++; // no more life-cycle calls into game code that may already be half gone
    _invokes.clear();
    _routines.clear();
    for (auto& o : _objects) {
        o->MarkDead();
        for (auto& c : o->_components) c->MarkDead();
    }
    _objects.clear();
    _components.clear();
    _systems.clear();
    if (g_current == this) g_current = nullptr;
    RunScope::End();
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine exists");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::SafeCall(Component& c, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("{} of {} on '{}' failed: {}", what, c.Type().name, c._gameObject ? c._gameObject->Path() : "?", e.what());
    }
}

// --- Frame -------------------------------------------------------------------------------

void Engine::Step(float dt) {
    Engine* previous = g_current;
    g_current = this;
    _clock.frameCount++;
    _clock.unscaledDeltaTime = dt;
    _clock.deltaTime = dt * _clock.timeScale;
    _clock.unscaledTime += dt;
    _clock.time += _clock.deltaTime;
    _clock.realtime += dt;

    for (auto& s : _systems) s->OnFrameBegin();
    RunStarts();
    RunFixedSteps();
    RunStarts();
    RunUpdates(&Component::Update, "Update");
    for (auto& s : _systems) s->AfterUpdate();
    RunInvokes();
    RunRoutines();
    RunUpdates(&Component::LateUpdate, "LateUpdate");
    for (auto& s : _systems) s->AfterLateUpdate();
    FinishDestruction();
    ProcessSceneLoads();
    for (auto& s : _systems) s->OnEndOfFrame();
    for (auto& s : _systems) s->OnRender();
    g_current = previous ? previous : this;
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames && !_quitRequested; ++i) Step(dt);
}

void Engine::RunStarts() {
    if (_pendingStart.empty()) return;
    auto pending = std::move(_pendingStart);
    _pendingStart.clear();
    for (Component* c : pending) {
        // A component disabled before its first frame is queued again by its next OnEnable.
        if (!c->Alive() || c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        SafeCall(*c, "Start", [c] { c->Start(); });
    }
}

void Engine::RunFixedSteps() {
    _clock.fixedAccumulator += _clock.deltaTime;
    int steps = 0;
    while (_clock.fixedAccumulator + 1e-7 >= _clock.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        _clock.fixedAccumulator -= _clock.fixedDeltaTime;
        ++steps;
        _clock.inFixedStep = true;
        RunUpdates(&Component::FixedUpdate, "FixedUpdate");
        for (auto& s : _systems) s->FixedStep(_clock.fixedDeltaTime);
        _clock.inFixedStep = false;
    }
    if (steps == kMaxFixedStepsPerFrame) _clock.fixedAccumulator = 0;
}

void Engine::RunUpdates(void (Component::*phase)(), const char* name) {
    const size_t count = _components.size(); // components added now wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (!c->_started || !c->IsActiveAndEnabled()) continue;
        SafeCall(*c, name, [c, phase] { (c->*phase)(); });
    }
}

// --- Delayed calls -----------------------------------------------------------------------

void Engine::ScheduleInvoke(Component& owner, std::string name, float delay, float period, std::function<void()> call) {
    auto e = std::make_unique<InvokeEntry>();
    e->seq = ++_nextInvokeSeq;
    e->owner = &owner;
    e->life = owner.Token();
    e->name = std::move(name);
    e->due = _clock.time + std::max(0.0f, delay);
    e->period = period;
    e->call = std::move(call);
    _invokes.push_back(std::move(e));
}

void Engine::CancelInvokes(const Component& owner, std::optional<std::string_view> name) {
    for (auto& e : _invokes)
        if (e->owner == &owner && (!name || e->name == *name)) e->cancelled = true;
}

bool Engine::HasInvoke(const Component& owner, std::optional<std::string_view> name) const {
    for (auto& e : _invokes)
        if (!e->cancelled && e->owner == &owner && e->life->alive && (!name || e->name == *name)) return true;
    return false;
}

void Engine::RunInvokes() {
    std::vector<InvokeEntry*> due;
    for (auto& e : _invokes)
        if (!e->cancelled && e->due <= _clock.time + 1e-9) due.push_back(e.get());
    std::sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
    for (InvokeEntry* e : due) {
        if (e->cancelled || !e->life->alive) continue;
        if (e->period >= 0) e->due += std::max(e->period, 1e-4f);
        else e->cancelled = true; // done
        auto call = e->call;    // the call may cancel or schedule others
        SafeCall(*e->owner, "Invoke", [&] { call(); });
    }
    std::erase_if(_invokes, [](auto& e) { return e->cancelled || !e->life->alive; });
}

// --- Routines ----------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.Alive() || !owner.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("a routine of {} on '{}' was not started: its object is inactive", owner.Type().name, owner.GetGameObject().Path());
        return {};
    }
    auto e = std::make_unique<RoutineEntry>();
    e->id = ++_nextRoutineId;
    e->owner = &owner;
    e->life = owner.Token();
    e->routine = std::move(routine);
    RoutineEntry* raw = e.get();
    _routines.push_back(std::move(e));
    const RoutineHandle handle{raw->id};
    raw->running = true;
    try {
        raw->routine.Resume();
    } catch (const std::exception& ex) {
        Log::Error("a routine of {} on '{}' failed: {}", owner.Type().name, owner.GetGameObject().Path(), ex.what());
        raw->stopped = true;
    }
    raw->running = false;
    raw->waitFrame = _clock.frameCount;
    raw->waitUntil = _clock.time + (raw->routine.Wait() == Routine::WaitKind::Seconds ? raw->routine.WaitSecondsValue() : 0.0);
    if (raw->routine.Done()) raw->stopped = true;
    return handle;
}

void Engine::StopRoutine(const Component& owner, RoutineHandle handle) {
    for (auto& e : _routines)
        if (e->id == handle.id && e->owner == &owner) e->stopped = true;
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& e : _routines)
        if (e->owner == &owner) e->stopped = true;
}

int Engine::RunningRoutineCount() const {
    int n = 0;
    for (auto& e : _routines) n += !e->stopped && e->life->alive;
    return n;
}

void Engine::RunRoutines() {
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* e = _routines[i].get();
        if (e->stopped || !e->life->alive || e->running) continue;
        if (_clock.frameCount <= e->waitFrame) continue; // a wait never ends in the frame it began
        if (e->routine.Wait() == Routine::WaitKind::Seconds && _clock.time + 1e-6 < e->waitUntil) continue;
        e->running = true;
        try {
            e->routine.Resume();
        } catch (const std::exception& ex) {
            Log::Error("a routine of {} on '{}' failed: {}", e->owner->Type().name, e->owner->GetGameObject().Path(), ex.what());
            e->stopped = true;
        }
        e->running = false;
        e->waitFrame = _clock.frameCount;
        e->waitUntil = _clock.time + (e->routine.Wait() == Routine::WaitKind::Seconds ? e->routine.WaitSecondsValue() : 0.0);
        if (e->routine.Done()) e->stopped = true;
    }
    std::erase_if(_routines, [](auto& e) { return !e->running && (e->stopped || !e->life->alive); });
}

// --- Objects and life cycle ----------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto g = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = g.get();
    raw->SetName(std::move(name));
    _objects.push_back(std::move(g));
    _components.push_back(raw->_transform);
    raw->_transform->_awoken = true;
    raw->_transform->_started = true;
    if (parent) {
        raw->_transform->AttachTo(parent, -1);
    } else {
        raw->_scene = _activeScene.get();
        _activeScene->_roots.push_back(raw);
    }
    if (!Loading()) RefreshActive(*raw);
    return raw;
}

void Engine::OnComponentAttached(Component& c) {
    _components.push_back(&c);
}

void Engine::RefreshActive(GameObject& g) {
    const Transform* parent = g._transform->Parent();
    const bool parentActive = parent ? parent->GetGameObject()._activeInHierarchy : true;
    g.RefreshActiveInHierarchy(parentActive);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    if (!Alive()) return;
    Engine& engine = Engine::Current();
    const bool active = parentActive && _activeSelf;
    _activeInHierarchy = active;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (!c->Alive()) continue;
        if (active) {
            if (!c->_awoken) {
                c->_awoken = true;
                Engine::SafeCall(*c, "Awake", [c] { c->Awake(); });
                if (!Alive() || !_activeInHierarchy) return; // Awake destroyed or hid its object
            }
            if (c->Alive() && c->_enabled && !c->_onEnableCalled) {
                c->_onEnableCalled = true;
                Engine::SafeCall(*c, "OnEnable", [c] { c->OnEnable(); });
                if (!c->_started) engine.QueueStart(*c);
                if (!Alive() || !_activeInHierarchy) return;
            }
        } else {
            if (c->_onEnableCalled) {
                c->_onEnableCalled = false;
                Engine::SafeCall(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            engine.StopRoutines(*c);
        }
    }
    const auto children = _transform->Children();
    for (Transform* child : children)
        if (child->Parent() == _transform) child->GetGameObject().RefreshActiveInHierarchy(_activeInHierarchy);
}

void Engine::QueueDestroy(Object& object) { _destroyQueue.push_back(&object); }

void Engine::DisableComponent(Component& c) {
    if (c._onEnableCalled) {
        c._onEnableCalled = false;
        SafeCall(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    StopRoutines(c);
    CancelInvokes(c, std::nullopt);
}

void Engine::DestroyComponentNow(Component& c) {
    DisableComponent(c);
    if (c._awoken) SafeCall(c, "OnDestroy", [&c] { c.OnDestroy(); });
    c._destroyQueued = true;
    _componentsRemoved = true;
}

void Engine::DestroyObjectNow(GameObject& g) {
    // Depth-first: children's components go first so a parent's OnDestroy still finds its own.
    const auto children = g._transform->Children();
    for (Transform* child : children) DestroyObjectNow(child->GetGameObject());
    for (auto& c : g._components)
        if (!c->_destroyQueued) DestroyComponentNow(*c);
    g._destroyQueued = true;
}

void Engine::FinishDestruction() {
    if (_destroyQueue.empty()) return;
    // OnDestroy may destroy more; keep going until the queue is empty.
    std::vector<GameObject*> deadObjects;
    while (!_destroyQueue.empty()) {
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (Object* o : queue) {
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                DestroyObjectNow(*g);
                deadObjects.push_back(g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!c->_destroyQueued) DestroyComponentNow(*c);
            }
        }
    }
    for (GameObject* g : deadObjects)
        if (g->_transform->Parent() || g->_scene) g->_transform->DetachFromParent();

    // Drop every reference the engine holds before freeing memory.
    std::erase_if(_components, [](Component* c) { return c->_destroyQueued; });
    std::erase_if(_pendingStart, [](Component* c) { return c->_destroyQueued; });
    std::erase_if(_invokes, [](auto& e) { return e->owner->_destroyQueued; });
    std::erase_if(_routines, [](auto& e) { return e->owner->_destroyQueued && !e->running; });
    for (auto& o : _objects)
        if (!o->_destroyQueued) std::erase_if(o->_components, [](auto& c) { return c->_destroyQueued; });
    std::erase_if(_objects, [](auto& o) { return o->_destroyQueued; });
    _componentsRemoved = false;
}

// --- Queries ------------------------------------------------------------------------------

std::vector<Scene*> Engine::LoadedScenes() const { return {_activeScene.get()}; }

void Engine::ForEachObjectIn(const std::vector<GameObject*>& roots, const std::function<void(GameObject&)>& fn) const {
    std::function<void(GameObject&)> visit = [&](GameObject& g) {
        if (!g.Alive()) return;
        fn(g);
        const auto children = g.GetTransform().Children();
        for (Transform* c : children) visit(c->GetGameObject());
    };
    const auto copy = roots;
    for (GameObject* r : copy) visit(*r);
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    ForEachObjectIn(_activeScene->_roots, fn);
    ForEachObjectIn(_persistent->_roots, fn);
}

void Engine::ForEachComponent(const std::function<void(Component&)>& fn, bool includeInactive) const {
    ForEachObject([&](GameObject& g) {
        if (!includeInactive && !g.ActiveInHierarchy()) return;
        for (size_t i = 0; i < g._components.size(); ++i) {
            Component* c = g._components[i].get();
            if (!c->Alive()) continue;
            if (!includeInactive && !c->Enabled()) continue;
            fn(*c);
        }
    });
}

GameObject* Engine::FindByPath(std::string_view path, bool includeInactive) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const Scene* s : {_activeScene.get(), _persistent.get()}) {
        for (GameObject* r : s->_roots) {
            if (!r->Alive() || r->Name() != rootName) continue;
            Transform* t = r->GetTransform().Find(rest);
            if (t && (includeInactive || t->GetGameObject().ActiveInHierarchy())) return &t->GetGameObject();
        }
    }
    return nullptr;
}

// --- Building from JSON ---------------------------------------------------------------------

namespace {

bool ReadPose(const Json& j, const char* key, Vector3& out, ReadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!ReadVector(&out.x, 3, *it)) {
        ctx.WarnKey(key, "expected a vector, default kept");
        return false;
    }
    return true;
}

const char* const kObjectKeys[] = {"name", "active", "layer", "tag", "position", "rotation", "scale", "template", "components", "children"};

} // namespace

GameObject* Engine::BuildObject(const Json& j, Transform* parent, Scene* scene, ReadContext& ctx, std::vector<GameObject*>& created) {
    if (!j.is_object()) {
        ctx.Warn("an object should be a JSON object, skipped");
        return nullptr;
    }
    for (auto& [key, v] : j.items())
        if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys), [&](const char* k) { return key == k; }) == std::end(kObjectKeys))
            ctx.WarnKey(key, "unknown object key, ignored");

    GameObject* g = nullptr;
    bool fromTemplate = false;
    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) {
            ctx.WarnKey("template", "expected a template name");
        } else if (const Json* tj = _content->Template(t->get<std::string>())) {
            // The template's own references are relative to its root and resolved on their own.
            ReadContext tctx;
            tctx.source = "templates/" + t->get<std::string>() + ".json";
            tctx.resolveAsset = ctx.resolveAsset;
            GameObject* root = nullptr;
            tctx.resolvePath = [&root](std::string_view p) -> GameObject* {
                if (!root) return nullptr;
                Transform* found = root->GetTransform().Find(p);
                return found ? &found->GetGameObject() : nullptr;
            };
            root = BuildObject(*tj, parent, scene, tctx, created);
            tctx.RunFixups();
            g = root;
            fromTemplate = root != nullptr;
        } else {
            ctx.WarnKey("template", "no template named '" + t->get<std::string>() + "', an empty object stands in");
        }
    }
    if (!g) {
        g = CreateObject("GameObject", parent);
        if (!parent && scene && g->_scene != scene) {
            g->_transform->DetachFromParent();
            g->_scene = scene;
            scene->_roots.push_back(g);
        }
        created.push_back(g);
    }

    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) g->SetName(it->get<std::string>());
        else ctx.WarnKey("name", "expected text");
    }
    ctx.PushKey(g->Name());
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) g->_activeSelf = it->get<bool>();
        else ctx.WarnKey("active", "expected true or false");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 31) g->_layer = it->get<int>();
        else ctx.WarnKey("layer", "expected a layer from 0 to 31");
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string()) g->SetTag(it->get<std::string>());
        else ctx.WarnKey("tag", "expected text");
    }
    Vector3 v;
    v = g->_transform->LocalPosition();
    if (ReadPose(j, "position", v, ctx)) g->_transform->SetLocalPosition(v);
    v = g->_transform->LocalEulerAngles();
    if (ReadPose(j, "rotation", v, ctx)) g->_transform->SetLocalEulerAngles(v);
    v = g->_transform->LocalScale();
    if (ReadPose(j, "scale", v, ctx)) g->_transform->SetLocalScale(v);

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            ctx.WarnKey("components", "expected a list");
        } else {
            for (const Json& cj : *it) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx.WarnKey("components", "a component needs a 'type', skipped");
                    continue;
                }
                const std::string typeName = cj["type"].get<std::string>();
                const TypeInfo* type = TypeRegistry::Find(typeName);
                if (!type || type->category != TypeInfo::Category::Component) {
                    ctx.WarnKey("components", "unknown component type '" + typeName + "', skipped");
                    continue;
                }
                for (auto& [key, val] : cj.items())
                    if (key != "type" && key != "enabled" && key != "fields") ctx.WarnKey(typeName + "." + key, "unknown component key, ignored");
                // On a template instance an entry edits the template's component of that type;
                // on a plain object every entry adds one (an object may hold two of a kind).
                Component* c = nullptr;
                if (type->name == "Transform") c = g->_transform;
                else if (fromTemplate) c = FindComponentOfType(g, *type);
                if (!c) {
                    if (!type->create) {
                        ctx.WarnKey("components", "component type '" + typeName + "' cannot be created, skipped");
                        continue;
                    }
                    std::unique_ptr<Object> o = type->create();
                    c = g->AddComponentUnawake(std::unique_ptr<Component>(static_cast<Component*>(o.release())));
                }
                if (auto e = cj.find("enabled"); e != cj.end()) {
                    if (e->is_boolean()) c->_enabled = e->get<bool>();
                    else ctx.WarnKey(typeName + ".enabled", "expected true or false");
                }
                if (auto f = cj.find("fields"); f != cj.end()) {
                    ctx.PushKey(typeName);
                    c->Type().Read(c, *f, ctx);
                    ctx.PopKey();
                }
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) ctx.WarnKey("children", "expected a list");
        else
            for (const Json& child : *it) BuildObject(child, g->_transform, scene, ctx, created);
    }
    ctx.PopKey();
    return g;
}

GameObject* Engine::InstantiateJson(const Json& objectJson, std::string_view sourceName, Transform* parent) {
    _loadingDepth++;
    ReadContext ctx;
    ctx.source = std::string(sourceName);
    ctx.resolveAsset = [this](std::string_view t, std::string_view n) { return _content->FindAsset(t, n); };
    GameObject* root = nullptr;
    ctx.resolvePath = [&root](std::string_view p) -> GameObject* {
        if (!root) return nullptr;
        Transform* found = root->GetTransform().Find(p);
        return found ? &found->GetGameObject() : nullptr;
    };
    std::vector<GameObject*> created;
    root = BuildObject(objectJson, parent, _activeScene.get(), ctx, created);
    ctx.RunFixups();
    _loadingDepth--;
    if (root && !Loading()) RefreshActive(*root);
    return root;
}

GameObject* Engine::Instantiate(std::string_view templateName, Transform* parent) {
    const Json* j = _content->Template(templateName);
    if (!j) {
        Log::Error("no template named '{}'", templateName);
        return nullptr;
    }
    return InstantiateJson(*j, "templates/" + std::string(templateName) + ".json", parent);
}

GameObject* Engine::Instantiate(std::string_view templateName, Transform* parent, const Vector3& position, const Quaternion& rotation) {
    // Place before waking so Awake sees the final pose.
    _loadingDepth++;
    GameObject* g = Instantiate(templateName, parent);
    if (g) g->GetTransform().SetPositionAndRotation(position, rotation);
    _loadingDepth--;
    if (g && !Loading()) RefreshActive(*g);
    return g;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    // A clone goes through the same field registry as content: write, then read back.
    WriteContext wctx{WriteMode::Clone};
    std::function<Json(const GameObject&)> write = [&](const GameObject& g) {
        Json j;
        j["name"] = g.Name();
        j["active"] = g.ActiveSelf();
        j["layer"] = g.Layer();
        j["tag"] = g.Tag();
        const Transform& t = g.GetTransform();
        j["position"] = WriteVector(&t.LocalPosition().x, 3);
        const Vector3 e = t.LocalEulerAngles();
        j["rotation"] = WriteVector(&e.x, 3);
        j["scale"] = WriteVector(&t.LocalScale().x, 3);
        Json comps = Json::array();
        for (auto& c : g.Components()) {
            if (c.get() == &t || !c->Alive()) continue;
            comps.push_back({{"type", c->Type().name}, {"enabled", c->Enabled()}, {"fields", c->Type().Write(c.get(), wctx)}});
        }
        j["components"] = comps;
        Json children = Json::array();
        for (Transform* child : t.Children())
            if (child->GetGameObject().Alive()) children.push_back(write(child->GetGameObject()));
        j["children"] = children;
        return j;
    };
    const Json j = write(original);

    // Map ids inside the original tree to their copies; references outside keep their target.
    std::unordered_map<uint64_t, GameObject*> map;
    _loadingDepth++;
    ReadContext ctx;
    ctx.source = "clone of " + original.Name();
    ctx.resolveAsset = [this](std::string_view t, std::string_view n) { return _content->FindAsset(t, n); };
    ctx.resolveId = [&](uint64_t id) -> GameObject* {
        if (auto it = map.find(id); it != map.end()) return it->second;
        for (auto& o : _objects)
            if (o->InstanceId() == id && o->Alive()) return o.get();
        return nullptr;
    };
    std::vector<GameObject*> created;
    GameObject* root = BuildObject(j, parent, _activeScene.get(), ctx, created);
    std::function<void(const GameObject&, GameObject&)> pair = [&](const GameObject& a, GameObject& b) {
        map[a.InstanceId()] = &b;
        const auto& ac = a.GetTransform().Children();
        const auto& bc = b.GetTransform().Children();
        size_t k = 0;
        for (Transform* c : ac) {
            if (!c->GetGameObject().Alive()) continue;
            if (k < bc.size()) pair(c->GetGameObject(), bc[k++]->GetGameObject());
        }
    };
    if (root) pair(original, *root);
    ctx.RunFixups();
    _loadingDepth--;
    if (root && !Loading()) RefreshActive(*root);
    return root;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, const Vector3& position, const Quaternion& rotation) {
    _loadingDepth++;
    GameObject* g = Instantiate(original, parent);
    if (g) g->GetTransform().SetPositionAndRotation(position, rotation);
    _loadingDepth--;
    if (g && !Loading()) RefreshActive(*g);
    return g;
}

// --- Scenes -------------------------------------------------------------------------------

Scene& Engine::NewEmptyScene(std::string name) {
    UnloadActiveScene();
    _activeScene = std::make_unique<Scene>(std::move(name));
    _activeScene->_loaded = true;
    return *_activeScene;
}

void Engine::MoveToPersistent(GameObject& root) {
    if (root.GetTransform().Parent()) {
        Log::Warning("only root objects can survive scene loads ('{}' has a parent)", root.Name());
        return;
    }
    if (root._scene == _persistent.get()) return;
    root.GetTransform().DetachFromParent();
    root._scene = _persistent.get();
    _persistent->_roots.push_back(&root);
}

void Engine::RequestSceneLoad(std::string_view name) {
    if (!_content->HasScene(name)) {
        Log::Error("scene '{}' does not exist (no content/scenes/{}.json)", name, name);
        return;
    }
    auto p = std::make_unique<PendingLoad>();
    p->name = std::string(name);
    _pendingLoads.push_back(std::move(p));
}

std::shared_ptr<AsyncOperation> Engine::RequestSceneLoadAsync(std::string_view name) {
    if (!_content->HasScene(name)) {
        Log::Error("scene '{}' does not exist (no content/scenes/{}.json)", name, name);
        return nullptr;
    }
    auto p = std::make_unique<PendingLoad>();
    p->name = std::string(name);
    p->op = std::make_shared<AsyncOperation>();
    p->op->_scene = p->name;
    auto op = p->op;
    _pendingLoads.push_back(std::move(p));
    return op;
}

void Engine::ProcessSceneLoads() {
    if (_pendingLoads.empty()) return;
    // Plain loads replace the scene at once; the last one asked wins.
    for (size_t i = 0; i < _pendingLoads.size(); ++i) {
        PendingLoad& p = *_pendingLoads[i];
        if (p.op) {
            p.op->_framesLoading++;
            // Reading the file is the loading; it is ready from the next frame on.
            if (p.op->_progress < 0.9f) {
                _content->SceneFile(p.name);
                p.op->_progress = 0.9f;
                continue;
            }
            if (!p.op->_allowActivation) continue;
            auto op = p.op;
            const std::string name = p.name;
            _pendingLoads.erase(_pendingLoads.begin() + static_cast<long>(i));
            ActivateScene(name, nullptr);
            op->_progress = 1.0f;
            op->_done = true;
            op->OnCompleted.Raise();
            return;
        }
        const std::string name = p.name;
        _pendingLoads.erase(_pendingLoads.begin() + static_cast<long>(i));
        // An async load waiting for release stays queued; this one wins over it.
        ActivateScene(name, nullptr);
        return;
    }
}

void Engine::UnloadActiveScene() {
    if (!_activeScene) return;
    for (auto& s : _systems) s->OnSceneUnloading(*_activeScene);
    const auto roots = _activeScene->_roots;
    for (GameObject* r : roots) Object::Destroy(r);
    FinishDestruction();
    _activeScene->_loaded = false;
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (!_content->HasScene(name)) {
        Log::Error("scene '{}' does not exist (no content/scenes/{}.json)", name, name);
        return false;
    }
    ActivateScene(name, nullptr);
    return true;
}

void Engine::ActivateScene(std::string_view name, const Json* parsed) {
    Engine* previous = g_current;
    g_current = this;
    UnloadActiveScene();
    _activeScene = std::make_unique<Scene>(std::string(name));
    Scene* scene = _activeScene.get();
    const Json* j = parsed ? parsed : _content->SceneFile(name);

    _loadingDepth++;
    ReadContext ctx;
    ctx.source = "scenes/" + std::string(name) + ".json";
    ctx.resolveAsset = [this](std::string_view t, std::string_view n) { return _content->FindAsset(t, n); };
    ctx.resolvePath = [this](std::string_view p) { return FindByPath(p, true); };
    std::vector<GameObject*> created;
    if (!j) {
        Log::Error("{}: the scene could not be read; it is loaded empty", ctx.source);
    } else if (!j->is_object()) {
        ctx.Warn("a scene file should be a JSON object; the scene is loaded empty");
    } else {
        for (auto& [key, v] : j->items())
            if (key != "objects" && key != "name") ctx.WarnKey(key, "unknown scene key, ignored");
        if (auto it = j->find("objects"); it != j->end()) {
            if (!it->is_array()) ctx.WarnKey("objects", "expected a list");
            else
                for (const Json& o : *it) BuildObject(o, nullptr, scene, ctx, created);
        }
    }
    ctx.RunFixups();
    _loadingDepth--;
    scene->_loaded = true;
    const auto roots = scene->_roots;
    for (GameObject* r : roots) RefreshActive(*r);
    for (auto& s : _systems) s->OnSceneLoaded(*scene);
    SceneManager::SceneLoaded.Raise(scene);
    g_current = previous ? previous : this;
}

// --- Application notifications ---------------------------------------------------------------

void Engine::SetApplicationFocus(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    ForEachComponent([focused](Component& c) { SafeCall(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); });
}

void Engine::NotifyApplicationQuit() {
    ForEachComponent([](Component& c) { SafeCall(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

void Engine::SetApplicationPaused(bool paused) {
    ForEachComponent([paused](Component& c) { SafeCall(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

} // namespace fp
