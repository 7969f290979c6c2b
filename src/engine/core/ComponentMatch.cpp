#include "engine/core/ComponentMatch.h"

#include "engine/core/Scene.h"

namespace fp::match {

namespace {

struct Walk {
    bool includeInactive;
    bool (*visit)(Component&, void*);
    void* context;

    // Depth first, an object before its children, as the engine's own walk; a destroyed object
    // is passed over with everything below it. Nothing a look-up calls changes the tree.
    bool Object(const GameObject& g) const {
        if (!g.Alive()) return false;
        if (includeInactive || g.ActiveInHierarchy()) {
            for (const auto& c : g.Components()) {
                if (!c->Alive() || (!includeInactive && !c->Enabled())) continue;
                if (visit(*c, context)) return true;
            }
        }
        for (const Transform* child : g.GetTransform().Children())
            if (Object(child->GetGameObject())) return true;
        return false;
    }

    bool Roots(const Scene& scene) const {
        for (const GameObject* root : scene.RootObjects())
            if (Object(*root)) return true;
        return false;
    }
};

} // namespace

void WalkComponents(bool includeInactive, bool (*visit)(Component&, void*), void* context) {
    Engine& engine = Engine::Current();
    const Walk walk{includeInactive, visit, context};
    if (const Scene* active = engine.ActiveScene(); active && walk.Roots(*active)) return;
    walk.Roots(engine.PersistentScene());
}

} // namespace fp::match
