/*
 * Runs a shot as a chain of signals: the panel's buttons lead to the aim methods and to
 * TryToShoot, which only tells the hands to shoot, and the hands answer with one signal for Shot
 * and another for FinishShot. Shot spends the ammunition, casts a ray from the camera and passes
 * the hit to an arrow or to the target; FinishShot readies the next shot or leaves aiming.
 * _hasWeapon says whether a shooting weapon is held now, while _currentWeapon keeps the last one
 * even after the view is cleared.
 */
#include "player/ShootHandler.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/BraskLibrary.h"
#include "foundation/LocalizationIDs.h"
#include "foundation/VibrateSystem.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/Item.h"
#include "items/ResourceCountHandler.h"
#include "player/Arrow.h"
#include "player/HealthController.h"
#include "player/IHittable.h"
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"
#include "screens/GameUI.h"
#include "screens/ShootPanelUI.h"

namespace fp {

FP_REGISTER(ShootHandler);

void ShootHandler::Describe(TypeBuilder<ShootHandler>& t) {
    t.Field("_arrowTemplate", &ShootHandler::_arrowTemplate)
        .Field("_camera", &ShootHandler::_camera)
        .Field("_aimingCameraPoint", &ShootHandler::_aimingCameraPoint)
        .Field("_cameraMovementTime", &ShootHandler::_cameraMovementTime)
        .Field("_fxSurfaceImpact", &ShootHandler::_fxSurfaceImpact)
        .Field("_rayLayer", &ShootHandler::_rayLayer)
        .Field("_combatActor", &ShootHandler::_combatActor)
        .Field("_hasWeapon", &ShootHandler::_hasWeapon)
        .Field("_isAiming", &ShootHandler::_isAiming)
        .Field("_isInventoryOpen", &ShootHandler::_isInventoryOpen);
}

// Has to run before SetEvents, which reaches the item in the hands through _player.
void ShootHandler::Init(PlayerManager* player, PlayerHandsView* hands, GameUI* gameUI) {
    _player = Handle<PlayerManager>(player);
    _hands = Handle<PlayerHandsView>(hands);
    _gameUI = Handle<GameUI>(gameUI);
    _shootView = Handle<ShootPanelUI>(match::FindFirst<ShootPanelUI>(true));
}

// If Init found no panel, each call searches again; the result is not stored.
ShootPanelUI* ShootHandler::Panel() const {
    if (_shootView) return _shootView.Get();
    return match::FindFirst<ShootPanelUI>(true);
}

// Only the bow and the rifle need ammunition, and one unit is enough; other kinds count as loaded.
// A missing inventory counts as no ammunition for those two.
bool ShootHandler::CheckHavingBullets() const {
    if (!_currentWeapon) return false;
    const InventoryManager* inventory = _player ? _player->Inventory() : nullptr;
    switch (_currentWeapon->WeaponType) {
    case WeaponTypes::Bow: return inventory && inventory->ResourceCounter().Arrows() >= 1;
    case WeaponTypes::Rifle: return inventory && inventory->ResourceCounter().Bullets() >= 1;
    default: return true;
    }
}

void ShootHandler::SetAiming(bool aiming) {
    // Setting the same state again raises nothing, so start and finish events alternate.
    if (_isAiming == aiming) return;
    _isAiming = aiming;
    (aiming ? OnStartAim : OnFinishAim).Raise();
}

void ShootHandler::MoveCamera(const Vector3& to) {
    if (!_camera) return;
    // A move still under way is stopped first, or two routines would pull the camera toward
    // different points when aiming is quickly entered and left.
    StopRoutine(_cameraRoutine);
    _cameraRoutine = StartRoutine(BraskLibrary::LocalSmoothMovement(_camera, to, _cameraMovementTime));
}

// The hands lift and lower on the aim events themselves.
void ShootHandler::TryToStartAim() {
    if (_isAiming || !_isTutorialEnterAim) return;
    if (_gameUI) _gameUI->OnOpenInventory();
    // Without an aiming point the target is local zero, the same rest position that TryToFinishAim
    // returns to.
    MoveCamera(_aimingCameraPoint ? _aimingCameraPoint->LocalPosition() : Vector3(0));
    SetAiming(true);
    OnStartAimAction.Raise(PlayerActionsTypes::StartAim);
}

// Also called when the player dies; outside aiming it returns before touching the interface or the
// camera.
void ShootHandler::TryToFinishAim() {
    if (!_isAiming || !_isTutorialExitAim) return;
    if (_gameUI) _gameUI->OnCloseInventory();
    MoveCamera(Vector3(0));
    SetAiming(false);
    OnStartAimAction.Raise(PlayerActionsTypes::FinishAim);
}

// Nothing is spent or spawned here: the ammunition and the ray wait for the hands' shot signal.
void ShootHandler::TryToShoot() {
    if (!_hasWeapon || !_isAiming || !_isTutorialShot) return;
    if (_hands) _hands->OnShoot();
    OnStartAimAction.Raise(PlayerActionsTypes::Shot);
}

// The arrow hangs under the hands' arrow point, else under the camera, else under this object. If
// the pool gives nothing, the current arrow is emptied and the caller skips the flight.
GameObject* ShootHandler::SpawnArrow() {
    GameObject* point = _hands ? _hands->ArrowPoint() : nullptr;
    Transform* parent = point ? &point->GetTransform() : (_camera ? _camera.Get() : &GetTransform());
    GameObject* arrow = ObjectPool::Get().Spawn(_arrowTemplate, parent);
    // A pooled arrow can carry a scale from its earlier use, so it is set back to one.
    if (arrow) arrow->GetTransform().SetLocalScale(Vector3(1));
    _currentArrow = Handle<GameObject>(arrow);
    return arrow;
}

void ShootHandler::FlyArrow(const Vector3& target) {
    GameObject* arrow = _currentArrow.Get();
    Arrow* flying = arrow ? arrow->GetComponent<Arrow>() : nullptr;
    if (flying) flying->StartFlying(target, _currentWeapon, _combatActor ? _combatActor.Get() : &GetGameObject());
    // Let go even if the object has no Arrow component, so a later shot cannot send the same arrow
    // again.
    _currentArrow.Reset();
}

void ShootHandler::Shot() {
    if (!_currentWeapon) return;
    InventoryManager* inventory = _player ? _player->Inventory() : nullptr;
    // A weapon with no Bullet set fires without taking anything from the inventory.
    if (inventory && _currentWeapon->Bullet) inventory->Remove(_currentWeapon->Bullet, 1, false);
    OnShotFromWeapon.Raise(_currentWeapon);

    const Transform& eye = _camera ? *_camera.Get() : GetTransform();
    const Vector3 forward = eye.Forward();
    // The ray starts one unit ahead of the eye, which keeps it from starting at the player's own
    // head. A hit can thus lie up to 301 units from the eye, and a missed arrow is sent to a point
    // 51 units away: 1 plus MissDistance.
    const Vector3 origin = eye.Position() + forward;
    RaycastHit hit;
    const bool hasHit = Physics::Raycast(origin, forward, hit, ShotDistance, _rayLayer, QueryTriggerInteraction::Ignore);
    const WeaponTypes kind = _currentWeapon->WeaponType;
    if (kind == WeaponTypes::Bow) {
        // A shot into nothing still goes through the crosshair: the arrow sits in the drawn bow,
        // whose pose points it well above the view, so its own axis is no aim.
        if (SpawnArrow()) FlyArrow(hasHit ? hit.point : origin + forward * MissDistance);
    } else if (kind == WeaponTypes::Rifle && hasHit) {
        // One effect object serves all impacts. It is detached from its parent so that it stays at
        // the hit point when the player moves, and the next impact moves it on.
        if (GameObject* fx = _fxSurfaceImpact.Get()) {
            fx->GetTransform().SetParent(nullptr, true);
            fx->GetTransform().SetPosition(hit.point);
            if (auto* particles = fx->GetComponent<ParticleSystem>()) particles->Play();
        }
        GameObject* target = hit.collider ? &hit.collider->GetGameObject() : nullptr;
        // Only the object that carries the hit collider is asked for IHittable, not its parents.
        // It is given the eye's position as the source of the shot, not the ray's shifted origin.
        if (auto* hittable = target ? target->GetComponent<IHittable>() : nullptr)
            hittable->OnInteraction(_currentWeapon, eye.Position(), &target->GetTransform(), nullptr,
                                    _combatActor ? _combatActor.Get() : &GetGameObject());
        // Raised for any surface the bullet meets, hittable or not; a rifle shot into nothing
        // skips this whole branch.
        OnRifleBulletHit.Raise(hit.point);
    }
    OnShoot.Raise();
    // A true result withdraws the weapon from aiming. _currentWeapon is kept.
    if (inventory && inventory->TryToChangeActiveSlotCondition(_currentWeapon->ConditionLossPerShot)) OnClearWeaponView();
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Medium);
}

