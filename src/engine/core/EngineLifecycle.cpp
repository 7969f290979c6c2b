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
    raw->_objectSlot = static_cast<uint32_t>(_objects.size());
    _objects.push_back(std::move(g));
    raw->_transform->_awoken = true;
    raw->_transform->_started = true;
    if (parent) raw->_transform->AttachTo(parent, -1);
    else raw->_transform->JoinRoots(*_activeScene);
    if (!Loading()) RefreshActive(*raw);
    return raw;
}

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

void Engine::QueueDestroy(GameObject& object) { _destroyQueue.push_back({&object, nullptr}); }

void Engine::QueueDestroy(Component& component) { _destroyQueue.push_back({nullptr, &component}); }

void Engine::DisableComponent(Component& c) {
    if (c._onEnableCalled) {
        c._onEnableCalled = false;
        SafeCall(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    StopRoutines(c);
    CancelInvokes(c, std::nullopt);
}

void Engine::DestroyComponentNow(Component& c) {
    // One added to an object after the object was destroyed was never marked: it is here.
    const bool unmarked = c.Alive();
    if (unmarked) {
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
    // Every torn-down component reads as dead: the delayed calls' and routines' clean-up goes by that.
    if (unmarked) c.MarkDead();
    // Transforms start with their object and never join a phase list.
    if (!c._started) _unstartedComponentsGone = true;
    else if (&c != c._gameObject->_transform) _startedComponentsGone = true;
}

void Engine::DestroyObjectNow(GameObject& g, std::vector<GameObject*>& dead) {
    g._tornDown = true;
    // Depth-first: children's components go first so a parent's OnDestroy still finds its own.
    // The list is copied: an OnDestroy may reparent or destroy what it holds.
    const auto children = g._transform->Children();
    for (Transform* child : children)
        if (!child->GetGameObject()._tornDown) DestroyObjectNow(child->GetGameObject(), dead);
    // By index: an OnDestroy may add components to its dying object.
    for (size_t i = 0; i < g._components.size(); ++i)
        if (Component* c = g._components[i].get(); !c->_destroyQueued) DestroyComponentNow(*c);
    g._destroyQueued = true;
    dead.push_back(&g);
}

namespace {

// A large unload's objects no longer fit in the cache, and each teardown pass reads them one
// after another: every miss waited for memory on its own, so the pass's cost per object grew
// with the scene. Each pass asks for the objects a few places ahead (their heads first, what
// the heads point to one step later, once the heads are in), so the waits overlap. How far
// ahead: about a memory wait's worth of the pass's own steps.
constexpr size_t kAhead = 6;         // a step calls components (OnDisable, OnDestroy, destructors)
constexpr size_t kInvokesAhead = 16; // a step only reads a flag

void FetchLines(const void* p, size_t bytes) {
    const char* c = static_cast<const char*>(p);
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at, 1);
}

// The head of an object being torn down; FetchReferenced once it has arrived.
void FetchObject(const GameObject& g) { FetchLines(&g, sizeof(GameObject)); }

// The part of a transform the teardown reads (its hierarchy and places in lists).
constexpr size_t kTransformHead = 128;

void FetchReferenced(const GameObject& g) {
    __builtin_prefetch(g.Components().data(), 1);
    __builtin_prefetch(g.TokenIfMade(), 1);
    const Transform& t = g.GetTransform();
    FetchLines(&t, kTransformHead);
    __builtin_prefetch(t.TokenIfMade(), 1);
}

} // namespace

void Engine::DetachFromSurvivors(const std::vector<Leaving>& leaving) {
    // Each leaving object leaves a hole where it was seen last, and a list loses its holes in one
    // pass afterwards: a scene unload costs one walk of the roots however many go, and reads
    // none of the leaving objects again.
    std::vector<Transform*> parents;
    std::vector<Scene*> scenes;
    bool leftParent = false;
    // False when the object is not in that list (an OnDestroy moved it).
    const auto leave = [&](const Leaving& l, Transform* parent, Scene* scene, size_t hint) {
        if (parent) {
            auto& children = parent->_children;
            const size_t at = engine_detail::SiblingPosition(children, l.transform, static_cast<uint32_t>(hint));
            if (at == children.size()) return false;
            if (parent->GetGameObject()._destroyQueued) return true; // the list goes with its parent
            children[at] = nullptr;
            if (parents.empty() || parents.back() != parent) parents.push_back(parent);
            leftParent = true;
            return true;
        }
        if (!scene) return true;
        const size_t at = engine_detail::SiblingPosition(scene->_roots, l.object, static_cast<uint32_t>(hint));
        if (at == scene->_roots.size()) return false;
        scene->_roots[at] = nullptr;
        if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
        return true;
    };
    for (const Leaving& l : leaving) {
        if (leave(l, l.parent, l.scene, l.at)) continue;
        const Transform& t = *l.transform;
        leave(l, t._parent, t._parent ? nullptr : l.object->_scene, t._siblingHint);
    }
    // Those that stay keep their order; the ones that moved learn their new place.
    const auto closeHoles = [](auto& list, auto hintOf) {
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            auto* item = list[i];
            if (!item) continue;
            if (kept != i) {
                list[kept] = item;
                hintOf(item) = static_cast<uint32_t>(kept);
            }
            ++kept;
        }
        list.resize(kept);
    };
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* p : parents) closeHoles(p->_children, [](Transform* t) -> uint32_t& { return t->_siblingHint; });
    std::sort(scenes.begin(), scenes.end());
    scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
    for (Scene* s : scenes) closeHoles(s->_roots, [](GameObject* g) -> uint32_t& { return g->_transform->_siblingHint; });
    // A parent lost a child: the hierarchy changed for whoever mirrors it.
    if (leftParent) ++Transform::s_lastStamp;
}

