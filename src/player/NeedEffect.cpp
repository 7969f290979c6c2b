/*
 * Applies and reverts the need effects on movement speed, weight bonus, look smoothing and
 * stamina. Each call looks its target up afresh from the player through the helpers in the unnamed
 * namespace; when a link is missing, the helper logs a warning and returns null, and the call
 * changes nothing. Numeric effects hand over a signed amount on Apply and the same amount negated
 * on Revert.
 */
#include "player/NeedEffect.h"

#include "engine/core/Log.h"
#include "items/InventoryManager.h"
#include "player/MouseLook.h"
#include "player/PlayerManager.h"
#include "player/MobileController.h"
#include "player/RigidbodyFirstPersonController.h"
#include "player/RunController.h"

namespace fp {

FP_REGISTER(NeedEffectList);
FP_REGISTER(SpeedChanger);
FP_REGISTER(WeightChanger);
FP_REGISTER(ShootChanger);
FP_REGISTER(LookRotationChanger);
FP_REGISTER(RunChanger);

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
    // Warns only when the controller exists, because MovementOf has already logged a missing one.
    if (controller && !look) Log::Warning("Need effect: the player's look is not set up");
    return look;
}

StaminaCalculations* StaminaOf(PlayerManager& player) {
    MobileController* controls = player.MobileFpsController();
    RunController* run = controls ? controls->GetRunController() : nullptr;
    if (!run) Log::Warning("Need effect: the player has no run controller");
    // The pointer refers to the object inside the run controller, so callers use it at once and
    // don't keep it.
    return run ? &run->Stamina() : nullptr;
}

} // namespace

void SpeedChanger::Apply(PlayerManager& player) {
    if (auto* controller = MovementOf(player)) controller->AddSpeedKoefficient(_speedKoefficient);
}

void SpeedChanger::Revert(PlayerManager& player) {
    // Negating the stored value mirrors Apply: a coefficient of 0.25 was passed as 0.25 and is
    // passed here as -0.25.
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

void RunChanger::Apply(PlayerManager& player) {
    StaminaCalculations* stamina = StaminaOf(player);
    if (!stamina) return;
    // The flag decides alone: when it is set, the coefficient is ignored. Revert branches on the
    // same flag, so both must be changed together.
    if (_isRunDisable) stamina->DisableStamina();
    else stamina->ChangeStaminaKoefficient(_staminaKoefficient);
}

void RunChanger::Revert(PlayerManager& player) {
    StaminaCalculations* stamina = StaminaOf(player);
    if (!stamina) return;
    if (_isRunDisable) stamina->EnableStamina();
    else stamina->ChangeStaminaKoefficient(-_staminaKoefficient);
}

} // namespace fp
