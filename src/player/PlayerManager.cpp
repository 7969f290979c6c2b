/*
 * Builds the player's inventory and windows, finds the components on the player object, hands them
 * to one another and afterwards switches the player's activity as the game changes mode. AfterInit
 * runs five building steps, each relying on handles filled by the ones before it; Start then
 * starts the clock and loads the scene's save once. From there control arrives mostly through the
 * signals connected in SetEvents, or by direct calls for building, confirmation windows, thoughts
 * and saved poses. A part that was not found stays an empty handle, so the methods test a handle
 * before using it and simply skip what is absent. Movement input, the look-rays and the break
 * handler are the shared state that the paired on and off methods change.
 */
#include "player/PlayerManager.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "player/Compass.h"
#include "player/ControllerSettingsUI.h"
#include "player/HealthController.h"
#include "player/MobileController.h"
#include "player/MouseLook.h"
#include "player/PCInputHelper.h"
#include "player/PlayerTemperature.h"
#include "screens/GameOverUI.h"
#include "screens/PauseUI.h"
#include "screens/SleepUI.h"
#include "screens/MessagesUI.h"
#include "foundation/PlayerProgressData.h"
#include "screens/TimeSkipUI.h"
#include "items/CraftWindow.h"
#include "screens/SoundSystem.h"
#include "foundation/VibrateSystem.h"
#include "wildlife/DamageSenseTargetSupplier.h"
#include "world/BuildingControlView.h"
#include "world/BuildingHandler.h"
#include "economy/ShopUI.h"
#include "foundation/SaveHooks.h"
#include "player/InteractionHandler.h"
#include "player/InteractionView.h"
#include "player/PlayerHandsView.h"
#include "player/RigidbodyFirstPersonController.h"
#include "player/RunController.h"
#include "player/ShootHandler.h"
#include "player/SleepHandler.h"
#include "player/Vision.h"
#include "screens/GameUI.h"
#include "world/BreakHandler.h"
#include "world/BreakableView.h"

namespace fp {

FP_REGISTER(PlayerManager);
// Defined for the effect of its constructor; nothing else in this file reads it. It hands the save
// system the function that clears this singleton's instance.
static const SaveSystem::SceneInstance playerSlot{"PlayerManager", &PlayerManager::ClearInstance};

// Nothing in this file assigns the nine template names, so they must come in through these
// described fields. One left empty gives no window and no error.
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
    // Coins credited anywhere pop up through this scene's player, whichever that is by then.
    PlayerProgressData::MoneyThought = [](int count) {
        // The lambda captures nothing and looks the player up at each call, so it may stay
        // installed after this object is gone. With no player in the scene the popup is skipped.
        if (PlayerManager* player = PlayerManager::Instance()) player->MoneyThought(count);
    };
    // The order matters. The interface takes its inventory window out of the inventory, movement
    // needs the control window from the interface, and wiring passes round everything found before
    // it. Moving a step earlier would hand out null pointers, which the null checks would hide.
    CreateInventory();
    CreateInterface();
    InitMovement();
    FindComponents();
    WireComponents();
}

// Returns null in two cases: an empty template name counts as "no such window" and stays silent,
// while a name that cannot be instantiated is logged. Callers leave the matching handle empty in
// both.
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
    // Works together with the end of CreateInterface, which asks for index 1 for the UI root and 2
    // for the player's root.
    inventory->GetTransform().SetSiblingIndex(3);
    _inventory = inventory->GetComponent<InventoryManager>();
}

