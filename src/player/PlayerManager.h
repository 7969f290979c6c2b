// Frostpath: the player hub, the scene singleton on the player object through which other
// subsystems reach the player: its components, windows, thoughts and position. It builds the
// "UI" root with the in-game windows, creates the inventory, wires the player's components,
// starts the scene, and switches the player's activity as windows, time skips, aiming and
// building come and go.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SaveHooks.h"
#include "foundation/SingletonBehaviour.h"
#include "player/PCInputHelper.h"

#include <memory>
#include <string>

namespace fp {

class BreakHandler;
class BreakableView;
class BuildingHandler;
class Compass;
class ControllerSettingsUI;
class DamageSenseTargetSupplier;
class GameOverUI;
class GameUI;
class HealthController;
class InteractionHandler;
class InventoryManager;
class InventoryView;
class ItemsContainer;
class MessagesUI;
class MobileController;
class PauseUI;
class PlayerHandsView;
class PlayerTemperature;
class RigidbodyFirstPersonController;
class ShootHandler;
class ShopUI;
class SleepHandler;
class SleepUI;
class TimeSkipUI;
class Vision;
enum class BuildingTypes;

class PlayerManager : public SingletonBehaviour<PlayerManager>, public IPausable, public IEventable, public IPlayerRecords {
    FP_TYPE(PlayerManager, Component)
public:
    // A thought is shown only once the scaled time since start-up exceeds this: the scene's own
    // start-up chatter never reaches the player.
    static constexpr float ThoughtGateSeconds = 2.0f;

    ~PlayerManager() override;

    // Reaching the player.
    MobileController* MobileFpsController() const { return _mobileFpsController.Get(); }
    RigidbodyFirstPersonController* Controller() const { return _controller.Get(); }
    PlayerTemperature* Temperature() const { return _temperature.Get(); }
    bool IsUnderAttack() const;
    PCInputHelper* PCInput() const { return _pcInputHelper.get(); }
    InventoryManager* Inventory() const { return _inventory.Get(); }
    fp::PauseUI* PauseUI() const { return _pauseUI.Get(); }
    SleepHandler* Sleep() const { return _sleepHandler.Get(); }
    fp::ShopUI* ShopUI() const { return _shopUI.Get(); }
    ControllerSettingsUI* ControlUI() const { return _controlUI.Get(); }
    HealthController* Health() const { return _health.Get(); }
    fp::GameUI* GameUI() const { return _gameUI.Get(); }
    fp::MessagesUI* MessagesUI() const { return _messageUI.Get(); }
    // The heading strip in the messages layer.
    fp::Compass* Compass() const;
    fp::TimeSkipUI* TimeSkipUI() const { return _timeSkipUI.Get(); }
    fp::GameOverUI* GameOverUI() const { return _gameOverUI.Get(); }
    fp::SleepUI* SleepUI() const { return _sleepUI.Get(); }
    InventoryView* InventoryWindow() const { return _inventoryView.Get(); }
    fp::Vision* Vision() const { return _vision.Get(); }
    InteractionHandler* Interaction() const { return _interaction.Get(); }
    BreakHandler* Break() const { return _breakHandler.Get(); }
    // The HUD's bar of the aimed breakable; none when the HUD has no bar.
    BreakableView* BreakView() const;
    ShootHandler* Shoot() const { return _shoot.Get(); }
    PlayerHandsView* HandsView() const { return _handsView.Get(); }
    BuildingHandler* BuildHandler() const { return _buildHandler.Get(); }
    DamageSenseTargetSupplier* DamageSense() const { return _damageSense.Get(); }
    // The "UI" root the hub built.
    GameObject* UIRoot() const { return _uiRoot.Get(); }

    // Windows.
    void TryOpenInventory();
    void TryCloseInventory();
    void TryOpenShop();
    // Binds the container first, so the window opens on it.
    void TryToOpenContainer(ItemsContainer* container);

    // Thoughts (time-gated) and the resource and money popups (never gated).
    // False when the thought was not shown (too early in the run, or the bubble was busy).
    bool Thought(const std::string& text);
    void ResourceThought(const std::string& icon, int count);
    void MoneyThought(int count);
    // The last thought shown, for the state dump and tests.
    const std::string& LastThought() const { return _lastThought; }

    // Activity switches.
    void DisableActivity();
    void EnableActivity();
    void OnStartTimeSkipping();
    void OnFinishTimeSkipping();
    void OnOpenConfirmationWindow();
    void OnCloseConfirmationWindow();
    void OnStartAim();
    void OnFinishAim();
    void OnDie();

    // Building mode.
    void OnStartBuilding(BuildingTypes type);
    void OnCancelBuilding();
    bool OnApproveBuilding();

    void Pause() override;
    void Resume() override;
    void SetEvents() override;
    void ClearEvents() override;

    // The pose and health a save keeps.
    Vector3 PlayerPosition() const override;
    Vector3 CharacterTargetRotation() const override;
    Vector3 CameraTargetRotation() const override;
    float CurrentHealth() const override;
    void LoadPose(const Vector3& position, const Vector3& characterRotation, const Vector3& cameraRotation) override;
    void PlaceAtArrival(const Vector3& position, const Vector3& eulerAngles) override;
    void LoadHealth(float health) override;

    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<PlayerManager>& t);

protected:
    void AfterInit() override;

private:
    void CreateInventory();
    void CreateInterface();
    void InitMovement();
    void FindComponents();
    void WireComponents();
    void SetMovementInput(bool on);
    void BuildCraftedItem();
    void ClickAndPulse();
    GameObject* CreateWindow(const std::string& templateName, const std::string& name, Transform* parent);

    // Designer-set window templates, by template name (the player template names them).
    std::string _inventoryTemplate;
    std::string _messageUITemplate;
    std::string _gameUITemplate;
    std::string _timeSkipUITemplate;
    std::string _pauseUITemplate;
    std::string _controlUITemplate;
    std::string _gameOverUITemplate;
    std::string _sleepUITemplate;
    std::string _shopUITemplate;

    Handle<InventoryManager> _inventory;
    std::unique_ptr<PCInputHelper> _pcInputHelper;
    Handle<RigidbodyFirstPersonController> _controller;
    Handle<MobileController> _mobileFpsController;
    Handle<BreakHandler> _breakHandler;
    Handle<InventoryView> _inventoryView;
    Handle<fp::Vision> _vision;
    Handle<InteractionHandler> _interaction;
    Handle<ShootHandler> _shoot;
    Handle<SleepHandler> _sleepHandler;
    Handle<PlayerTemperature> _temperature;
    Handle<HealthController> _health;
    Handle<DamageSenseTargetSupplier> _damageSense;
    Handle<PlayerHandsView> _handsView;
    Handle<BuildingHandler> _buildHandler;
    Handle<fp::GameUI> _gameUI;
    Handle<fp::TimeSkipUI> _timeSkipUI;
    Handle<fp::MessagesUI> _messageUI;
    Handle<fp::PauseUI> _pauseUI;
    Handle<ControllerSettingsUI> _controlUI;
    Handle<fp::GameOverUI> _gameOverUI;
    Handle<fp::SleepUI> _sleepUI;
    Handle<fp::ShopUI> _shopUI;
    Handle<GameObject> _uiRoot;
    std::string _lastThought;
    bool _sceneStarted = false;
    EventConnections _wiring;
    // The build waiting for the end of the next time skip; wired only while a build is approved.
};

} // namespace fp
