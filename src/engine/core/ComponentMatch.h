// Frostpath engine: component look-ups for the engine's per-frame passes.
//
// They test a component's type by the type registry's chain of bases, a few pointer compares,
// where GameObject::GetComponent uses dynamic_cast, which compares type names: the interface's
// layout asks this of every component of every open panel each frame, the physics of every
// object above a collider for each trigger call, and those casts were most of their cost. T
// must declare its own FP_TYPE. Unlike GetComponent they do not pass over components
// queued for destruction; the passes never meet one, as those leave their objects in the same
// end-of-frame step that queues them. FindAll and FindFirst walk the loaded scenes as
// Engine::FindAll does, for game code that looks a component type up across the scene while
// it starts: with thousands of components a cast each, that walk was a frame's spike. They
// also take interfaces (ITutoriable, IEventable, ...), which have no registry entry of their
// own: those are asked of each component class once by a cast.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PointerMap.h"

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace fp::match {

// T declares its own FP_TYPE, so the registry's chain of bases can tell its components.
template <class T>
concept Registered = requires { &T::Type; } && std::is_same_v<decltype(&T::Type), const TypeInfo& (T::*)() const>;

template <class T>
T* As(Component& c) {
    static_assert(std::is_same_v<decltype(&T::Type), const TypeInfo& (T::*)() const>, "T must declare its own FP_TYPE");
    const TypeInfo& wanted = T::StaticType();
    if constexpr (std::is_final_v<T>) {
        return &c.Type() == &wanted ? static_cast<T*>(&c) : nullptr;
    } else {
        for (const TypeInfo* t = &c.Type(); t; t = t->base)
            if (t == &wanted) return static_cast<T*>(&c);
        return nullptr;
    }
}

// The component as an I, for a type the registry cannot tell (an interface, a class without its
// own FP_TYPE). Whether a class is an I never changes, so the answer is kept by the class's
// type_info (not its FP_TYPE, which a class that declares none shares with its base) and only
// components of classes that are one are cast. Main thread only, as every scene walk.
template <class T>
T* AsUnregistered(Component& c) {
    static PointerMap isOne; // 1: the class is a T, 0: it is not
    const void* cls = &typeid(c);
    if (const uint32_t* known = isOne.Find(cls)) return *known ? dynamic_cast<T*>(&c) : nullptr;
    T* t = dynamic_cast<T*>(&c);
    isOne.TryEmplace(cls, t != nullptr);
    return t;
}

// Tells the Ts among many components; a registered T's entry is looked up once, not once each.
template <class T>
class Matcher {
public:
    T* operator()(Component& c) const {
        if constexpr (!Registered<T>) {
            return AsUnregistered<T>(c);
        } else if constexpr (std::is_final_v<T>) {
            return &c.Type() == _wanted ? static_cast<T*>(&c) : nullptr;
        } else {
            for (const TypeInfo* t = &c.Type(); t; t = t->base)
                if (t == _wanted) return static_cast<T*>(&c);
            return nullptr;
        }
    }

private:
    const TypeInfo* _wanted = Wanted();
    static const TypeInfo* Wanted() {
        if constexpr (Registered<T>) return &T::StaticType();
        else return nullptr;
    }
};

// The first component of type T on the object.
template <class T>
T* Find(const GameObject& g) {
    for (const auto& c : g.Components())
        if (T* t = As<T>(*c)) return t;
    return nullptr;
}

// The first component of type T on the object or an ancestor.
template <class T>
T* FindInParent(const GameObject& g) {
    for (const Transform* t = &g.GetTransform(); t; t = t->Parent())
        if (T* found = Find<T>(t->GetGameObject())) return found;
    return nullptr;
}

// Calls visit with each component Engine::ForEachComponent reaches, in the same order, until
// visit answers true. A plain function and its context, not a std::function per object and
// component: the walk itself was most of a look-up's cost once the casts were gone. Unlike
// the engine's walk it reads each object's lists in place, so visit must not change the tree;
// the engine's walk stays for the application calls (focus, pause, quit), which may.
void WalkComponents(bool includeInactive, bool (*visit)(Component&, void*), void* context);

// Every component of type T (a registered type or an interface) in the loaded scenes and the
// persistent root, in hierarchy order; active and enabled ones only unless told otherwise (as
// Engine::FindAll).
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
    struct Search {
        Matcher<T> match;
        std::vector<T*> found;
    } search;
    WalkComponents(includeInactive, [](Component& c, void* context) {
        auto& s = *static_cast<Search*>(context);
        if (T* t = s.match(c)) s.found.push_back(t);
        return false;
    }, &search);
    return std::move(search.found);
}

// The first of them; the walk stops there.
template <class T>
T* FindFirst(bool includeInactive = false) {
    struct Search {
        Matcher<T> match;
        T* found = nullptr;
    } search;
    WalkComponents(includeInactive, [](Component& c, void* context) {
        auto& s = *static_cast<Search*>(context);
        return (s.found = s.match(c)) != nullptr;
    }, &search);
    return search.found;
}

// Calls fn with each of them, in the same order, without making the list. fn must not add,
// remove or move objects: the walk reads the tree as it goes.
template <class T, class F>
void ForEach(F&& fn, bool includeInactive = false) {
    struct Visit {
        Matcher<T> match;
        F& fn;
    } visit{{}, fn};
    WalkComponents(includeInactive, [](Component& c, void* context) {
        auto& v = *static_cast<Visit*>(context);
        if (T* t = v.match(c)) v.fn(*t);
        return false;
    }, &visit);
}

} // namespace fp::match
