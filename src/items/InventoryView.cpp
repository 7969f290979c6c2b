/*
 * Runs the inventory window as two states, open and closed, held in _isInventoryOpen. Init binds
 * the inventory and attaches the long-lived event handlers. Keys read in Update and the button
 * methods lead to OpenInventoryButtonPressed and CloseInventoryButtonPressed, which switch the
 * canvas, craft panel, cursor and cloth handlers and raise the open and close events. Other events
 * feed the small displays: money, temperature, ammunition, notes badge and warmth popup. The
 * tutorial handlers set flags that opening and closing read. Without Init the window can still
 * open, but containers, crafting and drags take no part.
 */
#include "items/InventoryView.h"

#include "economy/InAppSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/LocalizationIDs.h"
#include "foundation/PlayerProgressData.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "foundation/VibrateSystem.h"
#include "foundation/WindowCursor.h"
#include "items/CollectableResource.h"
#include "items/ContainerItemsManager.h"
#include "items/CraftWindow.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "items/Slot.h"
#include "player/NeedController.h"
#include "player/PlayerManager.h"
#include "player/PlayerTemperature.h"
#include "player/Vision.h"
#include "progression/ContextTutorialPanel.h"
#include "progression/InventoryNoteView.h"
#include "progression/TutorialLocalizationIDs.h"
#include "screens/GameUI.h"
#include "screens/ShootPanelUI.h"
#include "screens/SoundSystem.h"

#include <fmt/format.h>

#include <algorithm>

