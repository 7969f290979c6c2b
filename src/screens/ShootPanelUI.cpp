/*
 * Drives the aim and shoot buttons and the offer of ammunition for a rewarded ad. OnStartAim opens
 * the shoot panel, OnShootButtonClick locks its buttons and raises OnShootPressed, and
 * GetReadyToShot unlocks them for the next shot. OnCancelAim is the common way out, shared by the
 * cancel button, the mouse and the game events that SetEvents connects. Three tutorial flags gate
 * entering the aim, leaving it and shooting. OnEmptyBullets shows the offer, and AddExtraBullet
 * pays it out by the weapon kind in _currentWeaponType.
 */
#include "screens/ShootPanelUI.h"

#include "economy/AdsSystem.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/LocalizationIDs.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "player/HealthController.h"
#include "player/PlayerManager.h"
#include "player/ShootHandler.h"
#include "progression/TaskSystem.h"
#include "screens/SoundSystem.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(ShootPanelUI);

void ShootPanelUI::Describe(TypeBuilder<ShootPanelUI>& t) {
    t.Field("_shootPanel", &ShootPanelUI::_shootPanel)
        .Field("_shootButton", &ShootPanelUI::_shootButton)
        .Field("_cancelButton", &ShootPanelUI::_cancelButton)
        .Field("_aimButton", &ShootPanelUI::_aimButton)
        .Field("_extraBulletsRVButton", &ShootPanelUI::_extraBulletsRVButton)
        .Field("_extraBulletsText", &ShootPanelUI::_extraBulletsText)
        .Field("_extraBulletsIcon", &ShootPanelUI::_extraBulletsIcon)
        .Field("_arrowItem", &ShootPanelUI::_arrowItem)
        .Field("_bulletItem", &ShootPanelUI::_bulletItem)
        .Field("_currentWeaponType", &ShootPanelUI::_currentWeaponType)
        .Field("_isAiming", &ShootPanelUI::_isAiming);
    t.Method("OnStartAim", &ShootPanelUI::OnStartAim)
        .Method("OnShootButtonClick", &ShootPanelUI::OnShootButtonClick)
        .Method("OnCancelAim", &ShootPanelUI::OnCancelAim)
        .Method("OnExtraBulletsClicked", &ShootPanelUI::OnExtraBulletsClicked);
}

ShootHandler* ShootPanelUI::Shooter() const {
    // The handle from Start is preferred. The player is asked again when it is empty, for example
    // before Start has run or if there was no player then, and that result is not stored.
    if (_shootHandler) return _shootHandler.Get();
    const PlayerManager* player = PlayerManager::Instance();
    return player ? player->Shoot() : nullptr;
}

namespace {
Handle<Transform> TransformOf(GameObject* g) { return Handle<Transform>(g ? &g->GetTransform() : nullptr); }
// An object that is unset or has no Button is passed over.
void SetInteractable(const Handle<GameObject>& g, bool on) {
    if (Button* button = g ? g->GetComponent<Button>() : nullptr) button->interactable = on;
}
} // namespace

void ShootPanelUI::Start() {
    if (const PlayerManager* player = PlayerManager::Instance()) _shootHandler = Handle<ShootHandler>(player->Shoot());
    if (GameObject* offer = _extraBulletsRVButton.Get()) {
        // The resting place must be read before the offer is moved down out of view, as each later
        // showing slides back to it.
        _extraBulletsRVButtonPos = offer->GetTransform().LocalPosition();
        offer->GetTransform().SetLocalPosition(_extraBulletsRVButtonPos - Vector3(0, OfferHiddenOffset, 0));
        offer->SetActive(false);
    }
}

// --- Aiming and shooting -------------------------------------------------------------------

void ShootPanelUI::OnStartAim() {
    if (!_isTutorialEnterAim) return;
    ShootHandler* shooter = Shooter();
    // The shooter must have both a weapon and ammunition for it; failing either leads to the
    // thoughts below.
    if (shooter && shooter->HasWeapon() && shooter->CheckHavingBullets()) {
        _isAiming = true;
        SetShootPanel(true);
        if (_aimButton) _aimButton->SetActive(false);
        // Frees buttons that a shot may have left locked when the aim was last left.
        SetButtonsInteractable(true);
        OnStartAimPressed.Raise();
        return;
    }
    // Asks the shooter for its weapon instead of using _currentWeaponType, which the offer also
    // writes. An empty bow or rifle gets its own thought; no weapon or another kind passes in
    // silence.
    const WeaponTypes kind = shooter && shooter->CurrentWeapon() ? shooter->CurrentWeapon()->WeaponType : WeaponTypes::None;
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    if (kind == WeaponTypes::Bow) player->Thought(Localize(LocalizationIDs::Thought_NoArrowAmmo));
    else if (kind == WeaponTypes::Rifle) player->Thought(Localize(LocalizationIDs::Thought_NoGunAmmo));
}

