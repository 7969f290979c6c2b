#include "player/NeedEffect.h"

#include "engine/core/Log.h"
#include "items/InventoryManager.h"
#include "player/MouseLook.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"

namespace fp {

FP_REGISTER(NeedEffectList);
FP_REGISTER(SpeedChanger);
FP_REGISTER(WeightChanger);
FP_REGISTER(ShootChanger);
FP_REGISTER(LookRotationChanger);

namespace {

RigidbodyFirstPersonController* MovementOf(PlayerManager& player) {
    RigidbodyFirstPersonController* controller = player.Controller();
    if (!controller) Log::Warning("Need effect: the player has no movement controller");
    return controller;
}

InventoryManager* InventoryOf(PlayerManager& player) {
    InventoryManager* inventory = player.Inventory();
    if (!inventory) Log::Warning("Need effect: the player has no inventory");
    return inventory;
}

MouseLook* LookOf(PlayerManager& player) {
    RigidbodyFirstPersonController* controller = MovementOf(player);
    MouseLook* look = controller ? controller->Look.get() : nullptr;
    if (controller && !look) Log::Warning("Need effect: the player's look is not set up");
    return look;
}

} // namespace

void SpeedChanger::Apply(PlayerManager& player) {
    if (auto* controller = MovementOf(player)) controller->AddSpeedKoefficient(_speedKoefficient);
}

void SpeedChanger::Revert(PlayerManager& player) {
    if (auto* controller = MovementOf(player)) controller->AddSpeedKoefficient(-_speedKoefficient);
}

void WeightChanger::Apply(PlayerManager& player) {
    if (auto* inventory = InventoryOf(player)) inventory->Weight().ChangeWeightBonus(_weightChangeValue);
}

void WeightChanger::Revert(PlayerManager& player) {
    if (auto* inventory = InventoryOf(player)) inventory->Weight().ChangeWeightBonus(-_weightChangeValue);
}

void LookRotationChanger::Apply(PlayerManager& player) {
    if (MouseLook* look = LookOf(player)) look->ChangeAdditionalSmoothKoefficient(_changeLookSmoothKoefficientValue);
}

void LookRotationChanger::Revert(PlayerManager& player) {
    if (MouseLook* look = LookOf(player)) look->ChangeAdditionalSmoothKoefficient(-_changeLookSmoothKoefficientValue);
}

} // namespace fp
