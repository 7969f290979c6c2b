// Frostpath: the player's trigger sensor: which warm zone it stands in and whether a workbench
// is near. The player's temperature and the craft panel read it.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class BonfireWarmZone;
class Collider;

class CollisionHandler : public SingletonBehaviour<CollisionHandler> {
    FP_TYPE(CollisionHandler, Component)
public:
    static constexpr float StatusPeriod = 1.0f;

    bool Bonfire() const { return _nearBonfire; }
    BonfireWarmZone* BonfireZone() const { return _activeBonfireZone.Get(); }
    bool Workbench() const { return _nearWorkbench; }

    // Every collider entering or leaving the player's trigger, before the sensor's own handling.
    Event<Collider&> OnCollisionEnter;
    Event<Collider&> OnCollisionExit;
    // The 1 s status run: the current warm zone went out, or burns.
    Event<> OnLosingBonfire;
    Event<> OnReviveBonfire;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<CollisionHandler>& t);

private:
    void CheckBonfireStatus();
    // Puts the player back at the scene's start point through its touch controls.
    void ReturnToStartPoint();

    Handle<BonfireWarmZone> _activeBonfireZone;
    bool _nearBonfire = false;
    bool _nearWorkbench = false;
};

} // namespace fp
