// The life of objects and components: creation, Awake and OnEnable on activation, Start before
// the first update, OnDisable, and destruction deferred to the end of the frame.
#include "engine/core/Engine.h"

#include "engine/core/EngineInternal.h"

#include <algorithm>

namespace fp {

// --- Starting ------------------------------------------------------------------------------

void Engine::RunStarts() {
    if (_pendingStart.empty()) return;
    // The list is taken whole (a Start may queue more for the next pass); the spare storage
    // goes back and forth, so starting pooled objects allocates nothing.
    std::vector<Component*> pending;
    pending.swap(_startScratch);
    pending.swap(_pendingStart);
    struct GiveBack {
        std::vector<Component*>& pending;
        std::vector<Component*>& spare;
        ~GiveBack() { pending.clear(); if (spare.capacity() < pending.capacity()) spare.swap(pending); }
    } giveBack{pending, _startScratch};
    const auto byCreation = [](const Component* a, const Component* b) { return a->InstanceId() < b->InstanceId(); };
    for (Component* c : pending) {
        // A component disabled before its first frame is queued again by its next OnEnable.
        if (!c->Alive() || c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        // A component takes part in the per-frame phases from its Start on, not from its
        // attachment: closed panels and pooled objects hold thousands of components that never
        // start, and walking them cost a cache miss each every frame. Instance ids grow with
        // creation, so inserting by them keeps each phase in creation order.
        for (PhaseList* list : {&_updates, &_fixedUpdates, &_lateUpdates})
            list->members.insert(std::upper_bound(list->members.begin(), list->members.end(), c, byCreation), c);
        SafeCall(*c, "Start", [c] { c->Start(); });
    }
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

void Engine::OnComponentAttached(Component& c) { _components.push_back(&c); }

void Engine::RefreshActive(GameObject& g) {
    const Transform* parent = g._transform->Parent();
    const bool parentActive = parent ? parent->GetGameObject()._activeInHierarchy : true;
    Wake(g, parentActive);
}

void Engine::Wake(GameObject& g, bool parentActive) {
    if (!g.Alive()) return;
    const bool active = parentActive && g._activeSelf;
    g._activeInHierarchy = active;
    for (size_t i = 0; i < g._components.size(); ++i) {
        Component* c = g._components[i].get();
        if (!c->Alive()) continue;
        if (active) {
            if (!c->_awoken) {
                c->_awoken = true;
                SafeCall(*c, "Awake", [c] { c->Awake(); });
                if (!g.Alive() || !g._activeInHierarchy) return; // Awake destroyed or hid its object
            }
            if (c->Alive() && c->_enabled && !c->_onEnableCalled) {
                c->_onEnableCalled = true;
                SafeCall(*c, "OnEnable", [c] { c->OnEnable(); });
                if (!c->_started) QueueStart(*c);
                if (!g.Alive() || !g._activeInHierarchy) return;
            }
        } else {
            if (c->_onEnableCalled) {
                c->_onEnableCalled = false;
                SafeCall(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            StopRoutines(*c);
        }
    }
    const auto children = g._transform->Children();
    for (Transform* child : children)
        if (child->Parent() == g._transform) Wake(child->GetGameObject(), g._activeInHierarchy);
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
    if (c.Alive()) {
        DisableComponent(c);
    } else if (c._onEnableCalled) {
        // Destroyed components read as dead already, so their delayed calls and routines never
        // run again and leave the lists in one pass below; a scan per component would make a
        // scene unload quadratic.
        c._onEnableCalled = false;
        SafeCall(c, "OnDisable", [&c] { c.OnDisable(); });
    }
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

// Takes destroyed objects out of their parents' child lists and their scenes' roots with one
// pass over each list, however many siblings go at once.
void Engine::DetachAll(const std::vector<GameObject*>& dead) {
    std::vector<Transform*> parents;
    std::vector<Scene*> scenes;
    for (GameObject* g : dead) {
        Transform& t = *g->_transform;
        // Siblings usually go together: skip the repeats here rather than sort thousands away.
        if (t._parent) {
            if (parents.empty() || parents.back() != t._parent) parents.push_back(t._parent);
        } else if (g->_scene && (scenes.empty() || scenes.back() != g->_scene)) {
            scenes.push_back(g->_scene);
        }
    }
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    std::sort(scenes.begin(), scenes.end());
    scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
    for (Transform* p : parents)
        std::erase_if(p->_children, [](Transform* child) { return child->GetGameObject()._destroyQueued; });
    for (Scene* s : scenes) std::erase_if(s->_roots, [](GameObject* root) { return root->_destroyQueued; });
    for (GameObject* g : dead) {
        Transform& t = *g->_transform;
        if (t._parent) {
            t._parent = nullptr;
            t.Touch();
        } else {
            g->_scene = nullptr;
        }
    }
}

void Engine::FinishDestruction() {
    if (_destroyQueue.empty()) return;
    // The working lists are made afresh on purpose: freeing them after a large unload makes the
    // allocator merge the destroyed objects' small blocks, so the objects made next sit side by
    // side in memory again. Kept lists left those blocks scattered, and walking the next scene's
    // objects cost twice as much.
    std::vector<GameObject*> deadObjects;
    std::vector<GameObject*> owners; // of components destroyed on their own
    // OnDestroy may destroy more; keep going until the queue is empty.
    while (!_destroyQueue.empty()) {
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (Object* o : queue) {
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                DestroyObjectNow(*g);
                deadObjects.push_back(g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!c->_destroyQueued) DestroyComponentNow(*c);
                owners.push_back(c->_gameObject);
            }
        }
    }
    DetachAll(deadObjects);

    // Drop every reference the engine holds before freeing memory.
    std::erase_if(_components, [](Component* c) { return c->_destroyQueued; });
    for (PhaseList* list : {&_updates, &_fixedUpdates, &_lateUpdates})
        std::erase_if(list->members, [](Component* c) { return c->_destroyQueued; });
    std::erase_if(_pendingStart, [](Component* c) { return c->_destroyQueued; });
    std::erase_if(_invokes, [](auto& e) { return e->owner->_destroyQueued; });
    std::erase_if(_routines, [](auto& e) { return e->owner->_destroyQueued && !e->running; });
    // Only the objects that lost a component are walked, not every object of the game.
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (GameObject* g : owners)
        if (!g->_destroyQueued) std::erase_if(g->_components, [](auto& c) { return c->_destroyQueued; });
    std::erase_if(_objects, [](auto& o) { return o->_destroyQueued; });
    _componentsRemoved = false;
}

} // namespace fp