// Creates the windows under one "UI" root and keeps the wanted component of each, not the window
// object itself. The component may sit anywhere below the window, so a template can wrap it in
// other objects.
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
    if (GameObject* game = CreateWindow(_gameUITemplate, "Game UI", rootTransform))
        _gameUI = game->GetComponentInChildren<fp::GameUI>(true);
    if (GameObject* messages = CreateWindow(_messageUITemplate, "Information UI", rootTransform))
        _messageUI = messages->GetComponentInChildren<fp::MessagesUI>(true);
    if (GameObject* pause = CreateWindow(_pauseUITemplate, "Pause UI", rootTransform))
        _pauseUI = pause->GetComponentInChildren<fp::PauseUI>(true);
    // Searched from the UI root, because the inventory's first child was moved there above. Before
    // that move this search would not find a view that lives in the inventory template.
    _inventoryView = root->GetComponentInChildren<InventoryView>(true);
    // The exception among these lookups: it searches below the player object, not below the UI
    // root.
    _damageSense = GetGameObject().GetComponentInChildren<DamageSenseTargetSupplier>(true);
    if (GameObject* over = CreateWindow(_gameOverUITemplate, "Game Over UI", rootTransform))
        _gameOverUI = over->GetComponentInChildren<fp::GameOverUI>(true);
    if (GameObject* sleep = CreateWindow(_sleepUITemplate, "Sleep UI", rootTransform))
        _sleepUI = sleep->GetComponentInChildren<fp::SleepUI>(true);
    if (GameObject* shop = CreateWindow(_shopUITemplate, "Shop UI", rootTransform))
        _shopUI = shop->GetComponentInChildren<fp::ShopUI>(true);
    if (GameObject* skip = CreateWindow(_timeSkipUITemplate, "Skipping Time UI", rootTransform))
        _timeSkipUI = skip->GetComponentInChildren<fp::TimeSkipUI>(true);

    rootTransform->SetSiblingIndex(1);
    // Moves the topmost ancestor, since the player object may itself sit under a parent.
    GetTransform().Root().SetSiblingIndex(2);
}

void PlayerManager::InitMovement() {
    GameObject& player = GetGameObject();
    _mobileFpsController = player.GetComponent<MobileController>();
    _controller = player.GetComponent<RigidbodyFirstPersonController>();
    // Init is called even without a control window and then receives null.
    if (_mobileFpsController) _mobileFpsController->Init(_controlUI ? &_controlUI->GetGameObject() : nullptr);
}

// The first six are looked up on the player object itself, the last three also in its children. A
// component moved from the player to a child object is therefore found only if it belongs to the
// second group.
void PlayerManager::FindComponents() {
    GameObject& player = GetGameObject();
    _breakHandler = player.GetComponent<BreakHandler>();
    _interaction = player.GetComponent<InteractionHandler>();
    _shoot = player.GetComponent<ShootHandler>();
    _vision = player.GetComponent<fp::Vision>();
    _temperature = player.GetComponent<PlayerTemperature>();
    _sleepHandler = player.GetComponent<SleepHandler>();
    _health = player.GetComponentInChildren<HealthController>(true);
    _handsView = player.GetComponentInChildren<PlayerHandsView>(true);
    _buildHandler = player.GetComponentInChildren<BuildingHandler>(true);
}

void PlayerManager::WireComponents() {
    // The look model exists only once the controller has started, so the cursor switch reaches it
    // when it is used rather than now.
    Handle<RigidbodyFirstPersonController> controller = _controller;
    // Captures a copy of the controller's handle rather than this, and tests both the handle and
    // its look model at every call. A cursor switch made before the look model exists does nothing
    // to the look.
    _pcInputHelper = std::make_unique<PCInputHelper>([controller](bool lockCursor) {
        if (controller && controller->Look) controller->Look->SetLockCursor(lockCursor);
    });
    if (_health) _health->Init();
    // The shop borrows this pointer; the hub keeps ownership through its unique_ptr, so the
    // pointer is good only while the hub lives.
    if (_shopUI) _shopUI->input = _pcInputHelper.get();
    if (_gameUI) _gameUI->Init(this);
    if (_pauseUI) _pauseUI->SetGameUI(_gameUI.Get());
    if (_breakHandler) _breakHandler->Init(_mobileFpsController.Get(), _handsView.Get(), _inventory.Get());
    if (_handsView) _handsView->Init(_inventory.Get());
    if (_shoot) _shoot->Init(this, _handsView.Get(), _gameUI.Get());
    if (_interaction) {
        // One view serves twice: the interaction handler shows through it, and the mobile
        // controller takes it as its context button. Without a game window both get null.
        InteractionView* view = _gameUI ? _gameUI->GetGameObject().GetComponentInChildren<InteractionView>(true) : nullptr;
        _interaction->Init(this, view, _breakHandler.Get(), _vision.Get(), _handsView.Get(), _inventory.Get());
        if (_mobileFpsController) _mobileFpsController->SetContextButton(view);
    }
    if (_temperature) _temperature->Init(_inventory.Get());
    // Needs both sides. Without a mobile controller the hands keep the null run controller they
    // start with.
    if (_handsView && _mobileFpsController) _handsView->SetRunController(_mobileFpsController->GetRunController());
    // The aim ray begins switched off; OnStartAim later does the reverse and spares that ray
    // alone.
    if (_vision) _vision->DisableVision(VisionTypes::Aim);
    if (_buildHandler && _gameUI)
        _buildHandler->SetView(_gameUI->GetGameObject().GetComponentInChildren<BuildingControlView>(true));
}

