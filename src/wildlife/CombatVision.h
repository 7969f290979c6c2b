// Frostpath: the three answers an animal's goal choice reads (whom to fear, whom to hunt, who hurt
// it), worked out on a fixed interval from its two lists, its ears and eyes and its damage sense,
// each remembered a while after the animal stops perceiving it.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "wildlife/ICombatActor.h"

namespace fp {

class AIVision;
class DamageSenseTargetSupplier;

namespace AI {

class SensesTargetSupplier;

struct CachedTargetData {
    Handle<CombatActor> Target; // reads as gone once the target is destroyed
    float TimeSinceTargetIsUnseen = 0;
};

class CombatVision : public Component, public ICombatTargetSupplier, public IPausable, public IEventable {
    FP_TYPE(CombatVision, Component)
public:
    CombatActor* GetDangerousTarget() const override { return _dangerousTarget.Get(); }
    CombatActor* GetVictimTarget() const override { return _victimTarget.Get(); }
    CombatActor* GetAttackerActor() const override { return _attackerTarget.Get(); }
    void Pause() override { _isActive = false; }
    void Resume() override { _isActive = true; }
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    // One evaluation, whatever the interval says.
    void Evaluate();

    void Awake() override;
    void Update() override;
    static void Describe(TypeBuilder<CombatVision>& t);

private:
    void UpdateTarget(const SensesTargetSupplier* supplier, Handle<Transform>& lastDetected, Handle<CombatActor>& answer);
    void Remember(Handle<CombatActor>& answer, CachedTargetData& record, float memory, float now);
    float Threat(const CombatActor* a) const;

    Handle<CombatActor> combatActor;
    Handle<SensesTargetSupplier> _dangerousTargetSupplier, _victimTargetSupplier;
    Handle<DamageSenseTargetSupplier> _damageSenseTargetSupplier;
    Handle<AIVision> _aiVision;
    float _updateTime = 0.5f;
    float _timeToRememberDangerousTarget = 5, _timeToRememberVictimTarget = 1, _timeToRememberAttackerActor = 5;

    Handle<CombatActor> _dangerousTarget, _victimTarget, _attackerTarget;
    Handle<Transform> _lastDanger, _lastVictim;
    float _timeSinceLastValidUpdate = 0;
    bool _isActive = true;
    CachedTargetData _dangerousRecord, _victimRecord, _attackerRecord;
    EventConnections _wiring;
};

} // namespace AI
} // namespace fp
