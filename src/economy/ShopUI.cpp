/*
 * Runs the shop window: opening pauses the game and refreshes the balance and gift offers, closing
 * resumes the game and gives the cursor back. Awake wires the buttons; clicks on categories,
 * tiles, gifts and the offer are passed on as events, so choosing goods and paying are left to
 * listeners, and the public update and animation methods show the results. The open flag guards
 * both directions, which keeps this window's Pause and Resume calls paired. Balance changes are
 * followed only while the window is open.
 */
#include "economy/ShopUI.h"

#include "economy/AdsSystem.h"
#include "economy/GoodPanelUI.h"
#include "economy/Shop.h"
#include "economy/ShopGoods.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/PlayerProgressData.h"
#include "foundation/SaveSystem.h"
#include "foundation/VibrateSystem.h"
#include "items/InventoryManager.h"
#include "player/PCInputHelper.h"
#include "player/PlayerManager.h"
#include "screens/SoundSystem.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(ShopUI);

void ShopUI::Describe(TypeBuilder<ShopUI>& t) {
    t.Field("_categoryButtons", &ShopUI::_categoryButtons)
        .Field("_goodPanels", &ShopUI::_goodPanels)
        .Field("_extraMoneyRVButton", &ShopUI::_extraMoneyRVButton)
        .Field("_extraArrowsRVButton", &ShopUI::_extraArrowsRVButton)
        .Field("_extraBulletsButton", &ShopUI::_extraBulletsButton)
        .Field("_shopContainerButton", &ShopUI::_shopContainerButton)
        .Field("_dailyRewardButton", &ShopUI::_dailyRewardButton)
        .Field("_closeButton", &ShopUI::_closeButton)
        .Field("_moneyPanel", &ShopUI::_moneyPanel)
        .Field("_resourceIconTemplate", &ShopUI::_resourceIconTemplate)
        .Field("_offerButton", &ShopUI::_offerButton)
        .Field("_offerTimerText", &ShopUI::_offerTimerText)
        .Field("_resourceIcons", &ShopUI::_resourceIcons)
        .Field("_moneyText", &ShopUI::_moneyText)
        .Field("_rvMoneyText", &ShopUI::_rvMoneyText)
        .Field("_rvArrowsText", &ShopUI::_rvArrowsText)
        .Field("_rvBulletsText", &ShopUI::_rvBulletsText)
        .ReadOnly("_isShopOpen", &ShopUI::IsOpen);
    t.Method("TryToShow", &ShopUI::TryToShow);
    t.Method("TryToHide", &ShopUI::TryToHide);
    t.Method("OnShopContainerButtonClicked", &ShopUI::OnShopContainerButtonClicked);
    t.Method("OnDailyRewardButtonClicked", &ShopUI::OnDailyRewardButtonClicked);
    t.Method("OnOfferButtonClick", &ShopUI::OnOfferButtonClick);
    t.Method("OnMoneyPanelClick", &ShopUI::OnMoneyPanelClick);
}

namespace {
void SetShown(const Handle<Button>& b, bool shown) {
    if (Button* button = b.Get()) button->GetGameObject().SetActive(shown);
}
// The function-local defaults outlive the call, so a reference can be returned even when there is
// no ads system.
const AdsSettings& GiftSettings() {
    static const AdsSettings defaults;
    const AdsSystem* ads = AdsSystem::Instance();
    return ads ? ads->Settings() : defaults;
}
int NextMoneyGift() {
    const AdsSystem* ads = AdsSystem::Instance();
    const int paid = ads && ads->Data ? ads->Data->RVMoneyCounter : 0;
    // The gift grows by a fixed step with the stored counter: a base of 50, a step of 10 and a
    // counter of 3 would give 50 + 3 * 10 = 80. Without stored data the counter is 0 and the base
    // alone remains.
    return GiftSettings().MoneyForRV + paid * GiftSettings().AdditiveMoneyForRV;
}
} // namespace

void ShopUI::ClickFeedback() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

