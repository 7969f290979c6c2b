/*
 * Tracks what the player's trigger touches and corrects the bonfire flag as a fire dies or
 * revives. Entering a warm zone stores a handle to it; a timed check, started by Start and
 * re-armed by each run, then asks that zone whether it still burns and raises the matching event.
 * The workbench flag depends on enter and exit alone.
 */
#include "player/CollisionHandler.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "foundation/SaveSystem.h"
#include "items/Workbench.h"
#include "player/MobileController.h"
#include "player/PlayerManager.h"
#include "world/BonfireWarmZone.h"
#include "world/OutOfLevelDefender.h"

namespace fp {

FP_REGISTER(CollisionHandler);
// One per scene: the slot is emptied on scene exit, or the next scene's player would meet a
// stale registration and destroy itself.
static const SaveSystem::SceneInstance collisionSlot{"CollisionHandler", &CollisionHandler::ClearInstance};

void CollisionHandler::Describe(TypeBuilder<CollisionHandler>& t) {
    t.Field("_activeBonfireZone", &CollisionHandler::_activeBonfireZone).Field("_nearBonfire", &CollisionHandler::_nearBonfire)
        .Field("_nearWorkbench", &CollisionHandler::_nearWorkbench);
    // CheckBonfireStatus schedules itself through Invoke by this same string, so the two must stay
    // equal.
    t.Method("CheckBonfireStatus", &CollisionHandler::CheckBonfireStatus);
}

void CollisionHandler::Start() { CheckBonfireStatus(); }

void CollisionHandler::CheckBonfireStatus() {
    // With no current zone a run raises nothing. With one, the event repeats on each run, not just
    // when the fire changes state.
    if (BonfireWarmZone* zone = _activeBonfireZone.Get()) {
        if (zone->IsAlive()) {
            _nearBonfire = true;
            OnReviveBonfire.Raise();
        } else {
            _nearBonfire = false;
            OnLosingBonfire.Raise();
        }
    }
    // Re-armed outside the zone test; inside it, the chain would end on the first run without a
    // zone.
    Invoke("CheckBonfireStatus", StatusPeriod);
}

void CollisionHandler::OnTriggerEnter(Collider& other) {
    OnCollisionEnter.Raise(other);
    GameObject& g = other.GetGameObject();
    if (auto* zone = g.GetComponent<BonfireWarmZone>()) {
        _activeBonfireZone = Handle<BonfireWarmZone>(zone);
        // Set even if the fire is out; the next status run corrects it within StatusPeriod.
        _nearBonfire = true;
    }
    if (g.GetComponent<class Workbench>()) _nearWorkbench = true;
    if (g.GetComponent<OutOfLevelDefender>()) ReturnToStartPoint();
}

void CollisionHandler::ReturnToStartPoint() {
    PlayerManager* player = PlayerManager::Instance();
    MobileController* controls = player ? player->MobileFpsController() : nullptr;
    if (!controls) controls = match::FindFirst<MobileController>(true);
    if (controls) controls->ReturnToStartPoint();
    else Log::Warning("CollisionHandler: the player left the level and no touch controls can return it");
}

void CollisionHandler::OnTriggerExit(Collider& other) {
    OnCollisionExit.Raise(other);
    GameObject& g = other.GetGameObject();
    // One current zone only: leaving any warm zone clears it, even while inside another.
    if (g.GetComponent<BonfireWarmZone>()) {
        _activeBonfireZone.Reset();
        _nearBonfire = false;
    }
    if (g.GetComponent<class Workbench>()) _nearWorkbench = false;
}

} // namespace fp
