/*
 * Shows the gift calendar, hands out the day's gift and tells what a tapped gift is. The shop's
 * open event runs Init, which fills the cells from DailyReward's gifts and record; a claim
 * delivers the gift to a shop container, raises the claim event and then has DailyReward move the
 * day on. A cell's tap comes back from DailyRewardItemUI as a zero-based index. The calendar's
 * state lives in DailyReward, while two flags here, for the window and its info panel, turn away
 * repeated opens, closes and taps.
 */
#include "progression/DailyRewardWindow.h"
#include "progression/DailyRewardItemUI.h"

#include "economy/ShopContainerHandler.h"
#include "economy/ShopUI.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runner/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/VibrateSystem.h"
#include "items/Item.h"
#include "items/Slot.h"
#include "player/PlayerManager.h"
#include "progression/DailyReward.h"
#include "screens/GameUI.h"
#include "screens/SoundSystem.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(DailyRewardWindow);
FP_REGISTER(DailyRewardItemUI);

namespace {
// Every button of the calendar clicks and gives a light pulse.
void Tap() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}
} // namespace

void DailyRewardWindow::Describe(TypeBuilder<DailyRewardWindow>& t) {
    t.Field("_shopContainer", &DailyRewardWindow::_shopContainer)
        .Field("_cells", &DailyRewardWindow::_cells)
        .Field("_claimButton", &DailyRewardWindow::_claimButton)
        .Field("_claimText", &DailyRewardWindow::_claimText)
        .Field("_headerText", &DailyRewardWindow::_headerText)
        .Field("_descriptionText", &DailyRewardWindow::_descriptionText)
        .Field("_alreadyCollectedText", &DailyRewardWindow::_alreadyCollectedText)
        .Field("_itemInfoPanel", &DailyRewardWindow::_itemInfoPanel)
        .Field("_itemInfoText", &DailyRewardWindow::_itemInfoText)
        .Field("_claimParticle", &DailyRewardWindow::_claimParticle)
        .Field("_isOpen", &DailyRewardWindow::_isOpen)
        .Field("_isItemInfoPanelShowed", &DailyRewardWindow::_isItemInfoPanelShowed);
    t.Method("Init", &DailyRewardWindow::Init);
    t.Method("Hide", &DailyRewardWindow::Hide);
    t.Method("OnClaimRewardClick", &DailyRewardWindow::OnClaimRewardClick);
    // This name is also passed as a string to Invoke and CancelInvoke, so a rename has to change
    // it here and in those calls.
    t.Method("OnHideItemInfo", &DailyRewardWindow::OnHideItemInfo);
}

DailyRewardItemUI* DailyRewardWindow::Cell(int index) const {
    return index >= 0 && index < static_cast<int>(_cells.size()) ? _cells[static_cast<size_t>(index)].Get() : nullptr;
}

bool DailyRewardWindow::IsClaimShown() const {
    return _claimButton && _claimButton->GetGameObject().ActiveSelf() && _claimButton->interactable;
}

void DailyRewardWindow::SetEvents() {
    // Dropping the old connections first keeps a second call from connecting Init twice.
    _wiring.Reset();
    _wiring.Add(ShopUI::OnOpenDailyRewardWindow, this, &DailyRewardWindow::Init);
}

void DailyRewardWindow::Init() {
    if (_isOpen) return;
    Window::Init();
    _isOpen = true;
    if (_headerText) _headerText->SetKey("DailyReward_Header");
    if (_descriptionText) _descriptionText->SetKey("DailyReward_Desc");
    if (_claimText) _claimText->SetKey("Shop_Claim");
    FillCells();
    const bool available = !DailyReward::Collected() && DailyReward::CurrentRewardItem();
    if (_claimButton) {
        _claimButton->GetGameObject().SetActive(available);
        _claimButton->interactable = available;
        _claimButton->GetTransform().SetLocalScale(Vector3(1)); // a pop cut short by a close
    }
    if (_alreadyCollectedText) {
        _alreadyCollectedText->GetGameObject().SetActive(!available);
        _alreadyCollectedText->SetKey("DailyReward_AlreadyCollected");
    }
    // Each opening starts with the info panel hidden and its flag cleared; a flag left set would
    // make OnItemClick ignore taps.
    CancelInvoke("OnHideItemInfo");
    OnHideItemInfo();
}