// --- Scene start ------------------------------------------------------------------------

void PlayerManager::Start() {
    // Guards against a second call, which would otherwise start the clock and load the scene's
    // save over the running game.
    if (_sceneStarted) return;
    _sceneStarted = true;
    TimeSystem* time = TimeSystem::Instance();
    // The clock starts before the save system is given it for loading. The cast below yields null
    // when there is no inventory or it does not implement IInventoryRecords, and the load is then
    // called with that null.
    if (time) time->OnGameStarted();
    if (SaveSystem* save = SaveSystem::Instance())
        save->OnLoadScene(dynamic_cast<IInventoryRecords*>(_inventory.Get()), time);
}

void PlayerManager::OnDestroy() { ClearEvents(); }

// --- Reaching the player ----------------------------------------------------------------

fp::Compass* PlayerManager::Compass() const {
    // Searched anew at each call rather than kept, so a caller that needs the compass often should
    // hold on to the result.
    return _messageUI ? _messageUI->GetGameObject().GetComponentInChildren<fp::Compass>(true) : nullptr;
}

bool PlayerManager::IsUnderAttack() const { return _damageSense && _damageSense->IsAttacked(); }

void PlayerManager::TryOpenInventory() {
    if (_inventoryView) _inventoryView->OpenInventoryButtonPressed();
}

void PlayerManager::TryCloseInventory() {
    if (_inventoryView) _inventoryView->CloseInventoryButtonPressed();
}

void PlayerManager::TryOpenShop() {
    if (_shopUI) _shopUI->TryToShow();
}

void PlayerManager::TryToOpenContainer(ItemsContainer* container) {
    if (!_inventoryView) return;
    _inventoryView->SetContainer(container);
    _inventoryView->OpenInventoryButtonPressed();
}

// The gate is inclusive: at 2.0 seconds a thought is still refused, at 2.01 it passes. A refused
// one leaves the last thought unchanged. Without a messages window the text goes to the log and
// counts as shown.
bool PlayerManager::Thought(const std::string& text) {
    if (Time::time() <= ThoughtGateSeconds) return false;
    _lastThought = text;
    if (_messageUI) return _messageUI->CallThought(text);
    Log::Info("Thought: {}", text);
    return true;
}

void PlayerManager::ResourceThought(const std::string& icon, int count) {
    if (_messageUI) _messageUI->CallResourceThought(icon, count);
}

void PlayerManager::MoneyThought(int count) {
    if (_messageUI) _messageUI->CallMoneyThought(count);
}

// --- Activity ---------------------------------------------------------------------------

void PlayerManager::SetMovementInput(bool on) {
    // The hub keeps no count of calls, so one call with true undoes several with false. Code that
    // ends one mode must check whether another still needs the input off, as OnFinishTimeSkipping
    // does.
    if (!_controller) return;
    if (_controller->Look) _controller->Look->ChangeRotationInput(on);
    if (on) _controller->EnableMovement();
    else _controller->DisableMovement();
}

// Every look-ray in the scene, not only the player's.
void PlayerManager::DisableActivity() {
    SetMovementInput(false);
    if (_breakHandler) _breakHandler->StopReadyToBreak();
    // Collects the look-rays afresh on each call, so those created since the last switch are
    // included too. Keep this in step with EnableActivity, which must resume whatever is paused
    // here.
    for (fp::Vision* vision : match::FindAll<fp::Vision>(true)) vision->Pause();
}

