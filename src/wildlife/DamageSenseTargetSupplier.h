// Frostpath: the sense of being attacked. It watches the hit zones under its parent and remembers
// the last attacker, or a hunter that announced itself; with its memory on (the player's) it
// forgets after a wait. The player's sense also tells the music and the hub that the player is
// hunted (OnSetAttacker) and no longer (OnClearAttacker).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class AnimalConfig;
struct HitData;

class DamageSenseTargetSupplier : public Component, public IEventable {
    FP_TYPE(DamageSenseTargetSupplier, Component)
public:
    static constexpr const char* ResetTargetInvoke = "ResetTarget";
    static inline Event<AnimalConfig*> OnSetAttacker;
    static inline Event<> OnClearAttacker;

    // An animal's sense watches its zones here; the player's is wired by the player hub instead.
    void SetEvents() override;
    void ClearEvents() override;
    void SetEventsByPlayer();
    void ClearEventsByPlayer();

    bool IsAttacked() const { return static_cast<bool>(_attacker); }
    GameObject* Attacker() const { return _attacker.Get(); }
    float LastAttackTime() const { return _lastAttackTime; }
    void OnHit(const HitData& hit);
    // A hunter chose this one as its victim: remembered as the attacker, its hit time unchanged.
    void SetAttacker(GameObject* attacker);
    // Off, the attacker stays until replaced (an animal's sight does its own forgetting).
    void SetMemoryActive(bool state);
    int ListenedParts() const { return _hitWiring.Count(); }

    static void Describe(TypeBuilder<DamageSenseTargetSupplier>& t);

private:
    void Watch();
    void StartForgetting();

    bool _isPlayerSense = false;
    float _timeToResetTarget = 5.0f;
    Handle<GameObject> _hittableParent;
    Handle<GameObject> _attacker;
    bool _isMemoryActive = true;
    float _lastAttackTime = 0;
    EventConnections _hitWiring; // one per watched hit zone
};

} // namespace fp