void ShopUI::Awake() {
    if (_panel) _panel->SetActive(false);
    if (_background) _background->SetEnabled(false);
    // Starting from an empty set keeps a second Awake from doubling the click handlers.
    _buttons.Reset();
    for (size_t i = 0; i < _categoryButtons.size(); ++i)
        if (Button* b = _categoryButtons[i].Get())
            _buttons.Add(b->onClick, [this, i] {
                // The index is captured and the handle looked up again after the event, since a
                // listener could have destroyed the button.
                OnCategoryButtonClick.Raise(static_cast<int>(i));
                if (Button* pressed = _categoryButtons[i].Get())
                    StartRoutine(BraskLibrary::PopScale(&pressed->GetTransform(), 0.2f, true));
                ClickFeedback();
            });
    // The number raised is the tile's place in _goodPanels, the same index UpdateGoodsList passes
    // to SetData, so a listener can match the click to the good shown.
    for (size_t i = 0; i < _goodPanels.size(); ++i)
        if (GoodPanelUI* tile = _goodPanels[i].Get())
            if (Button* buy = tile->_buyButton.Get())
                _buttons.Add(buy->onClick, [this, i] {
                    OnBuyButtonClick.Raise(static_cast<int>(i));
                    ClickFeedback();
                });
    // The lambda keeps a reference to an event that is a member of this window, so the connection
    // must not outlive the window; OnDestroy drops it.
    auto gift = [this](const Handle<Button>& handle, Event<Button*>& event) {
        if (Button* b = handle.Get())
            _buttons.Add(b->onClick, [b, &event] {
                event.Raise(b);
                ClickFeedback();
            });
    };
    gift(_extraMoneyRVButton, OnRVMoneyClick);
    gift(_extraArrowsRVButton, OnRVArrowsClick);
    gift(_extraBulletsButton, OnRVBulletsClick);
    if (Button* b = _shopContainerButton.Get()) _buttons.Add(b->onClick, [this] { OnShopContainerButtonClicked(); });
    if (Button* b = _dailyRewardButton.Get()) _buttons.Add(b->onClick, [this] { OnDailyRewardButtonClicked(); });
    if (Button* b = _offerButton.Get()) _buttons.Add(b->onClick, [this] { OnOfferButtonClick(); });
    if (Button* b = _moneyPanel.Get()) _buttons.Add(b->onClick, [this] { OnMoneyPanelClick(); });
    if (Button* b = _closeButton.Get()) _buttons.Add(b->onClick, [this] {
        ClickFeedback();
        TryToHide();
    });
    HideOfferButton();
}

void ShopUI::OnDestroy() {
    _buttons.Reset();
    _moneyWiring.Reset();
}

void ShopUI::TryToShow() {
    // A second call while open must stop here, or it would pause again and count another opening.
    if (_isShopOpen) return;
    if (input) input->EnableMouseCursor();
    GameController::Pause();
    if (_background) {
        _background->color.a = 0; // the designer colour fades in
        _background->SetEnabled(true);
        StartRoutine(BraskLibrary::ChangeImageAlpha(_background, 1.0f, AnimationTime));
    }
    if (_panel) {
        // The scale is zeroed before activation so that the panel does not flash at full size
        // before the pop begins.
        _panel->GetTransform().SetLocalScale(Vector3(0));
        _panel->SetActive(true);
        StartRoutine(BraskLibrary::PopScaleFromZero(&_panel->GetTransform(), AnimationTime));
    }
    _isShopOpen = true;
    const SaveSystem* save = SaveSystem::Instance();
    UpdateMoneyCount(save ? save->GetMoney() : 0);
    UpdateRVMoneyInfo();
    // A gift of ammunition is offered only while the player is short of it, and once gone stays
    // gone for the scene.
    const PlayerManager* player = PlayerManager::Instance();
    const InventoryManager* inventory = player ? player->Inventory() : nullptr;
    const Shop* shop = GetComponent<Shop>();
    // Compares the stock with the gift size: for a gift of 10, holding 9 shows +10 and holding 10
    // hides the button. Without an inventory or an item the stock counts as 0, so a positive gift
    // keeps its button.
    auto ammo = [&](const Handle<Button>& button, const Handle<Text>& text, const Item* item, int gift) {
        const int held = inventory && item ? inventory->GetItemCount(item) : 0;
        if (held < gift) {
            if (Text* t = text.Get()) t->SetText(fmt::format("+{}", gift));
        } else {
            SetShown(button, false);
        }
    };
    ammo(_extraArrowsRVButton, _rvArrowsText, shop ? shop->_arrowForRV : nullptr, GiftSettings().ArrowsForRV);
    ammo(_extraBulletsButton, _rvBulletsText, shop ? shop->_bulletsForRv : nullptr, GiftSettings().BulletsForRV);
    if (SaveSystem* saves = SaveSystem::Instance()) {
        TutorialData& tutorial = saves->Tutorial();
        tutorial.IsShopTutorialPassed = true;
        // Counted before OnOpenShop is raised, so listeners see this opening included.
        // ShopThoughts reads the same counter to end its hints.
        ++tutorial.ShopOpeningCount;
    }
    OnOpenShop.Raise();
    if (input) input->EnableMouseCursor();
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
    _moneyWiring.Reset();
    _moneyWiring.Add(PlayerProgressData::OnChangeMoney, this, &ShopUI::UpdateMoneyCount);
}