void DailyRewardWindow::FillCells() {
    const std::string day = Services::Localization().Get("Menu_Day");
    const auto& gifts = DailyReward::Items();
    const int today = DailyReward::Data().CurrentDay;
    const bool available = !DailyReward::Collected();
    // With CurrentDay 3, cells 0 to 2 are marked collected and cell 3, shown as day 4, is current
    // if its gift is open. With CurrentDay back at 0 no cell is collected. Gifts past the last
    // cell are skipped, because Cell gives null for them.
    for (int m = 0; m < static_cast<int>(gifts.size()); ++m)
        if (DailyRewardItemUI* cell = Cell(m)) cell->Initialize(this, gifts[static_cast<size_t>(m)], day, m + 1, m < today, m == today && available);
    if (gifts.size() != _cells.size())
        Log::Warning("DailyRewardWindow: {} gifts for {} day cells", gifts.size(), _cells.size());
}

void DailyRewardWindow::OnClaimRewardClick() {
    const DailyRewardItem* gift = DailyReward::CurrentRewardItem();
    if (!_isOpen || DailyReward::Collected() || !gift) return;
    // Data() gives a reference to the live record, whose day moves on in OnClaimDailyReward, so
    // the index is copied for the cell, the event and that call.
    const int today = DailyReward::Data().CurrentDay;
    // The button answers the press with a pop and only then goes, so the player sees the claim
    // taken; it takes no second press meanwhile. The note where to find the gift takes its place.
    if (Button* claim = _claimButton.Get()) {
        claim->interactable = false;
        StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&claim->GetTransform()), ClaimPopTime, true));
        StartRoutine(BraskLibrary::Deactivate(Handle<GameObject>(&claim->GetGameObject()), ClaimPopTime));
    }
    if (_alreadyCollectedText) {
        _alreadyCollectedText->SetKey("DailyReward_RewardInContainer");
        // The new text is set at once but shown after 0.3 seconds, the same delay that takes the
        // button away, so the two don't overlap.
        StartRoutine(BraskLibrary::Activate(Handle<GameObject>(&_alreadyCollectedText->GetGameObject()), ClaimPopTime));
    }
    // A gift of count 5 goes out as one full-condition slot holding 5. A day with no item, or a
    // count of zero or less, delivers nothing, yet the claim goes on below, so such a day does not
    // hold the calendar up.
    if (gift->Item && gift->Count > 0) {
        const std::vector<SlotPtr> stack{std::make_shared<Slot>(gift->Item, gift->Count, Slot::FullCondition)};
        if (ShopContainerHandler* box = _shopContainer.Get()) box->Deliver(stack);
        else ShopContainerHandler::DeliverAnywhere(stack);
    } else {
        Log::Warning("DailyReward: day {} has no gift to deliver", today + 1);
    }
    // The marks are passed outright because the record still names this day: FillCells would leave
    // the cell uncollected until the day moves on.
    if (DailyRewardItemUI* cell = Cell(today)) cell->Initialize(this, *gift, Services::Localization().Get("Menu_Day"), today + 1, true, false);
    OnClaimRewardClicked.Raise(today);
    // The calendar moves on after everyone heard which day was claimed.
    DailyReward::OnClaimDailyReward(today);
    Tap();
    if (ParticleSystem* burst = _claimParticle.Get()) burst->Play();
}