namespace fp {

FP_REGISTER(InventoryView);

// Each entry pairs a string with a member, so renaming a member in the code does not rename its
// entry. The inventory pointer, the bound container and the event connections are left out, being
// set up at run time.
void InventoryView::Describe(TypeBuilder<InventoryView>& t) {
    t.Field("_inventoryCanvas", &InventoryView::_inventoryCanvas)
        .Field("_inventoryRaycaster", &InventoryView::_inventoryRaycaster)
        .Field("_inventoryBackground", &InventoryView::_inventoryBackground)
        .Field("_moneyText", &InventoryView::_moneyText)
        .Field("_temperatureText", &InventoryView::_temperatureText)
        .Field("_inventoryWindow", &InventoryView::_inventoryWindow)
        .Field("_closeInventoryButton", &InventoryView::_closeInventoryButton)
        .Field("_characterZone", &InventoryView::_characterZone)
        .Field("_craftPanel", &InventoryView::_craftPanel)
        .Field("_addedTemperatureText", &InventoryView::_addedTemperatureText)
        .Field("_addedTempColorUp", &InventoryView::_addedTempColorUp)
        .Field("_addedTempColorDown", &InventoryView::_addedTempColorDown)
        .Field("_bulletsPanel", &InventoryView::_bulletsPanel)
        .Field("_hotbarPanel", &InventoryView::_hotbarPanel)
        .Field("_filterPanel", &InventoryView::_filterPanel)
        .Field("_trash", &InventoryView::_trash)
        .Field("_plusMoneyButton", &InventoryView::_plusMoneyButton)
        .Field("_shopButton", &InventoryView::_shopButton)
        .Field("_shopButtonAnimator", &InventoryView::_shopButtonAnimator)
        .Field("_clothesOutline", &InventoryView::_clothesOutline)
        .Field("_clothesOfferColor", &InventoryView::_clothesOfferColor)
        .Field("_bulletsIcon", &InventoryView::_bulletsIcon)
        .Field("_bulletsCount", &InventoryView::_bulletsCount)
        .Field("_shopText", &InventoryView::_shopText)
        .Field("_currentWeapon", &InventoryView::_currentWeapon)
        .Field("_isShopButtonAnimated", &InventoryView::_isShopButtonAnimated)
        .Field("_notes", &InventoryView::_notes)
        .Field("_notesSign", &InventoryView::_notesSign)
        .Field("_craftTutorialPanel", &InventoryView::_craftTutorialPanel)
        .Field("_craftTutorialText", &InventoryView::_craftTutorialText)
        .Field("_currentViewedNotes", &InventoryView::_currentViewedNotes)
        .Field("_totalNotesCount", &InventoryView::_totalNotesCount)
        .Field("_isInventoryOpen", &InventoryView::_isInventoryOpen)
        .Field("TutorialAccessOpen", &InventoryView::TutorialAccessOpen)
        .Field("TutorialAccessClose", &InventoryView::TutorialAccessClose)
        .Field("TutorialCraftOpen", &InventoryView::TutorialCraftOpen);
    t.Method("OpenInventoryButtonPressed", &InventoryView::OpenInventoryButtonPressed);
    t.Method("CloseInventoryButtonPressed", &InventoryView::CloseInventoryButtonPressed);
    t.Method("AddMoneyClick", &InventoryView::AddMoneyClick);
    t.Method("OnShopButtonPressed", &InventoryView::OnShopButtonPressed);
    t.Method("OnMoneyPanelClick", &InventoryView::OnMoneyPanelClick);
    t.Method("OnCraftHintClick", &InventoryView::OnCraftHintClick);
}

// The ammunition panel is hidden here because ShowOpen does not touch it; after this, aiming alone
// shows and hides it.
void InventoryView::Awake() {
    if (GameObject* close = _closeInventoryButton.Get()) close->SetActive(false);
    if (GameObject* bullets = _bulletsPanel.Get()) bullets->SetActive(false);
}

void InventoryView::Init(InventoryManager& inventory) {
    _inventory = &inventory;
    ShowOpen(false);
    // Dropping the old connections first means a second Init does not leave handlers attached
    // twice.
    _wiring.Reset();
    _wiring.Add(PlayerProgressData::OnChangeMoney, this, &InventoryView::UpdateMoney);
    _wiring.Add(TimeSystem::NewMinute, this, &InventoryView::OnNewMinute);
    _wiring.Add(ShootPanelUI::OnStartAimPressed, this, &InventoryView::ShowBulletsPanel);
    _wiring.Add(ShootPanelUI::OnFinishAimPressed, this, &InventoryView::HideBulletsPanel);
    _wiring.Add(InAppSystem::OnPremiumBonus, this, &InventoryView::OnClothesShieldBonus);
    // The bonus may already be in force before this view listens for its event, so a factor other
    // than 1 colours the outlines at once.
    if (const InAppSystem* store = InAppSystem::Instance(); store && store->OffersData.ClothesConditionKoef != 1.0f) OnClothesShieldBonus();
    if (Text* label = _shopText.Get(); label && Services::Installed()) label->SetText(Services::Localization().Get("Shop_Header"));
    _wiring.Add(Vision::OnCollect, this, &InventoryView::OnCollectResource);
    _wiring.Add(InventoryNoteView::OnReadingNote, this, &InventoryView::OnReadingNote);
    _wiring.Add(ContextTutorialPanel::OnShowInventoryStage, this, &InventoryView::OnShowInventoryStage);
    LoadNotesCounts();
}

// --- The craft panel's hint ---------------------------------------------------------------------

// Once a game: the HUD's craft hint sent the player here to open the craft panel.
void InventoryView::OnShowInventoryStage() {
    // With no save system there is nowhere to remember the hint, so it is not shown at all. The
    // flag is set before the panel appears, which makes a second event in the same game return
    // early.
    SaveSystem* saves = SaveSystem::Instance();
    if (!saves || saves->Tutorial().InfoAboutCraftPanelShowed) return;
    saves->Tutorial().InfoAboutCraftPanelShowed = true;
    if (Text* label = _craftTutorialText.Get(); label && Services::Installed())
        label->SetText(Localized(TutorialLocalizationIDs::ContextTutorial_AboutCraftPanel));
    if (GameObject* hint = _craftTutorialPanel.Get()) hint->SetActive(true);
}

void InventoryView::HideCraftHint() {
    if (GameObject* hint = _craftTutorialPanel.Get()) hint->SetActive(false);
}

void InventoryView::OnCraftHintClick() {
    ClickFeedback(true);
    HideCraftHint();
}

// Reads the panel's own active flag, so there is no separate state to keep in step; a missing
// panel counts as not shown.
bool InventoryView::CraftHintShown() const {
    const GameObject* hint = _craftTutorialPanel.Get();
    return hint && hint->ActiveSelf();
}

// --- The notes badge ----------------------------------------------------------------------------

void InventoryView::LoadNotesCounts() {
    if (!Services::Installed()) return;
    Preferences& prefs = Services::Prefs();
    // A new player sees the badge until the first note is read.
    if (!prefs.HasKey(ViewedNotes)) {
        // Zero read against one found makes NotesBadgeShown true, since 0 < 1.
        prefs.SetInt(ViewedNotes, 0);
        prefs.SetInt(TotalNotes, 1);
    }
    // The members are working copies of the preferences. Later changes go to the member first and
    // are then written back, so the two agree as long as the services are installed.
    _currentViewedNotes = prefs.GetInt(ViewedNotes, 0);
    _totalNotesCount = prefs.GetInt(TotalNotes, 1);
    UpdateNotesBadge();
}

// A pickup counts when its item is one of the pointers in _notes; other resources leave the badge
// alone. With 1 read of 1 found the badge is hidden, and picking up a note makes it 1 of 2 and
// shows it again.
void InventoryView::OnCollectResource(CollectableResource* resource) {
    const Item* item = resource ? resource->CollectableItem : nullptr;
    if (!item || std::find(_notes.begin(), _notes.end(), item) == _notes.end()) return;
    ++_totalNotesCount;
    if (Services::Installed()) Services::Prefs().SetInt(TotalNotes, _totalNotesCount);
    UpdateNotesBadge();
    if (PlayerManager* player = PlayerManager::Instance()) player->Thought(Localize(LocalizationIDs::Thought_OnGetNote));
}

void InventoryView::OnReadingNote() {
    // The read count cannot pass the found count. Reading at 1 of 2 gives 2 of 2 and hides the
    // badge; another reading event keeps it at 2, so the next note found still brings the badge
    // back.
    _currentViewedNotes = std::clamp(_currentViewedNotes + 1, 0, _totalNotesCount);
    if (Services::Installed()) Services::Prefs().SetInt(ViewedNotes, _currentViewedNotes);
    UpdateNotesBadge();
}

void InventoryView::UpdateNotesBadge() {
    if (GameObject* sign = _notesSign.Get()) sign->SetActive(NotesBadgeShown());
}

// The click sound does not depend on the argument. Callers pass false when they want no pulse, or
// when they give it themselves later, as closing does.
void InventoryView::ClickFeedback(bool pulse) {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (!pulse) return;
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

// The events outlive this view, so both sets of connections must go before it does, or a later
// raise would call into a destroyed object.
void InventoryView::OnDestroy() {
    _wiring.Reset();
    _openWiring.Reset();
}

void InventoryView::ShowOpen(bool open) {
    if (Canvas* canvas = _inventoryCanvas.Get()) canvas->SetEnabled(open);
    if (CanvasRaycaster* input = _inventoryRaycaster.Get()) input->SetEnabled(open);
    if (Image* background = _inventoryBackground.Get()) background->SetEnabled(open);
    // The tutorial can hold the window open, and then the close button stays hidden even though
    // the window shows.
    if (GameObject* close = _closeInventoryButton.Get()) close->SetActive(open && TutorialAccessClose);
    if (open) return;
    // Closing puts the craft panel away directly, while opening leaves it to ShowCraftPanel,
    // because whether it shows then depends on the container and the tutorial.
    if (GameObject* craft = _craftPanel.Get()) craft->SetActive(false);
    HideCraftHint();
}

void InventoryView::OpenInventoryButtonPressed() {
    if (_isInventoryOpen) return;
    // A refused opening still clicks and pulses, so the press is felt, but no state changes and no
    // event is raised.
    if (!TutorialAccessOpen) {
        ClickFeedback(true);
        return;
    }
    // Set before the open events are raised, so their listeners already see IsOpen() return true.
    _isInventoryOpen = true;
    ShowOpen(true);
    if (Image* background = _inventoryBackground.Get()) {
        // Every opening starts from a fully transparent background, then fades to an alpha of 0.4
        // in a tenth of a second. Without the reset the fade would start from where the last one
        // ended.
        background->color = Color(0, 0, 0, 0);
        StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(background), BackgroundAlpha, AnimationTime));
    }
    // The amount is read from the save on each opening, so the label is right even if no change
    // event has arrived since the game was loaded.
    if (const SaveSystem* save = SaveSystem::Instance()) UpdateMoney(save->GetMoney());
    if (GameObject* window = _inventoryWindow.Get()) {
        int i = 0;
        for (Transform* child : window->GetTransform().Children()) {
            // Children shrink to nothing first and then grow in turn. The fourth child has i = 3,
            // so it waits 0.06 seconds before its own 0.1 second growth.
            child->SetLocalScale(Vector3(0.0f));
            StartRoutine(BraskLibrary::LocalScaleWithDelay(PopStagger * static_cast<float>(i++), Handle<Transform>(child),
                                                           Vector3(1.0f), AnimationTime));
        }
    }
    // Only a blank line is filled here; one that already has text is rewritten by OnNewMinute
    // while the window is open.
    if (_temperatureText && _temperatureText->text.empty()) WriteTemperature();
    // The window opens on the container bound for this opening only.
    if (ContainerItemsManager* containers = _inventory ? _inventory->Containers() : nullptr) containers->SetContainer(_containerPending ? _container : nullptr);
    // Clearing the flag makes the binding last for one opening. The next one passes null to the
    // container manager unless SetContainer was called again, even though _container still holds
    // the old pointer.
    _containerPending = false;
    // Asked after SetContainer above, so the answer belongs to this opening. An open container
    // takes the place of the craft panel.
    const bool containerOpen = _inventory && _inventory->Containers() && _inventory->Containers()->IsContainerOpen();
    ShowCraftPanel(!containerOpen && TutorialCraftOpen);
    // Cloth events are followed only from here until the closing, so clothes changed while the
    // window is shut raise no warmth popup.
    _openWiring.Reset();
    _openWiring.Add(InventoryManager::OnWearCloth, this, &InventoryView::OnWearCloth);
    _openWiring.Add(InventoryDragHandler::OnClearWearSlot, this, &InventoryView::OnUnwearCloth);
    if (WindowCursor* cursor = WindowCursor::Current()) cursor->EnableMouseCursor();
    OnOpenInventory.Raise();
    OnOpenInventoryAction.Raise();
    ClickFeedback(true);
}