void ShootPanelUI::OnCancelAim() {
    // The gate holds for the connected events too, not just for the button.
    if (!_isTutorialExitAim) return;
    _isAiming = false;
    SetShootPanel(false);
    if (_aimButton) _aimButton->SetActive(true);
    // Raised even when no aim was on, for instance on a weapon change, so listeners must cope with
    // a finish that had no start.
    OnFinishAimPressed.Raise();
}

// The buttons stay locked until the shoot handler readies the next shot, so a second press
// during the shot fires nothing.
void ShootPanelUI::OnShootButtonClick() {
    ShootHandler* shooter = Shooter();
    if (!shooter || !shooter->HasWeapon() || !shooter->CheckHavingBullets() || !_isTutorialShot) return;
    // Update calls this method directly on a mouse click, past the button's own lock, so the lock
    // is checked here by hand.
    if (!IsShootReady()) return;
    // Locked before the event goes out: a listener that readies the next shot at once then has the
    // last word. The other way round, its unlock would be undone.
    SetButtonsInteractable(false);
    OnShootPressed.Raise();
}

void ShootPanelUI::ShowAimButton() {
    if (_aimButton) _aimButton->SetActive(true);
}

void ShootPanelUI::HideAimButton() {
    if (_aimButton) _aimButton->SetActive(false);
}

// Counts the delay before unlocking; the lambda carries the call.
void ShootPanelUI::GetReadyToShotAfterDelay(float delay) { Invoke("GetReadyToShot", delay, [this] { GetReadyToShot(); }); }

void ShootPanelUI::GetReadyToShot() { SetButtonsInteractable(true); }

void ShootPanelUI::SetShootPanel(bool shown) {
    if (_shootPanel) _shootPanel->SetActive(shown);
    if (_cancelButton) _cancelButton->SetActive(shown);
}

// Cancel is locked along with shoot, so the button cannot leave the aim during a shot. Releasing
// the right mouse button calls OnCancelAim directly and still can.
void ShootPanelUI::SetButtonsInteractable(bool on) {
    SetInteractable(_shootButton, on);
    SetInteractable(_cancelButton, on);
}

bool ShootPanelUI::IsShootReady() const {
    const Button* button = _shootButton ? _shootButton->GetComponent<Button>() : nullptr;
    // A panel without a shoot button counts as ready, so mouse shooting does not depend on one.
    return !button || button->interactable;
}

bool ShootPanelUI::IsAimButtonShown() const { return _aimButton && _aimButton->ActiveSelf(); }

// On the desktop: hold the right button to aim, click the left one to shoot.
void ShootPanelUI::Update() {
    const int right = static_cast<int>(MouseButton::Right), left = static_cast<int>(MouseButton::Left);
    // At most one action is taken per frame, and starting the aim comes first: with both buttons
    // pressed in the same frame the aim opens and no shot is fired. Hiding the aim button also
    // blocks aiming by mouse.
    if (Input::GetMouseButtonDown(right) && !_isAiming && IsAimButtonShown()) OnStartAim();
    else if (Input::GetMouseButtonUp(right) && _isAiming) OnCancelAim();
    else if (Input::GetMouseButtonDown(left) && _isAiming) OnShootButtonClick();
}

// --- The ammunition offer ---------------------------------------------------------------------

void ShootPanelUI::OnEmptyBullets(WeaponTypes type) {
    const AdsSystem* ads = AdsSystem::Instance();
    GameObject* offer = _extraBulletsRVButton.Get();
    // Without a rewarded ad ready nothing is offered, and an offer already on screen is left as it
    // is.
    if (!ads || !ads->IsReadyToShowRewarded() || !offer) return;
    // Kept for AddExtraBullet, which takes no argument.
    _currentWeaponType = type;
    const AdsSettings& settings = ads->Settings();
    const bool bow = type == WeaponTypes::Bow;
    const Item* item = bow ? _arrowItem : _bulletItem;
    if (Image* icon = _extraBulletsIcon.Get(); icon && item) icon->sprite = item->Icon;
    if (Text* text = _extraBulletsText.Get()) text->SetText(fmt::format("+{}", bow ? settings.ArrowsForRV : settings.BulletsForRV));
    // The routines of an earlier offer are stopped first, or its slide out and switch-off would
    // cut this one short.
    StopRoutine(_offerIn);
    StopRoutine(_offerOut);
    StopRoutine(_offerOff);
    const Vector3 hidden = _extraBulletsRVButtonPos - Vector3(0, OfferHiddenOffset, 0);
    offer->GetTransform().SetLocalPosition(hidden);
    offer->SetActive(true);
    _offerIn = StartRoutine(BraskLibrary::LocalSmoothMovement(TransformOf(offer), _extraBulletsRVButtonPos, AnimationTime));
    _offerOut = StartRoutine(BraskLibrary::LocalSmoothMovementWithDelay(ShowTime, TransformOf(offer), hidden, AnimationTime));
    // All three routines start now and run side by side: in at once, out after ShowTime, off one
    // second after that. AnimationTime must stay within that second for the slide out to finish in
    // view.
    _offerOff = StartRoutine(BraskLibrary::Deactivate(Handle<GameObject>(offer), ShowTime + 1.0f));
}

