/*
 * Turns two in-game facts, a torch in the player's hand and a burning bonfire, into distances that
 * hold animals off. The torch barrier only keeps a number, switched by inventory events and read
 * through GetRadius. The bonfire barrier listens to its fire's health and, when the fire lights or
 * goes out, runs a routine that resizes the navigation obstacle over several frames. Both drop
 * their old event connections before wiring again, so repeated setup does not double a handler.
 */
#include "wildlife/MovementBarrier.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "wildlife/PlayerHands.h"
#include "world/BonfireHealth.h"

namespace fp {

FP_REGISTER(AI::MovementBarrierType);
FP_REGISTER(AI::TorchMovementBarrier);
FP_REGISTER(AI::BonfireMovementBarrier);

namespace AI {

namespace {
// From the obstacle's radius now to `target`, linearly over `seconds` of game time.
Routine ChangeObstacleRadius(Handle<NavMeshObstacle> obstacle, float target, float seconds) {
    if (!obstacle) co_return;
    // Starting from the present radius lets a change that interrupts another carry on without a
    // jump. From 0.5 to 4 over 3 seconds, the radius is 2.25 after 1.5 seconds. With zero seconds
    // the loop, and its division, is skipped.
    const float from = obstacle->Radius();
    for (float elapsed = 0; elapsed < seconds; elapsed += Time::deltaTime()) {
        // The obstacle may be destroyed while the routine waits for a frame, so the handle is
        // tested again on each pass.
        if (!obstacle) co_return;
        obstacle->SetRadius(from + (target - from) * (elapsed / seconds));
        co_await NextFrame{};
    }
    // The loop ends before the full fraction is written, so this sets the exact target.
    if (obstacle) obstacle->SetRadius(target);
}

bool HoldsTorch() {
    Item* held = ItemInPlayersHand();
    // Both checks must pass before GetTool is used on the item.
    if (!held || held->ItemType != ItemFilterType::Instrument || !held->Is<Tool>()) return false;
    return held->GetTool()->ToolType == Tool::ToolTypes::Torch;
}
} // namespace

void TorchMovementBarrier::Describe(TypeBuilder<TorchMovementBarrier>& t) {
    // The described _radius does not outlast SetEvents, which overwrites it.
    t.Field("_activeRadius", &TorchMovementBarrier::_activeRadius)
        .Field("_inactiveRadius", &TorchMovementBarrier::_inactiveRadius)
        .Field("_movementBarrierType", &TorchMovementBarrier::_movementBarrierType)
        .Field("_radius", &TorchMovementBarrier::_radius);
}

void TorchMovementBarrier::SetEvents() {
    _wiring.Reset();
    _radius = _inactiveRadius;
    _wiring.Add(InventoryManager::OnGettingTool, [this](Tool::ToolTypes kind) { _radius = kind == Tool::ToolTypes::Torch ? _activeRadius : _inactiveRadius; });
    _wiring.Add(InventoryManager::OnGettingWeapon, [this](Weapon*) { _radius = _inactiveRadius; });
    _wiring.Add(InventoryManager::OnClearActiveSlot, [this] { _radius = _inactiveRadius; });
    // The events report only later changes, so a torch already in hand has to be looked up here.
    if (HoldsTorch()) _radius = _activeRadius;
}

void BonfireMovementBarrier::Describe(TypeBuilder<BonfireMovementBarrier>& t) {
    t.Field("_activeRadius", &BonfireMovementBarrier::_activeRadius)
        .Field("_inactiveRadius", &BonfireMovementBarrier::_inactiveRadius)
        .Field("_navigationObstacle", &BonfireMovementBarrier::_navigationObstacle)
        .Field("_movementBarrierType", &BonfireMovementBarrier::_movementBarrierType)
        .Field("_initializeRadius", &BonfireMovementBarrier::_initializeRadius);
}

// A fire placed in the scene, or built, sets its barrier up itself when no bonfire did.
void BonfireMovementBarrier::Start() {
    // The obstacle must be found before Init, which may start the resizing routine at once with
    // this handle.
    if (!_navigationObstacle) _navigationObstacle = GetComponent<NavMeshObstacle>();
    if (!_bonfireHealth) Init(GetGameObject().GetComponentInChildren<BonfireHealth>(true));
}

void BonfireMovementBarrier::Init(BonfireHealth* health) {
    _wiring.Reset();
    _bonfireHealth = health;
    // Without a health object the barrier stays unwired and the obstacle keeps its radius.
    if (!health) return;
    _wiring.Add(health->OnChangeHealth, this, &BonfireMovementBarrier::OnChangeHealth);
    OnChangeHealth(); // a fire that already burns holds animals off from the start
}

float BonfireMovementBarrier::GetRadius() const { return _navigationObstacle ? _navigationObstacle->Radius() : 0; }

void BonfireMovementBarrier::OnChangeHealth() {
    const BonfireHealth* health = _bonfireHealth.Get();
    if (!health) return;
    const bool burning = health->CurrentHealth > 0;
    if (burning == _initializeRadius) return; // only lighting up or going out moves the radius
    _initializeRadius = burning;
    // Two routines running together would both write the radius, so the earlier one stops first.
    StopRoutine(_radiusRoutine);
    _radiusRoutine = StartRoutine(ChangeObstacleRadius(_navigationObstacle, burning ? _activeRadius : _inactiveRadius, TimeToGrowRadius));
}

} // namespace AI
} // namespace fp