// The panel object and the craft window's own logic are switched together. With no craft window
// the panel still follows the flag, but OnOpenCraftWindow is not raised.
void InventoryView::ShowCraftPanel(bool show) {
    if (GameObject* panel = _craftPanel.Get()) panel->SetActive(show);
    CraftWindow* craft = _inventory ? _inventory->Craft() : nullptr;
    if (!craft) return;
    if (!show) {
        craft->OnHideCraftWindow();
        return;
    }
    craft->OnShowCraftWindow();
    OnOpenCraftWindow.Raise();
}

void InventoryView::CloseInventoryButtonPressed() {
    if (!_isInventoryOpen) return;
    // The click comes before the tutorial gate, so a refused closing is heard; the light pulse
    // waits until the window has really closed.
    ClickFeedback(false);
    if (!TutorialAccessClose) return;
    // A stack still held by a drag goes home before anyone hears of the closing.
    if (InventoryDragHandler* drag = _inventory ? _inventory->DragHandler() : nullptr) drag->CancelDrag();
    // The flag falls before the close events and the canvas goes off after them. Listeners
    // therefore see IsOpen() return false while the window's objects are still enabled.
    _isInventoryOpen = false;
    _openWiring.Reset();
    if (WindowCursor* cursor = WindowCursor::Current()) cursor->DisableMouseCursor();
    OnCloseInventory.Raise();
    OnCloseInventoryAction.Raise();
    ShowOpen(false);
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

// The window is asked to close first, so that its close events have run before the shop opens.
void InventoryView::AddMoneyClick() {
    CloseInventoryButtonPressed();
    if (PlayerManager* player = PlayerManager::Instance()) player->TryOpenShop();
}

void InventoryView::OnShopButtonPressed() {
    CloseInventoryButtonPressed();
    if (PlayerManager* player = PlayerManager::Instance())
        if (GameUI* hud = player->GameUI()) hud->OnShopButtonPressed();
}

void InventoryView::OnMoneyPanelClick() {
    // The position and text are worked out only when something listens. If the label is missing,
    // the tooltip is placed at this view's own position.
    if (!OnDescriptionMoneyPanelClick.Empty()) {
        const Vector3 label = _moneyText ? _moneyText->GetTransform().Position() : GetTransform().Position();
        OnDescriptionMoneyPanelClick.Raise(label, Localize(LocalizationIDs::Description_Money));
    }
    ClickFeedback(false);
}

void InventoryView::ShowShopButtonAnimation(int /*money*/) {
    _isShopButtonAnimated = true;
    if (Animator* animator = _shopButtonAnimator.Get()) animator->SetBool(ShopButtonAnimation, true);
    if (GameObject* button = _shopButton.Get())
        StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&button->GetTransform()), ShopButtonAnimationTime * 0.5f, true));
    // The flag and the animator switch go back together after one second. The animator is fetched
    // again inside the callback, as it may be gone by then.
    Invoke("HideShopButtonAnimation", ShopButtonAnimationTime, [this] {
        _isShopButtonAnimated = false;
        if (Animator* animator = _shopButtonAnimator.Get()) animator->SetBool(ShopButtonAnimation, false);
    });
}