void PlayerManager::EnableActivity() {
    SetMovementInput(true);
    if (_breakHandler) _breakHandler->ContinueBreak();
    for (fp::Vision* vision : match::FindAll<fp::Vision>(true)) vision->Resume();
}

// Lighter than DisableActivity: the look-rays and the break handler are left as they are, and the
// mouse cursor is freed for the window.
void PlayerManager::OnStartTimeSkipping() {
    SetMovementInput(false);
    if (_pcInputHelper) _pcInputHelper->EnableMouseCursor();
}

void PlayerManager::OnFinishTimeSkipping() {
    // A skip can end while the inventory is still open. Giving input back then would let the
    // player walk behind the window, so it stays off until OnCloseInventory runs EnableActivity.
    if (_inventoryView && _inventoryView->IsOpen()) return;
    SetMovementInput(true);
    if (_pcInputHelper) _pcInputHelper->DisableMouseCursor();
}

// Not connected in SetEvents, so whoever opens the window must call this, and
// OnCloseConfirmationWindow after it. Closing turns movement on without asking what else is open.
void PlayerManager::OnOpenConfirmationWindow() {
    if (_gameUI) _gameUI->OnOpenCofirmationWindow();
    if (_messageUI) _messageUI->OnOpenConfirmationWindow();
    SetMovementInput(false);
    if (_pcInputHelper) _pcInputHelper->EnableMouseCursor();
}

void PlayerManager::OnCloseConfirmationWindow() {
    if (_gameUI) _gameUI->OnCloseConfirmationWindow();
    if (_messageUI) _messageUI->OnCloseConfirmationWindow();
    SetMovementInput(true);
    if (_pcInputHelper) _pcInputHelper->DisableMouseCursor();
}

void PlayerManager::OnStartAim() {
    // Goes to the controller directly instead of through SetMovementInput, which would also switch
    // off the look's rotation input. The player stops walking but can still turn to aim.
    if (_controller) _controller->DisableMovement();
    if (_vision) _vision->DisableAllExcept(VisionTypes::Aim);
}

void PlayerManager::OnFinishAim() {
    if (_controller) _controller->EnableMovement();
    if (_vision) _vision->Enable();
}

void PlayerManager::OnDie() {
    if (_gameOverUI) _gameOverUI->Init();
}

// Leaves the look-rays alone, unlike DisableActivity; only movement, look input and breaking stop
// here.
void PlayerManager::Pause() {
    SetMovementInput(false);
    if (_breakHandler) _breakHandler->StopReadyToBreak();
}

void PlayerManager::Resume() {
    SetMovementInput(true);
    if (_breakHandler) _breakHandler->ContinueBreak();
}

// --- Building ---------------------------------------------------------------------------

void PlayerManager::OnStartBuilding(BuildingTypes type) {
    // Closing comes first. When it raises OnCloseInventory, EnableActivity resumes every look-ray,
    // so narrowing them to the building ray has to be the last step.
    TryCloseInventory();
    if (_buildHandler) _buildHandler->EnableBuildingMode(type);
    if (_interaction) _interaction->SetInteractionType(InteractionTypes::Build);
    if (_gameUI) _gameUI->HideInventoryButton();
    if (_vision) _vision->DisableAllExcept(VisionTypes::Building);
}

// Placing ended (built, cancelled or walked away from): every look-ray and the buttons come back.
void PlayerManager::OnCancelBuilding() {
    if (_vision) _vision->Enable();
    if (_interaction) _interaction->SetInteractionType(InteractionTypes::Empty);
    if (_gameUI) _gameUI->ShowInventoryButton();
    ClickAndPulse();
}

// An approved placement starts the building recipe's craft; the building is placed only when
// that craft completes. A refused one keeps placing on, with only the building ray, until
// placing ends.
bool PlayerManager::OnApproveBuilding() {
    if (!_buildHandler || !_buildHandler->IsReadyToBuild()) return false;
    CraftWindow* craft = _inventory ? _inventory->Craft() : nullptr;
    // The callback holds a plain this, so the hub must still exist when the craft completes. Each
    // return of false comes before the lines that change rays and buttons, which leaves placing as
    // it was.
    if (!craft || !craft->TryCraftItem([this] { BuildCraftedItem(); })) return false;
    if (_vision) _vision->Enable();
    if (_gameUI) _gameUI->ShowInventoryButton();
    ClickAndPulse();
    return true;
}