void Engine::FreeObjects(std::vector<GameObject*>& dead) {
    for (size_t i = 0; i < dead.size(); ++i) {
        if (i + 2 * kAhead < dead.size()) FetchObject(*dead[i + 2 * kAhead]);
        if (i + kAhead < dead.size()) FetchReferenced(*dead[i + kAhead]);
        GameObject* g = dead[i];
        // Taken out before it goes: a destructor may create objects, which grows the list.
        std::unique_ptr<GameObject> owned = std::move(_objects[g->_objectSlot]);
        ++_objectHoles;
    }
    if (_objectHoles <= _objects.size() / 2) return;
    size_t kept = 0;
    for (size_t i = 0; i < _objects.size(); ++i) {
        if (!_objects[i]) continue;
        if (kept != i) {
            _objects[kept] = std::move(_objects[i]);
            _objects[kept]->_objectSlot = static_cast<uint32_t>(kept);
        }
        ++kept;
    }
    _objects.resize(kept);
    _objectHoles = 0;
}

void Engine::FinishDestruction() {
    if (_destroyQueue.empty()) return;
    // The working lists are made afresh on purpose: freeing them after a large unload makes the
    // allocator merge the destroyed objects' small blocks, so the objects made next sit side by
    // side in memory again. Kept lists left those blocks scattered, and walking the next scene's
    // objects cost twice as much.
    std::vector<GameObject*> dead;   // every object going, each after its descendants
    std::vector<Leaving> leaving;    // the ones asked for: their parents may stay
    std::vector<GameObject*> owners; // of components destroyed on their own
    // Grown once, not by doubling: each doubling would copy the whole list again.
    dead.reserve(_destroyQueue.size());
    leaving.reserve(_destroyQueue.size());
    // OnDestroy may destroy more; keep going until the queue is empty.
    std::vector<DestroyRequest> queue;
    while (!_destroyQueue.empty()) {
        queue.swap(_destroyQueue);
        _destroyQueue.clear();
        for (size_t i = 0; i < queue.size(); ++i) {
            if (i + 2 * kAhead < queue.size() && queue[i + 2 * kAhead].object) FetchObject(*queue[i + 2 * kAhead].object);
            if (i + kAhead < queue.size() && queue[i + kAhead].object) FetchReferenced(*queue[i + kAhead].object);
            const DestroyRequest& r = queue[i];
            if (GameObject* g = r.object) {
                if (g->_tornDown) continue; // with an ancestor asked before it
                DestroyObjectNow(*g, dead);
                // Where it sits is read now, while the object is fresh in the cache.
                Transform* t = g->_transform;
                leaving.push_back({g, t, t->_parent, t->_parent ? nullptr : g->_scene, t->_siblingHint});
            } else {
                Component* c = r.component;
                if (!c->_destroyQueued) DestroyComponentNow(*c);
                owners.push_back(c->_gameObject);
            }
        }
    }
    // The queue keeps its storage for the next frame's destruction.
    queue.clear();
    if (queue.capacity() > _destroyQueue.capacity()) _destroyQueue.swap(queue);

    // Drop every reference the engine holds before freeing memory. The phase lists and the
    // start queue are walked only when a torn-down component can be in them; delayed calls and
    // routines go by their owner's life token, so no torn-down component is read again.
    if (_startedComponentsGone)
        for (PhaseList* list : {&_updates, &_fixedUpdates, &_lateUpdates})
            std::erase_if(list->members, [](Component* c) { return c->_destroyQueued; });
    if (_unstartedComponentsGone) std::erase_if(_pendingStart, [](Component* c) { return c->_destroyQueued; });
    _startedComponentsGone = _unstartedComponentsGone = false;
    {
        // Delayed calls whose owner is gone; the rest keep their order. An entry is fetched
        // ahead, then its owner's token and its function once the entry is in.
        size_t kept = 0;
        for (size_t i = 0; i < _invokes.size(); ++i) {
            if (i + 2 * kInvokesAhead < _invokes.size()) FetchLines(_invokes[i + 2 * kInvokesAhead].get(), sizeof(InvokeEntry));
            if (i + kInvokesAhead < _invokes.size()) {
                __builtin_prefetch(_invokes[i + kInvokesAhead]->life.get(), 0);
                __builtin_prefetch(_invokes[i + kInvokesAhead]->call.get(), 1);
            }
            if (!_invokes[i]->life->alive) {
                _invokes[i].reset();
                continue;
            }
            if (kept != i) _invokes[kept] = std::move(_invokes[i]);
            ++kept;
        }
        _invokes.resize(kept);
    }
    std::erase_if(_routines, [](auto& e) { return !e->life->alive && !e->running; });
    // Only the objects that lost a component are walked, not every object of the game.
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (GameObject* g : owners)
        if (!g->_destroyQueued) std::erase_if(g->_components, [](auto& c) { return c->_destroyQueued; });
    DetachFromSurvivors(leaving);
    FreeObjects(dead);
}

} // namespace fp