// ---- ammunition -------------------------------------------------------------------------------

void InventoryView::ShowBulletsPanel() {
    const Slot* hand = _inventory ? _inventory->ActiveSlot().get() : nullptr;
    // An empty hand or an item that is no weapon ends here, which also makes the cast below valid.
    // The panel then stays as it was.
    const Item* held = hand && hand->HasItem() ? hand->GetItem() : nullptr;
    if (!held || !held->Is<Weapon>()) return;
    const auto* weapon = static_cast<const Weapon*>(held);
    // Must be set before UpdateBulletsCount, which picks arrows or bullets by this kind.
    _currentWeapon = weapon->WeaponType;
    if (Image* icon = _bulletsIcon.Get(); icon && weapon->Bullet) icon->sprite = weapon->Bullet->Icon;
    UpdateBulletsCount();
    if (GameObject* panel = _bulletsPanel.Get()) panel->SetActive(true);
}

void InventoryView::HideBulletsPanel() {
    if (GameObject* panel = _bulletsPanel.Get()) panel->SetActive(false);
}

void InventoryView::OnShoot() { UpdateBulletsCount(); }

// Only the bow and the rifle count their ammunition; other kinds leave the count as it was.
void InventoryView::UpdateBulletsCount() {
    Text* count = _bulletsCount.Get();
    if (!count || !_inventory) return;
    if (_currentWeapon == WeaponTypes::Bow) count->SetText(std::to_string(_inventory->ResourceCounter().Arrows()));
    else if (_currentWeapon == WeaponTypes::Rifle) count->SetText(std::to_string(_inventory->ResourceCounter().Bullets()));
}

