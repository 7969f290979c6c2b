// Frostpath: one list of fighters an animal may notice (its prey, or its dangers): those of the
// registry whose threat compares with its own as the designer chose, in identity order, rebuilt
// whenever the registry changes.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "wildlife/CombatActorData.h"

#include <vector>

namespace fp {

class CombatActor;
class GameObject;

class IVisionTargetSupplier {
public:
    virtual ~IVisionTargetSupplier() = default;
    // The objects a sense may detect, in the order it tries them, into out (cleared first): the
    // senses ask every frame and keep one list.
    virtual void GetTargets(std::vector<GameObject*>& out) const = 0;
};

namespace AI {

class SensesTargetSupplier : public Component, public IVisionTargetSupplier, public IEventable {
    FP_TYPE(SensesTargetSupplier, Component)
public:
    void GetTargets(std::vector<GameObject*>& out) const override;
    void OnCombatListChange();
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    static void Describe(TypeBuilder<SensesTargetSupplier>& t);

private:
    Handle<CombatActor> _parentActor;
    Comparator _threatComparator = Comparator::Less;
    bool _exceptThisActor = true;
    bool _reverseTargets = false;
    std::vector<Handle<CombatActor>> _targets;
    EventConnections _wiring;
};

} // namespace AI
} // namespace fp
