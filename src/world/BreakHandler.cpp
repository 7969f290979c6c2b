/*
 * Turns the hands' hit signal into damage on a chosen breakable. TryGetReadyToBreak picks the
 * target and locks the aim, then PlayerHandsView::OnHitSignal drives BreakSignal, which takes an
 * accepted hit from drop to damage to tool wear to OnBreak. These steps share the ready flag and
 * the target pointer, and StopReadyToBreak moves them into the recorded copies that ContinueBreak
 * takes back. Signals arrive only between SetEvents and ClearEvents.
 */
#include "world/BreakHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/VibrateSystem.h"
#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "player/MobileController.h"
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"
#include "world/BreakableObjectSettings.h"
#include "world/IBreakableObject.h"

namespace fp {

FP_REGISTER(BreakHandler);

void BreakHandler::Describe(TypeBuilder<BreakHandler>& t) {
    t.Field("_isReadyToBreak", &BreakHandler::_isReadyToBreak).Field("_wasReadyToBreak", &BreakHandler::_wasReadyToBreak);
}

// The hands and the inventory are kept as plain pointers, so both must outlive this handler's use
// of them; the controller is held by handle and looked up again at each use.
void BreakHandler::Init(MobileController* controller, PlayerHandsView* hands, InventoryManager* inventory) {
    _controller = Handle<MobileController>(controller);
    _hands = hands;
    _inventory = inventory;
}

Item* BreakHandler::HeldItem() const {
    if (!_inventory || !_inventory->ActiveSlot() || !_inventory->ActiveSlot()->HasItem()) return nullptr;
    return _inventory->ActiveSlot()->GetItem();
}

bool BreakHandler::HasInstrumentInHand() const {
    Item* item = HeldItem();
    if (!item) return false;
    if (item->ItemType == ItemFilterType::Instrument) return true;
    // Is<Weapon>() is tested before GetWeapon(), so an item merely filed under the weapon type is
    // not read as a weapon.
    return item->ItemType == ItemFilterType::Weapon && item->Is<Weapon>() && item->GetWeapon()->WeaponType == WeaponTypes::Knife;
}

void BreakHandler::SetAimLock(IBreakableObject* target) {
    if (MobileController* controller = _controller.Get()) controller->SetBreakableTarget(target ? target->GetBreakPoint() : nullptr);
}

bool BreakHandler::TryGetReadyToBreak(IBreakableObject* breakableObject) {
    if (_isReadyToBreak || !breakableObject || !HeldItem()) return false;
    const BreakableObjectSettings* settings = breakableObject->GetSettings();
    // A breakable without settings is treated as one that asks for an instrument.
    const bool needsInstrument = !settings || settings->NeedToCheckInstrument;
    if (needsInstrument && !HasInstrumentInHand()) return false;
    PlayerManager* player = PlayerManager::Instance();
    RigidbodyFirstPersonController* movement = player ? player->Controller() : nullptr;
    // Autorun is switched off in both the touch controller and the movement, since each is told
    // separately; this happens only once the target is accepted.
    if (movement && movement->IsAutorun) {
        if (MobileController* controller = _controller.Get()) controller->DisableAutorun();
        movement->IsAutorun = false;
    }
    _breakableObject = breakableObject;
    // The interface pointer alone cannot tell that its object was destroyed, so the handle is
    // stored with it and the two are set and cleared together.
    _targetObject = Handle<GameObject>(breakableObject->GetSceneObject());
    _isReadyToBreak = true;
    SetAimLock(breakableObject);
    if (settings && settings->IsRightTool(HeldItem()) && _hands) _hands->OnStartHit();
    return true;
}

void BreakHandler::StopReadyToBreak() {
    // Recorded before the early return, so a second stop in a row overwrites the record with false
    // and ContinueBreak then restores nothing.
    _wasReadyToBreak = _isReadyToBreak;
    if (!_isReadyToBreak) return;
    _lastBreakableObject = _breakableObject;
    _lastTargetObject = _targetObject;
    _breakableObject = nullptr;
    _targetObject.Reset();
    _isReadyToBreak = false;
    if (_hands) _hands->OnStopHit();
    SetAimLock(nullptr);
}

void BreakHandler::ContinueBreak() {
    _isReadyToBreak = _wasReadyToBreak;
    if (!_isReadyToBreak || !_lastBreakableObject || !_lastTargetObject) return;
    _breakableObject = _lastBreakableObject;
    _targetObject = _lastTargetObject;
    SetAimLock(_breakableObject);
}

// Makes one draw per hit, whichever tool is held, and gives at most one piece. A draw that wins
// nothing, or a piece too heavy for the free weight, ends quietly without an event.
void BreakHandler::RollDrop(const IBreakableObject& target) {
    const BreakableObjectSettings* settings = target.GetSettings();
    if (!settings || !_inventory) return;
    Item* item = settings->RollDrop(Random::Run().Value());
    if (!item || !_inventory->HasFreeWeightToAdd(item, 1)) return;
    // Only what reached the backpack counts; a full backpack says so itself.
    if (_inventory->Add(item, 1, 100)) OnGetResources.Raise(item, 1);
}

void BreakHandler::BreakSignal() {
    if (!_breakableObject) return;
    if (!_targetObject) { // destroyed with its part of the scene
        StopReadyToBreak();
        return;
    }
    Item* held = HeldItem();
    if (!held) {
        Log::Info("Невозможно нанести урон объекту пустыми руками");
        return;
    }
    // Kept in a local because StopReadyToBreak may null the member before OnBreak is raised with
    // this target.
    IBreakableObject* target = _breakableObject;
    if (!HasInstrumentInHand()) {
        Log::Info("Невозможно нанести урон объекту не-инструментом");
        return;
    }
    const BreakableObjectSettings* settings = target->GetSettings();
    const bool right = settings && settings->IsRightTool(held);
    RollDrop(*target);
    // The right tool deals TargetDamage and another instrument OtherDamage; with no settings both
    // damage and wear are 0, yet the hit still counts and raises OnBreak.
    const float damage = settings ? (right ? settings->TargetDamage : settings->OtherDamage) : 0.0f;
    const Vector3 force = _hands ? _hands->ToolPoint().Position() : GetTransform().Position();
    target->GetHit(force, damage);
    // GetHit can run code that ends the hitting and clears the target; the tool is then not worn
    // and no event follows.
    if (!_breakableObject) return;
    const int loss = settings ? (right ? settings->TargetInstrumentConditionLoss : settings->OtherInstrumentConditionLoss) : 0;
    // The loss is passed negated, so a loss of 2 changes the condition by -2. When the call
    // returns true the target is dropped first, so StopReadyToBreak records no target to come back
    // to.
    if (_inventory && _inventory->TryToChangeActiveSlotCondition(-loss)) {
        _breakableObject = nullptr;
        _targetObject.Reset();
    }
    if (!_breakableObject || !_breakableObject->IsAlive()) StopReadyToBreak();
    OnBreak.Raise(&GetGameObject(), target);
    if (auto* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

void BreakHandler::SetEvents() {
    // The flag keeps the handler attached once at most; a second attachment would deal damage
    // twice per swing.
    if (_isEventsSet) return;
    _isEventsSet = true;
    PlayerHandsView::OnHitSignal.Attach(this, &BreakHandler::BreakSignal);
}

void BreakHandler::ClearEvents() {
    if (!_isEventsSet) return;
    _isEventsSet = false;
    PlayerHandsView::OnHitSignal.Detach(this, &BreakHandler::BreakSignal);
}

} // namespace fp