// ---- clothes ----------------------------------------------------------------------------------

void InventoryView::OnWearCloth(const SlotPtr& cloth) { ShowAddedTemperature(cloth, true); }

void InventoryView::OnUnwearCloth(const SlotPtr& cloth) { ShowAddedTemperature(cloth, false); }

void InventoryView::ShowAddedTemperature(const SlotPtr& cloth, bool putOn) {
    Text* text = _addedTemperatureText.Get();
    // The kind check has to come before the cast to Cloth, and the slot must hold an item before
    // its kind can be asked.
    if (!text || !cloth || !cloth->HasItem() || !cloth->GetItem()->Is<Cloth>()) return;
    const auto* item = static_cast<const Cloth*>(cloth->GetItem());
    // The warmth takes the cloth's present condition into account, so the popup shows what this
    // piece gives now and not its full designer value.
    const float warmth = PlayerTemperature::CalculateClothTemperature(item->Temperature, static_cast<float>(cloth->Condition()));
    text->color = putOn ? _addedTempColorUp : _addedTempColorDown;
    // A warmth of 2.5 reads "+2.5°C" when the cloth is put on and "-2.5°C" when it is taken off.
    text->SetText(fmt::format("{}{:.1f}°C", putOn ? "+" : "-", warmth));
    // Restarts the second for the newest text. With a cloth put on at 0 and another taken off at
    // 0.6, the text stays until 1.6; without the cancel the first timer would blank it at 1.0.
    CancelInvoke("HideAddedTemperature");
    Invoke("HideAddedTemperature", AddedTemperatureTime, [this] {
        if (Text* t = _addedTemperatureText.Get()) t->SetText("");
    });
}

void InventoryView::OnClothesShieldBonus() {
    for (const Handle<Image>& outline : _clothesOutline)
        if (Image* image = outline.Get()) image->color = _clothesOfferColor;
}

// The tutorial keeps the window simple: the tab row, the temperature line and the money buttons
// wait for its end, and each step says whether the hotbar and the trash show.
void InventoryView::OnStartTutorial() {
    // Parts that are not set in the scene come back null and are skipped. The access flags are not
    // touched here; they change with each step.
    for (GameObject* part : {_hotbarPanel.Get(), _trash.Get(), _filterPanel.Get(), TemperatureLine(), _plusMoneyButton.Get(), _shopButton.Get()})
        if (part) part->SetActive(false);
}

