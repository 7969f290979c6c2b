#include "items/InventoryView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/LocalizationIDs.h"
#include "foundation/PlayerProgressData.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "foundation/WindowCursor.h"
#include "items/ContainerItemsManager.h"
#include "items/CraftWindow.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryManager.h"
#include "player/NeedController.h"
#include "player/PlayerManager.h"
#include "screens/GameUI.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(InventoryView);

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
        .Field("_isInventoryOpen", &InventoryView::_isInventoryOpen)
        .Field("TutorialAccessOpen", &InventoryView::TutorialAccessOpen)
        .Field("TutorialAccessClose", &InventoryView::TutorialAccessClose)
        .Field("TutorialCraftOpen", &InventoryView::TutorialCraftOpen);
    t.Method("OpenInventoryButtonPressed", &InventoryView::OpenInventoryButtonPressed);
    t.Method("CloseInventoryButtonPressed", &InventoryView::CloseInventoryButtonPressed);
}

void InventoryView::Awake() {
    if (GameObject* close = _closeInventoryButton.Get()) close->SetActive(false);
}

void InventoryView::Init(InventoryManager& inventory) {
    _inventory = &inventory;
    ShowOpen(false);
    _wiring.Reset();
    _wiring.Add(PlayerProgressData::OnChangeMoney, this, &InventoryView::UpdateMoney);
    _wiring.Add(TimeSystem::NewMinute, this, &InventoryView::OnNewMinute);
}

void InventoryView::OnDestroy() { _wiring.Reset(); }

void InventoryView::ShowOpen(bool open) {
    if (Canvas* canvas = _inventoryCanvas.Get()) canvas->SetEnabled(open);
    if (CanvasRaycaster* input = _inventoryRaycaster.Get()) input->SetEnabled(open);
    if (Image* background = _inventoryBackground.Get()) background->SetEnabled(open);
    if (GameObject* close = _closeInventoryButton.Get()) close->SetActive(open);
    if (!open)
        if (GameObject* craft = _craftPanel.Get()) craft->SetActive(false);
}

void InventoryView::OpenInventoryButtonPressed() {
    if (_isInventoryOpen || !TutorialAccessOpen) return;
    _isInventoryOpen = true;
    ShowOpen(true);
    if (Image* background = _inventoryBackground.Get()) {
        background->color = Color(0, 0, 0, 0);
        StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(background), BackgroundAlpha, AnimationTime));
    }
    if (const SaveSystem* save = SaveSystem::Instance()) UpdateMoney(save->GetMoney());
    if (GameObject* window = _inventoryWindow.Get()) {
        int i = 0;
        for (Transform* child : window->GetTransform().Children()) {
            child->SetLocalScale(Vector3(0.0f));
            StartRoutine(BraskLibrary::LocalScaleWithDelay(PopStagger * static_cast<float>(i++), Handle<Transform>(child),
                                                           Vector3(1.0f), AnimationTime));
        }
    }
    if (_temperatureText && _temperatureText->text.empty()) WriteTemperature();
    // The window opens on the container bound for this opening only.
    if (ContainerItemsManager* containers = _inventory ? _inventory->Containers() : nullptr) containers->SetContainer(_containerPending ? _container : nullptr);
    _containerPending = false;
    const bool containerOpen = _inventory && _inventory->Containers() && _inventory->Containers()->IsContainerOpen();
    if (GameObject* zone = _characterZone.Get()) zone->SetActive(!containerOpen);
    ShowCraftPanel(!containerOpen && TutorialCraftOpen);
    if (WindowCursor* cursor = WindowCursor::Current()) cursor->EnableMouseCursor();
    OnOpenInventory.Raise();
    OnOpenInventoryAction.Raise();
}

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
    if (!_isInventoryOpen || !TutorialAccessClose) return;
    // A stack still held by a drag goes home before anyone hears of the closing.
    if (InventoryDragHandler* drag = _inventory ? _inventory->DragHandler() : nullptr) drag->CancelDrag();
    _isInventoryOpen = false;
    if (WindowCursor* cursor = WindowCursor::Current()) cursor->DisableMouseCursor();
    OnCloseInventory.Raise();
    OnCloseInventoryAction.Raise();
    ShowOpen(false);
}

bool InventoryView::KeysMayOpen() const {
    if (Time::timeScale() <= 0.0f) return false; // paused
    const PlayerManager* player = PlayerManager::Instance();
    const GameUI* hud = player ? player->GameUI() : nullptr;
    return !hud || (hud->InventoryButtonsShown() && hud->ButtonsShown());
}

void InventoryView::Update() {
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
    const auto* temperature = Engine::Current().FindFirst<TemperatureController>();
    if (!temperature) return;
    text->SetText(fmt::format("{}: {:.1f}°C", Localize(LocalizationIDs::Menu_Temperature), temperature->Temperature()));
}

} // namespace fp