void ShootPanelUI::OnExtraBulletsClicked() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (_extraBulletsRVButton) _extraBulletsRVButton->SetActive(false);
    // The ammunition is added when the ads system calls back, not on the click.
    if (AdsSystem* ads = AdsSystem::Instance()) ads->TryToShowRewarded(RewardedPlacementTypes::ExtraBulletsInGame, [this] { AddExtraBullet(); }, this);
}

void ShootPanelUI::AddExtraBullet() {
    const AdsSystem* ads = AdsSystem::Instance();
    // Looked up at the time of the callback, as the player may have gone since the click; without
    // one nothing is added.
    PlayerManager* player = PlayerManager::Instance();
    InventoryManager* inventory = player ? player->Inventory() : nullptr;
    if (!ads || !inventory) return;
    if (_currentWeaponType == WeaponTypes::Bow && _arrowItem) inventory->Add(_arrowItem, ads->Settings().ArrowsForRV, 100);
    else if (_currentWeaponType == WeaponTypes::Rifle && _bulletItem) inventory->Add(_bulletItem, ads->Settings().BulletsForRV, 100);
}

bool ShootPanelUI::IsOfferShown() const { return _extraBulletsRVButton && _extraBulletsRVButton->ActiveSelf(); }

const std::string& ShootPanelUI::OfferText() const {
    // The result is a reference, so the empty fallback has to outlive the call.
    static const std::string none;
    return _extraBulletsText ? _extraBulletsText->text : none;
}

// --- Events and the tutorial ------------------------------------------------------------------

void ShootPanelUI::OnChangeWeapon(Weapon* weapon) {
    // Empty hands arrive as null and become None. The aim is dropped in either case, since it
    // belonged to the weapon held before.
    _currentWeaponType = weapon ? weapon->WeaponType : WeaponTypes::None;
    OnCancelAim();
}

void ShootPanelUI::SetEvents() {
    // Makes a repeated call harmless: without it each handler would be connected twice and run
    // twice per event.
    _wiring.Reset();
    _wiring.Add(HealthController::OnDie, this, &ShootPanelUI::OnCancelAim);
    _wiring.Add(InventoryManager::OnGettingWeapon, this, &ShootPanelUI::OnChangeWeapon);
    _wiring.Add(InventoryManager::OnGettingTool, [this](Tool::ToolTypes) { OnCancelAim(); });
    // A reached task goal opens its reward window over the view.
    _wiring.Add(TaskSystem::OnQuestComplete, [this](int, std::string) { OnCancelAim(); });
    const PlayerManager* player = PlayerManager::Instance();
    const InventoryManager* inventory = player ? player->Inventory() : nullptr;
    // A weapon already in hand announced itself before the handlers were connected, so its kind is
    // read from the active slot. An empty slot or an item that is no weapon leaves the kind as it
    // was.
    const SlotPtr held = inventory ? inventory->ActiveSlot() : nullptr;
    if (held && held->HasItem())
        if (Item* item = held->GetItem(); item->Is<Weapon>()) _currentWeaponType = item->GetWeapon()->WeaponType;
}

// Everything is barred until OnUpdateTutorialState opens the steps of the current state. An aim
// already on is not ended here.
void ShootPanelUI::OnStartTutorial() { _isTutorialEnterAim = _isTutorialExitAim = _isTutorialShot = false; }

void ShootPanelUI::OnUpdateTutorialState(const TutorialStateSetting& setting) {
    _isTutorialEnterAim = setting.CanEnterAim;
    _isTutorialExitAim = setting.CanExitAim;
    _isTutorialShot = setting.CanShoot;
}

void ShootPanelUI::OnFinishTutorial() { _isTutorialEnterAim = _isTutorialExitAim = _isTutorialShot = true; }

} // namespace fp