// If aiming was cancelled during the shot animation, nothing is readied and no reload is
// announced.
void ShootHandler::FinishShot() {
    if (!_currentWeapon || !_isAiming) return;
    const bool rifle = _currentWeapon->WeaponType == WeaponTypes::Rifle;
    // Shot has already taken its unit: with one arrow left before a bow shot the count is now 0,
    // so aiming ends here.
    if (CheckHavingBullets()) {
        if (ShootPanelUI* panel = Panel()) panel->GetReadyToShotAfterDelay(ReadyAgainDelay);
    } else {
        ExitShootModeCauseOfEmptyBullets();
    }
    if (rifle) OnRifleReload.Raise();
}

void ShootHandler::ExitShootModeCauseOfEmptyBullets() {
    // Read before the panel is told to cancel, so the message matches the weapon that ran dry
    // whatever the cancelling sets off.
    const WeaponTypes kind = _currentWeapon ? _currentWeapon->WeaponType : WeaponTypes::None;
    if (ShootPanelUI* panel = Panel()) {
        panel->OnCancelAim();
        panel->OnEmptyBullets(kind);
    }
    if (PlayerManager* player = _player.Get())
        player->Thought(Localize(kind == WeaponTypes::Bow ? LocalizationIDs::Thought_NoArrowAmmo : LocalizationIDs::Thought_NoGunAmmo));
}

