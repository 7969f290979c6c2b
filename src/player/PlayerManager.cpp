#include "player/PlayerManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "player/ControllerSettingsUI.h"
#include "player/HealthController.h"
#include "player/MobileController.h"
#include "player/MouseLook.h"
#include "player/PCInputHelper.h"
#include "player/PlayerTemperature.h"
#include "screens/HudWindows.h"
#include "screens/MessagesUI.h"
#include "screens/TimeSkipUI.h"
#include "wildlife/DamageSenseTargetSupplier.h"
#include "world/BuildingHandler.h"

// Neighbours that land step by step; the hub wires each once it exists.
#if __has_include("player/RigidbodyFirstPersonController.h")
#include "player/RigidbodyFirstPersonController.h"
#define FP_HAS_MOVEMENT 1
#endif

namespace fp {

FP_REGISTER(PlayerManager);

void PlayerManager::Describe(TypeBuilder<PlayerManager>& t) {
    t.Field("_inventoryTemplate", &PlayerManager::_inventoryTemplate);
    t.Field("_messageUITemplate", &PlayerManager::_messageUITemplate);
    t.Field("_gameUITemplate", &PlayerManager::_gameUITemplate);
    t.Field("_timeSkipUITemplate", &PlayerManager::_timeSkipUITemplate);
    t.Field("_pauseUITemplate", &PlayerManager::_pauseUITemplate);
    t.Field("_controlUITemplate", &PlayerManager::_controlUITemplate);
    t.Field("_gameOverUITemplate", &PlayerManager::_gameOverUITemplate);
    t.Field("_sleepUITemplate", &PlayerManager::_sleepUITemplate);
    t.Field("_shopUITemplate", &PlayerManager::_shopUITemplate);
    t.Field("_lastThought", &PlayerManager::_lastThought);
}

PlayerManager::~PlayerManager() = default;

// --- Initialisation ---------------------------------------------------------------------

void PlayerManager::AfterInit() {
    CreateInventory();
    CreateInterface();
    InitMovement();
    FindComponents();
    WireComponents();
}

GameObject* PlayerManager::CreateWindow(const std::string& templateName, const std::string& name, Transform* parent) {
    if (templateName.empty()) return nullptr;
    GameObject* window = Engine::Current().Instantiate(templateName, parent);
    if (!window) {
        Log::Error("Player: the window template \"{}\" is missing", templateName);
        return nullptr;
    }
    window->SetName(name);
    return window;
}

void PlayerManager::CreateInventory() {
    GameObject* inventory = CreateWindow(_inventoryTemplate, "Inventory", nullptr);
    if (!inventory) return;
    inventory->GetTransform().SetSiblingIndex(3);
    _inventory = inventory->GetComponent<InventoryManager>();
}

void PlayerManager::CreateInterface() {
    Engine& engine = Engine::Current();
    GameObject* root = engine.CreateObject("UI");
    _uiRoot = root;
    Transform* rootTransform = &root->GetTransform();
    // The inventory window's interface is the inventory template's first child.
    if (_inventory && _inventory->GetTransform().ChildCount() > 0)
        _inventory->GetTransform().GetChild(0)->SetParent(rootTransform, false);

    if (GameObject* control = CreateWindow(_controlUITemplate, "Control UI", rootTransform))
        _controlUI = control->GetComponentInChildren<ControllerSettingsUI>(true);
    GameObject* game = CreateWindow(_gameUITemplate, "Game UI", rootTransform);
    if (GameObject* messages = CreateWindow(_messageUITemplate, "Information UI", rootTransform))
        _messageUI = messages->GetComponentInChildren<fp::MessagesUI>(true);
    if (GameObject* pause = CreateWindow(_pauseUITemplate, "Pause UI", rootTransform))
        _pauseUI = pause->GetComponentInChildren<fp::PauseUI>(true);
    _inventoryView = root->GetComponentInChildren<InventoryView>(true);
    _damageSense = GetGameObject().GetComponentInChildren<DamageSenseTargetSupplier>(true);
    if (GameObject* over = CreateWindow(_gameOverUITemplate, "Game Over UI", rootTransform))
        _gameOverUI = over->GetComponentInChildren<fp::GameOverUI>(true);
    if (GameObject* sleep = CreateWindow(_sleepUITemplate, "Sleep UI", rootTransform))
        _sleepUI = sleep->GetComponentInChildren<fp::SleepUI>(true);
    GameObject* shop = CreateWindow(_shopUITemplate, "Shop UI", rootTransform);
    if (GameObject* skip = CreateWindow(_timeSkipUITemplate, "Skipping Time UI", rootTransform))
        _timeSkipUI = skip->GetComponentInChildren<fp::TimeSkipUI>(true);
    (void)game;
    (void)shop;

    rootTransform->SetSiblingIndex(1);
    GetTransform().Root().SetSiblingIndex(2);
}

void PlayerManager::InitMovement() {
    GameObject& player = GetGameObject();
    _mobileFpsController = player.GetComponent<MobileController>();
#ifdef FP_HAS_MOVEMENT
    _controller = player.GetComponent<RigidbodyFirstPersonController>();
#endif
    if (_mobileFpsController) _mobileFpsController->Init(_controlUI ? &_controlUI->GetGameObject() : nullptr);
}

void PlayerManager::FindComponents() {
    GameObject& player = GetGameObject();
    _temperature = player.GetComponent<PlayerTemperature>();
    _health = player.GetComponentInChildren<HealthController>(true);
    _buildHandler = player.GetComponentInChildren<BuildingHandler>(true);
}

void PlayerManager::WireComponents() {
    // The look model exists only once the controller has started, so the cursor switch reaches it
    // when it is used rather than now.
    Handle<RigidbodyFirstPersonController> controller = _controller;
    _pcInputHelper = std::make_unique<PCInputHelper>([controller](bool lockCursor) {
#ifdef FP_HAS_MOVEMENT
        if (controller && controller->Look) controller->Look->SetLockCursor(lockCursor);
#else
        (void)controller;
        (void)lockCursor;
#endif
    });
    if (_health) _health->Init();
    if (_pauseUI) _pauseUI->SetGameUI(nullptr);
    if (_temperature) _temperature->Init(_inventory.Get());
}

// --- Scene start ------------------------------------------------------------------------

void PlayerManager::Start() {
    if (_sceneStarted) return;
    _sceneStarted = true;
    TimeSystem* time = TimeSystem::Instance();
    if (time) time->OnGameStarted();
    if (SaveSystem* save = SaveSystem::Instance()) save->OnLoadScene(nullptr, time);
}

void PlayerManager::OnDestroy() { ClearEvents(); }

// --- Reaching the player ----------------------------------------------------------------

bool PlayerManager::IsUnderAttack() const { return _damageSense && _damageSense->IsAttacked(); }

void PlayerManager::TryOpenInventory() {
    if (_inventoryView) _inventoryView->OpenInventoryButtonPressed();
}

void PlayerManager::TryCloseInventory() {
    if (_inventoryView) _inventoryView->CloseInventoryButtonPressed();
}

void PlayerManager::TryOpenShop() {}

void PlayerManager::TryToOpenContainer(ItemsContainer* container) {
    if (!_inventoryView) return;
    _inventoryView->SetContainer(container);
    _inventoryView->OpenInventoryButtonPressed();
}

void PlayerManager::Thought(const std::string& text) {
    if (Time::time() <= ThoughtGateSeconds) return;
    _lastThought = text;
    if (_messageUI) _messageUI->CallThought(text);
    else Log::Info("Thought: {}", text);
}

void PlayerManager::ResourceThought(const std::string& icon, int count) {
    if (_messageUI) _messageUI->CallResourceThought(icon, count);
}

void PlayerManager::MoneyThought(int count) {
    if (_messageUI) _messageUI->CallMoneyThought(count);
}

// --- Activity ---------------------------------------------------------------------------

void PlayerManager::SetMovementInput(bool on) {
#ifdef FP_HAS_MOVEMENT
    if (!_controller) return;
    if (_controller->Look) _controller->Look->ChangeRotationInput(on);
    if (on) _controller->EnableMovement();
    else _controller->DisableMovement();
#else
    (void)on;
#endif
}

void PlayerManager::DisableActivity() { SetMovementInput(false); }
void PlayerManager::EnableActivity() { SetMovementInput(true); }

void PlayerManager::OnStartTimeSkipping() {
    SetMovementInput(false);
    if (_pcInputHelper) _pcInputHelper->EnableMouseCursor();
}

void PlayerManager::OnFinishTimeSkipping() {
    if (_inventoryView && _inventoryView->IsOpen()) return;
    SetMovementInput(true);
    if (_pcInputHelper) _pcInputHelper->DisableMouseCursor();
}

void PlayerManager::OnOpenConfirmationWindow() {
    if (_messageUI) _messageUI->OnOpenConfirmationWindow();
    SetMovementInput(false);
    if (_pcInputHelper) _pcInputHelper->EnableMouseCursor();
}

void PlayerManager::OnCloseConfirmationWindow() {
    if (_messageUI) _messageUI->OnCloseConfirmationWindow();
    SetMovementInput(true);
    if (_pcInputHelper) _pcInputHelper->DisableMouseCursor();
}

void PlayerManager::OnStartAim() {
#ifdef FP_HAS_MOVEMENT
    if (_controller) _controller->DisableMovement();
#endif
}

void PlayerManager::OnFinishAim() {
#ifdef FP_HAS_MOVEMENT
    if (_controller) _controller->EnableMovement();
#endif
}

void PlayerManager::OnDie() {
    if (_gameOverUI) _gameOverUI->Init();
}

void PlayerManager::Pause() { SetMovementInput(false); }
void PlayerManager::Resume() { SetMovementInput(true); }

// --- Building ---------------------------------------------------------------------------

void PlayerManager::OnStartBuilding(BuildingTypes type) {
    TryCloseInventory();
    if (_buildHandler) _buildHandler->EnableBuildingMode(type);
}

void PlayerManager::OnCancelBuilding() {
    if (_buildHandler) _buildHandler->DisableBuildingMode();
}

bool PlayerManager::OnApproveBuilding() {
    if (!_buildHandler || !_buildHandler->IsReadyToBuild()) return false;
    if (!_buildPending) {
        _buildPending = true;
        TimeSkipUI::OnFinishSkip.Attach(this, &PlayerManager::BuildCraftedItem);
    }
    return true;
}

// Runs once per approval, when the following time skip ends.
void PlayerManager::BuildCraftedItem() {
    if (_buildHandler) _buildHandler->OnBuild();
    TimeSkipUI::OnFinishSkip.Detach(this, &PlayerManager::BuildCraftedItem);
    _buildPending = false;
}

// --- Events -----------------------------------------------------------------------------

void PlayerManager::SetEvents() {
    InventoryView::OnOpenInventory.Attach(this, &PlayerManager::DisableActivity);
    InventoryView::OnCloseInventory.Attach(this, &PlayerManager::EnableActivity);
    TimeSkipUI::OnStartSkip.Attach(this, &PlayerManager::OnStartTimeSkipping);
    TimeSkipUI::OnFinishSkip.Attach(this, &PlayerManager::OnFinishTimeSkipping);
    if (_damageSense) _damageSense->SetEventsByPlayer();
    if (_buildHandler) _buildHandler->SetEvents();
}

void PlayerManager::ClearEvents() {
    InventoryView::OnOpenInventory.Detach(this, &PlayerManager::DisableActivity);
    InventoryView::OnCloseInventory.Detach(this, &PlayerManager::EnableActivity);
    TimeSkipUI::OnStartSkip.Detach(this, &PlayerManager::OnStartTimeSkipping);
    TimeSkipUI::OnFinishSkip.Detach(this, &PlayerManager::OnFinishTimeSkipping);
    TimeSkipUI::OnFinishSkip.Detach(this, &PlayerManager::BuildCraftedItem);
    _buildPending = false;
    if (_damageSense) _damageSense->ClearEventsByPlayer();
    if (_buildHandler) _buildHandler->ClearEvents();
}

} // namespace fp
