// Frostpath: the breakables that keep their look: a tree that never falls, and a breakable that
// can throw out blood spheres (bound to an event by scene data). DestroyableObject only marks
// scene objects.
#pragma once

#include "world/BreakableObject.h"

#include <string>

namespace fp {

class StaticTree : public BreakableObject {
    FP_TYPE(StaticTree, BreakableObject)
public:
    static void Describe(TypeBuilder<StaticTree>&) {}

protected:
    void Loss() override {}
    void OnLoadDestroyed() override {}
};

class CommonBreakableObject : public BreakableObject {
    FP_TYPE(CommonBreakableObject, BreakableObject)
public:
    std::string _bloodSphere; // template of a small physics object
    int _count = 0;

    void OnDeath();

    static void Describe(TypeBuilder<CommonBreakableObject>& t);

protected:
    void Loss() override {}
    void OnLoadDestroyed() override;
};

class DestroyableObject : public Component {
    FP_TYPE(DestroyableObject, Component)
public:
    static void Describe(TypeBuilder<DestroyableObject>&) {}
};

} // namespace fp