void DailyRewardWindow::OnItemClick(int index) {
    const auto& gifts = DailyReward::Items();
    // Taps are dropped while the panel is up, which keeps two gifts from sharing the one panel and
    // its timer.
    if (_isItemInfoPanelShowed || index < 0 || index >= static_cast<int>(gifts.size())) return;
    const Item* item = gifts[static_cast<size_t>(index)].Item;
    _isItemInfoPanelShowed = true;
    if (_itemInfoText) _itemInfoText->SetText(item ? Services::Localization().Get(ToKey(item->LocalDesc)) : "");
    if (GameObject* panel = _itemInfoPanel.Get()) {
        Transform& t = panel->GetTransform();
        if (DailyRewardItemUI* cell = Cell(index)) {
            t.SetPosition(cell->GetTransform().Position());
            StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&cell->GetTransform()), ItemInfoPopTime, true));
        }
        // Scaled to zero before it is switched on, so the panel can't flash at the size it last
        // had.
        t.SetLocalScale(Vector3(0));
        panel->SetActive(true);
        StartRoutine(BraskLibrary::PopScaleFromZero(Handle<Transform>(&t), ItemInfoPopTime));
        StartRoutine(BraskLibrary::PopScaleToZeroDelay(Handle<Transform>(&t), ItemInfoPopTime, ItemInfoPanelDelay));
    }
    // Set even with no panel wired, or the shown flag would stay on and block later taps. The
    // shrink waits 1.5 seconds and takes 0.3, ending at 1.8, so hiding at 1.9 doesn't cut it off.
    Invoke("OnHideItemInfo", ItemInfoHideTime);
}

void DailyRewardWindow::OnHideItemInfo() {
    if (_itemInfoPanel) _itemInfoPanel->SetActive(false);
    _isItemInfoPanelShowed = false;
}

// The close button's press.
void DailyRewardWindow::Hide() {
    if (!_isOpen) return;
    Tap();
    _isOpen = false;
    // Without this, a tap just before closing would leave a timer that could shut the info panel
    // of the next opening.
    CancelInvoke("OnHideItemInfo");
    OnHideItemInfo();
    // The shop stays open underneath and keeps the game paused until it closes itself.
    HideKeepingPause();
    if (PlayerManager* player = PlayerManager::Instance())
        if (GameUI* hud = player->GameUI()) hud->OnShopButtonPressed();
}

// --- One day ----------------------------------------------------------------------------

void DailyRewardItemUI::Describe(TypeBuilder<DailyRewardItemUI>& t) {
    t.Field("_infoButton", &DailyRewardItemUI::_infoButton)
        .Field("_dayText", &DailyRewardItemUI::_dayText)
        .Field("_icon", &DailyRewardItemUI::_icon)
        .Field("_countText", &DailyRewardItemUI::_countText)
        .Field("_collectedMark", &DailyRewardItemUI::_collectedMark)
        .Field("_currentMark", &DailyRewardItemUI::_currentMark)
        .Field("_dayNumber", &DailyRewardItemUI::_dayNumber)
        .Field("_isCollected", &DailyRewardItemUI::_isCollected)
        .Field("_isCurrent", &DailyRewardItemUI::_isCurrent);
    t.Method("OnItemClick", &DailyRewardItemUI::OnItemClick);
}

// Rewrites every mark on each call, so one cell serves both the first fill and the change to
// collected after a claim. The window is kept as a plain pointer and has to outlive the cell's
// taps.
void DailyRewardItemUI::Initialize(DailyRewardWindow* window, const DailyRewardItem& gift, const std::string& localizedDay, int dayNumber,
                                   bool isCollected, bool currentReward) {
    _window = window;
    _dayNumber = dayNumber;
    _isCollected = isCollected;
    _isCurrent = currentReward;
    if (_dayText) _dayText->SetText(fmt::format("{} #{}", localizedDay, dayNumber));
    if (_icon) _icon->sprite = gift.Item ? gift.Item->Icon : "";
    if (_countText) _countText->SetText(fmt::format("x{}", gift.Count));
    if (_infoButton) _infoButton->interactable = !isCollected;
    if (_collectedMark) _collectedMark->SetActive(isCollected);
    if (_currentMark) _currentMark->SetActive(currentReward);
}

void DailyRewardItemUI::OnItemClick() {
    if (_isCollected || !_window) return;
    Tap();
    // Back to the zero-based index of the gift list: day 5 asks for gift 4.
    _window->OnItemClick(_dayNumber - 1);
}

} // namespace fp