void ShopUI::TryToHide() {
    if (!_isShopOpen) return;
    // Cleared before the event, so IsOpen is already false for listeners and a nested TryToHide
    // returns at once.
    _isShopOpen = false;
    OnCloseShop.Raise();
    Window::Hide();
    if (input) input->DisableMouseCursor();
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
    _moneyWiring.Reset();
    GameController::Resume();
}

void ShopUI::UpdateGoodsList(const GoodsList& list) {
    // The category's number doubles as its button index: showing Clothes, which is 2, disables
    // button 2 and enables the others, so the shown category cannot be clicked again.
    for (size_t i = 0; i < _categoryButtons.size(); ++i)
        if (Button* b = _categoryButtons[i].Get()) b->interactable = static_cast<int>(i) != static_cast<int>(list.Category);
    for (size_t i = 0; i < _goodPanels.size(); ++i) {
        GoodPanelUI* tile = _goodPanels[i].Get();
        if (!tile) continue;
        // Tiles past the end of the list or facing a null good are hidden: with 8 tiles and 5
        // goods, tiles 5 to 7 go.
        if (i < list.Goods.size() && list.Goods[i]) tile->SetData(list.Goods[i], static_cast<int>(i));
        else tile->Hide();
    }
}

void ShopUI::ShowOfferButton(const OfferDataObject* offer) {
    // Without an offer or a sprite name the button is still shown, with the sprite it already had.
    SetShown(_offerButton, true);
    if (Button* b = _offerButton.Get(); b && offer && !offer->OfferButton.empty())
        if (Image* image = b->GetComponent<Image>()) image->sprite = offer->OfferButton;
}

void ShopUI::HideOfferButton() { SetShown(_offerButton, false); }

void ShopUI::UpdateOfferTimer(int h, int m, int s) {
    // Parts are padded to two digits, so 1, 5 and 9 read 01:05:09.
    if (Text* t = _offerTimerText.Get()) t->SetText(fmt::format("{:02}:{:02}:{:02}", h, m, s));
}

void ShopUI::UpdateRVMoneyInfo() {
    if (Text* t = _rvMoneyText.Get()) t->SetText(fmt::format("+{}", NextMoneyGift()));
}

void ShopUI::HideRVMoneyButton() { SetShown(_extraMoneyRVButton, false); }

void ShopUI::UpdateMoneyCount(int money) {
    if (Text* t = _moneyText.Get()) t->SetText(std::to_string(money));
}