void InventoryView::OnUpdateTutorialState(const TutorialStateSetting& setting) {
    if (GameObject* hotbar = _hotbarPanel.Get()) hotbar->SetActive(setting.isHotbarEnabled);
    // The step decides the whole trash: its zone shown with the cell still hidden from the start
    // would show a sign that takes nothing.
    for (GameObject* trash : {TrashZone(), _trash.Get()})
        if (trash) trash->SetActive(setting.Inventory.Trash);
    if (GameObject* shop = _shopButton.Get()) shop->SetActive(false);
    // The flags are stored even while the window is closed, because the next opening reads them to
    // decide on the close button and the craft panel.
    TutorialAccessClose = setting.Inventory.CloseInventory;
    TutorialCraftOpen = setting.Inventory.Craft;
    // A step can change while the player has the window open, so the close button and craft panel
    // are then updated on the spot.
    if (!_isInventoryOpen) return;
    if (GameObject* close = _closeInventoryButton.Get()) close->SetActive(TutorialAccessClose);
    const bool containerOpen = _inventory && _inventory->Containers() && _inventory->Containers()->IsContainerOpen();
    // With a container open the craft panel stays as it is, since the container's panel stands in
    // its place.
    if (!containerOpen) ShowCraftPanel(TutorialCraftOpen);
}

void InventoryView::OnFinishTutorial() {
    for (GameObject* part : {_hotbarPanel.Get(), TrashZone(), _trash.Get(), _filterPanel.Get(), TemperatureLine(), _plusMoneyButton.Get(),
                             _shopButton.Get()})
        if (part) part->SetActive(true);
    TutorialAccessClose = TutorialCraftOpen = true;
    // The button is shown right away only in an open window; for a closed one ShowOpen brings it
    // at the next opening.
    if (GameObject* close = _closeInventoryButton.Get(); close && _isInventoryOpen) close->SetActive(true);
}

GameObject* InventoryView::TemperatureLine() const { return _temperatureText ? &_temperatureText->GetGameObject() : nullptr; }

// The zone the trash stands in; a tutorial step shows or hides both.
GameObject* InventoryView::TrashZone() const {
    // Null when there is no trash cell or the cell has no parent; callers skip a null zone.
    Transform* parent = _trash ? _trash->GetTransform().Parent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

bool InventoryView::KeysMayOpen() const {
    if (Time::timeScale() <= 0.0f) return false; // paused
    const PlayerManager* player = PlayerManager::Instance();
    const GameUI* hud = player ? player->GameUI() : nullptr;
    // With no player or no HUD there is nothing to forbid the keys, so they may open the window.
    // Otherwise both button groups must be showing.
    return !hud || (hud->InventoryButtonsShown() && hud->ButtonsShown());
}

void InventoryView::Update() {
    // The key state is read once and the branches exclude each other, so a single press cannot
    // close the window and open it again in the same frame. Closing does not ask KeysMayOpen, so
    // the keys can still close the window while time is stopped. Escape has no part in opening.
    const bool toggle = Input::GetKeyDown("Tab") || Input::GetKeyDown("I");
    if (_isInventoryOpen) {
        if (toggle || Input::GetKeyDown("Escape")) CloseInventoryButtonPressed();
    } else if (toggle && KeysMayOpen()) {
        OpenInventoryButtonPressed();
    }
}

void InventoryView::UpdateMoney(int money) {
    if (Text* text = _moneyText.Get()) text->SetText(std::to_string(money));
}

// The line follows the clock only while the window shows it.
void InventoryView::OnNewMinute(int /*minute*/) {
    if (_isInventoryOpen) WriteTemperature();
}

void InventoryView::WriteTemperature() {
    Text* text = _temperatureText.Get();
    if (!text) return;
    // The controller is looked up on each write instead of being kept, so no pointer to it can go
    // stale. If none is found, the line keeps its old text.
    const auto* temperature = match::FindFirst<TemperatureController>();
    if (!temperature) return;
    text->SetText(fmt::format("{}: {:.1f}°C", Localize(LocalizationIDs::Menu_Temperature), temperature->Temperature()));
}

} // namespace fp