void PlayerManager::BuildCraftedItem() {
    // Tested again although approval already did so, because the craft may complete much later
    // than the approval.
    if (_buildHandler) _buildHandler->OnBuild();
}

void PlayerManager::ClickAndPulse() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

// --- Events -----------------------------------------------------------------------------

void PlayerManager::SetEvents() {
    // Dropping the old connections first makes a repeated call harmless: without it each signal
    // would reach the hub twice. The inventory and the shop share one pair of methods, so both
    // windows stop and restore the same things.
    _wiring.Reset();
    _wiring.Add(InventoryView::OnOpenInventory, this, &PlayerManager::DisableActivity);
    _wiring.Add(InventoryView::OnCloseInventory, this, &PlayerManager::EnableActivity);
    _wiring.Add(TimeSkipUI::OnStartSkip, this, &PlayerManager::OnStartTimeSkipping);
    _wiring.Add(TimeSkipUI::OnFinishSkip, this, &PlayerManager::OnFinishTimeSkipping);
    _wiring.Add(ShopUI::OnOpenShop, this, &PlayerManager::DisableActivity);
    _wiring.Add(ShopUI::OnCloseShop, this, &PlayerManager::EnableActivity);
    _wiring.Add(HealthController::OnDie, this, &PlayerManager::OnDie);
    _wiring.Add(ShootHandler::OnStartAim, this, &PlayerManager::OnStartAim);
    _wiring.Add(ShootHandler::OnFinishAim, this, &PlayerManager::OnFinishAim);
    // These two manage their own connections, but the hub decides when, so every call here needs
    // its counterpart in ClearEvents.
    if (_damageSense) _damageSense->SetEventsByPlayer();
    if (_buildHandler) _buildHandler->SetEvents();
}

// Runs from OnDestroy as well, possibly after an earlier call, so it must bear being repeated.
void PlayerManager::ClearEvents() {
    _wiring.Reset();
    if (_damageSense) _damageSense->ClearEventsByPlayer();
    if (_buildHandler) _buildHandler->ClearEvents();
}

// --- The saved pose ---------------------------------------------------------------------

Vector3 PlayerManager::PlayerPosition() const { return GetTransform().Position(); }

// Prefers the rotation the look is turning towards over the one already reached. Before the look
// exists the body's own angles stand in; the camera's version below falls back to zero.
Vector3 PlayerManager::CharacterTargetRotation() const {
    return _controller && _controller->Look ? _controller->Look->CharacterTargetRotation() : GetTransform().EulerAngles();
}

Vector3 PlayerManager::CameraTargetRotation() const {
    return _controller && _controller->Look ? _controller->Look->CameraTargetRotation() : Vector3{0.0f};
}

// Without a health component this reports 0, which a reader cannot tell from a dead player.
float PlayerManager::CurrentHealth() const { return _health ? _health->GetAbsoluteHealth() : 0.0f; }

// Body and camera rotation both go through the controller, not the transform. Without a controller
// only the position is restored.
void PlayerManager::LoadPose(const Vector3& position, const Vector3& characterRotation, const Vector3& cameraRotation) {
    GetTransform().SetPosition(position);
    if (_controller) _controller->LoadRotation(characterRotation, cameraRotation);
}

// Unlike LoadPose it turns the transform itself and has no camera angle to restore. The controller
// must be told last, since it takes the rotation current at that moment as its default.
void PlayerManager::PlaceAtArrival(const Vector3& position, const Vector3& eulerAngles) {
    GetTransform().SetPosition(position);
    GetTransform().SetEulerAngles(eulerAngles);
    if (_controller) _controller->SetCurrentRotationAsDefault();
}

void PlayerManager::LoadHealth(float health) {
    if (_health) _health->LoadHealth(health);
}

BreakableView* PlayerManager::BreakView() const {
    const fp::GameUI* hud = _gameUI.Get();
    return hud ? hud->GetGameObject().GetComponentInChildren<BreakableView>(true) : nullptr;
}

} // namespace fp
