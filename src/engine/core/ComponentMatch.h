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
// it starts: with thousands of components a cast each, that walk was a frame's spike.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <type_traits>
#include <vector>

namespace fp::match {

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

// Every component of type T in the loaded scenes and the persistent root, in hierarchy order;
// active and enabled ones only unless told otherwise (as Engine::FindAll).
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Current().ForEachComponent([&](Component& c) {
        if (T* t = As<T>(c)) out.push_back(t);
    }, includeInactive);
    return out;
}

template <class T>
T* FindFirst(bool includeInactive = false) {
    T* found = nullptr;
    Engine::Current().ForEachComponent([&](Component& c) {
        if (!found) found = As<T>(c);
    }, includeInactive);
    return found;
}

} // namespace fp::match