void ShopUI::FlyIcon(Transform& from, const std::string& sprite, Transform* to, float delay) {
    // The target is checked before anything is created, so no icon is left behind with nowhere to
    // fly.
    if (_resourceIconTemplate.empty() || !to) return;
    GameObject* icon = Engine::Current().Instantiate(_resourceIconTemplate, &GetTransform());
    if (!icon) return;
    icon->GetTransform().SetPosition(from.Position());
    if (Image* image = icon->GetComponent<Image>()) image->sprite = sprite;
    Handle<Transform> moving(&icon->GetTransform());
    // The icon exists from the start, so turning and shrinking are given the delay as well as the
    // flight: a delay of 0.2 makes 0.9 seconds, and removal follows at about 1.0.
    const float time = delay + ResourceFlyingTime;
    StartRoutine(BraskLibrary::LinearMovementWithDelay(moving, to->Position(), ResourceFlyingTime, delay));
    StartRoutine(BraskLibrary::RotateAroundZ(moving, 360.0f, time));
    StartRoutine(BraskLibrary::LocalScale(moving, Vector3(0), time));
    // A handle is captured instead of a pointer because the icon can be destroyed before the timer
    // fires.
    Handle<GameObject> gone(icon);
    Invoke("RemoveFlyingIcon", time + 0.1f, [gone] {
        if (GameObject* g = gone.Get()) Object::Destroy(g);
    });
}

void ShopUI::AnimateResourcePlacementToInventory(int tile, const GoodDataObject& good) {
    if (tile < 0 || tile >= static_cast<int>(_goodPanels.size())) return;
    GoodPanelUI* panel = _goodPanels[static_cast<size_t>(tile)].Get();
    if (!panel) return;
    StartRoutine(BraskLibrary::PopScale(&panel->GetTransform(), 0.3f, true));
    Transform* container = _shopContainerButton ? &_shopContainerButton->GetTransform() : nullptr;
    const auto& cells = panel->Items();
    // Departures are spaced 0.1 seconds apart by index, so a skipped entry leaves its gap, and
    // items beyond the last cell get no flight.
    for (size_t i = 0; i < good.Items.size() && i < cells.size(); ++i)
        if (GameObject* cell = cells[i].Get(); cell && good.Items[i])
            FlyIcon(cell->GetTransform(), good.Items[i]->Icon, container, static_cast<float>(i) * 0.1f);
    // Coins start from the first cell too; index 0 is the Money entry of ResourceAnimationType.
    if (good.IsSellingGameCurrency && !cells.empty() && cells[0] && _moneyText && !_resourceIcons.empty())
        FlyIcon(cells[0]->GetTransform(), _resourceIcons[0], &_moneyText->GetTransform(), 0);
}

void ShopUI::AnimateGettingResource(Button* from, ResourceAnimationType type) {
    if (!from) return;
    StartRoutine(BraskLibrary::PopScale(&from->GetTransform(), 0.3f, true));
    const auto index = static_cast<size_t>(type);
    const std::string sprite = index < _resourceIcons.size() ? _resourceIcons[index] : std::string{};
    // Coins fly to the balance, ammunition to the pick-up button. If the target is missing,
    // FlyIcon does nothing and only the pop of the pressed button remains.
    Transform* to = type == ResourceAnimationType::Money ? (_moneyText ? &_moneyText->GetTransform() : nullptr)
                                                         : (_shopContainerButton ? &_shopContainerButton->GetTransform() : nullptr);
    FlyIcon(from->GetTransform(), sprite, to, 0);
}

// The box opens in the inventory window, whose opening clicks; only the pulse is the shop's.
void ShopUI::OnShopContainerButtonClicked() {
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
    // Closing comes first, so OnCloseShop has been raised and the game resumed before listeners
    // are told to open the container.
    TryToHide();
    OnOpenShopContainer.Raise();
}

void ShopUI::OnDailyRewardButtonClicked() {
    ClickFeedback();
    OnOpenDailyRewardWindow.Raise();
}

void ShopUI::OnOfferButtonClick() {
    ClickFeedback();
    OnOfferButtonClicked.Raise();
}

void ShopUI::OnMoneyPanelClick() {
    ClickFeedback();
    // Takes the same path as a category button by raising 4, so listeners need no separate case.
    OnCategoryButtonClick.Raise(static_cast<int>(GoodsCategories::Currency));
}

} // namespace fp
