#include "engine/core/Engine.h"

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunScope.h"

// The engine's work is spread by concern: EngineSceneBuilding.cpp (objects and scenes from JSON
// and templates), EngineScheduling.cpp (the frame's phases, fixed steps, delayed calls and
// routines) and EngineLifecycle.cpp (creation, waking, starting and deferred destruction).
// Here: the engine itself, its systems' owner, and walks over what is live.

namespace fp {

namespace engine_detail {
Engine* g_current = nullptr;
} // namespace engine_detail

using engine_detail::g_current;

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
        if (!o) continue; // the hole of an object freed earlier
        o->MarkDead();
        for (auto& c : o->_components) c->MarkDead();
    }
    _objects.clear();
    for (PhaseList* list : {&_updates, &_fixedUpdates, &_lateUpdates}) list->members.clear();
    _systems.clear();
    if (g_current == this) g_current = nullptr;
    RunScope::End();
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine exists");
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::ReportFailure(Component& c, const char* what, const std::exception& e) {
    Log::Error("{} of {} on '{}' failed: {}", what, c.Type().name, c._gameObject ? c._gameObject->Path() : "?", e.what());
}

// --- Queries ------------------------------------------------------------------------------

std::vector<Scene*> Engine::LoadedScenes() const { return {_activeScene.get()}; }

// Depth-first by an explicit stack: each object's children are taken as they are when it is
// visited, so the callback may change the tree. The stacks are kept (one per nesting level, as
// a callback may walk again), so a walk allocates nothing once they have grown.
void Engine::ForEachObjectIn(const std::vector<GameObject*>& roots, const std::function<void(GameObject&)>& fn) const {
    if (_walkDepth == _walkStacks.size()) _walkStacks.push_back(std::make_unique<std::vector<GameObject*>>());
    std::vector<GameObject*>& stack = *_walkStacks[_walkDepth++];
    stack.assign(roots.rbegin(), roots.rend());
    try {
        while (!stack.empty()) {
            GameObject& g = *stack.back();
            stack.pop_back();
            if (!g.Alive()) continue;
            fn(g);
            const auto& children = g.GetTransform().Children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
        }
    } catch (...) {
        stack.clear();
        --_walkDepth;
        throw;
    }
    --_walkDepth;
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