void ShootHandler::OnClearWeaponView() {
    _hasWeapon = false;
    if (ShootPanelUI* panel = Panel()) {
        panel->OnCancelAim();
        panel->HideAimButton();
    }
}

void ShootHandler::OnGettingWeapon(Weapon* weapon) {
    // A knife or no weapon leaves nothing to aim with. _currentWeapon is not overwritten in this
    // case, so ask _hasWeapon, not the pointer, whether a shot is possible.
    if (!weapon || weapon->WeaponType == WeaponTypes::Knife) {
        OnClearWeaponView();
        return;
    }
    _hasWeapon = true;
    if (_isInventoryOpen)
        if (ShootPanelUI* panel = Panel()) panel->ShowAimButton();
    _currentWeapon = weapon;
}

void ShootHandler::OnCloseInventory() {
    _isInventoryOpen = false;
    if (_hasWeapon && _currentWeapon && _currentWeapon->WeaponType != WeaponTypes::Knife) {
        if (ShootPanelUI* panel = Panel()) panel->ShowAimButton();
    } else {
        OnClearWeaponView();
    }
}

// All three actions stay barred until a tutorial state grants them one by one; finishing the
// tutorial frees them together.
void ShootHandler::OnStartTutorial() { _isTutorialEnterAim = _isTutorialExitAim = _isTutorialShot = false; }

void ShootHandler::OnUpdateTutorialState(const TutorialStateSetting& setting) {
    _isTutorialEnterAim = setting.CanEnterAim;
    _isTutorialExitAim = setting.CanExitAim;
    _isTutorialShot = setting.CanShoot;
}

void ShootHandler::OnFinishTutorial() { _isTutorialEnterAim = _isTutorialExitAim = _isTutorialShot = true; }

void ShootHandler::SetEvents() {
    _wiring.Reset();
    _wiring.Add(ShootPanelUI::OnStartAimPressed, this, &ShootHandler::TryToStartAim);
    _wiring.Add(ShootPanelUI::OnFinishAimPressed, this, &ShootHandler::TryToFinishAim);
    _wiring.Add(ShootPanelUI::OnShootPressed, this, &ShootHandler::TryToShoot);
    _wiring.Add(InventoryManager::OnGettingWeapon, this, &ShootHandler::OnGettingWeapon);
    _wiring.Add(InventoryManager::OnGettingTool, this, &ShootHandler::OnGettingTool);
    _wiring.Add(InventoryManager::OnClearActiveSlot, this, &ShootHandler::OnClearWeaponView);
    _wiring.Add(InventoryView::OnOpenInventory, this, &ShootHandler::OnOpenInventory);
    _wiring.Add(InventoryView::OnCloseInventory, this, &ShootHandler::OnCloseInventory);
    _wiring.Add(HealthController::OnDie, this, &ShootHandler::TryToFinishAim);
    _wiring.Add(PlayerHandsView::OnShotSignal, this, &ShootHandler::Shot);
    _wiring.Add(PlayerHandsView::OnFinishShotSignal, this, &ShootHandler::FinishShot);
    // The item already in the hands.
    InventoryManager* inventory = _player ? _player->Inventory() : nullptr;
    // A weapon taken in hand before the wiring raised its event unheard, so the active slot is
    // read once here.
    const SlotPtr held = inventory ? inventory->ActiveSlot() : nullptr;
    Item* item = held && held->HasItem() ? held->GetItem() : nullptr;
    if (item && item->Is<Weapon>() && item->GetWeapon()->WeaponType != WeaponTypes::Knife) {
        _hasWeapon = true;
        _currentWeapon = item->GetWeapon();
        if (ShootPanelUI* panel = Panel()) panel->ShowAimButton();
    } else {
        _hasWeapon = false;
    }
}

} // namespace fp
