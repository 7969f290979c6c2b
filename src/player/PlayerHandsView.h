// Frostpath: the player's first-person hands. They show the model of the tool or weapon in hand,
// drive the hands' state machine (walk, swing, aim, shot, equip change), hide while running and
// during close-up puzzles, take the sleeve colour of the worn shirt and turn the state machine's
// events into signals: a swing lands only when its hit signal is raised.
//
// The state machine names states and times only; the pose of the models follows from them here,
// so a swing is seen at the moment its signal is heard.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/SingletonBehaviour.h"
#include "items/ItemKinds.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace fp {

class Animator;
class InventoryManager;
class Item;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class RunController;
class Slot;

class PlayerHandsView : public Component, public IPausable, public IEventable {
    FP_TYPE(PlayerHandsView, Component)
public:
    enum class HitTypes { Axe = 0, Pickaxe = 1, Knife = 2, Torch = 3 };
    enum class ShotTypes { Null = 0, Bow = 1, Rifle = 2 };

    static constexpr float HandsHideTime = 0.1f;
    static constexpr float AnimatorSpeedIncreaseKoef = 1.5f;
    static constexpr float AnimatorSpeedIncreaseTime = 1.0f;
    // How long a single swing holds "Hit", and how long a change of model locks the next one.
    static constexpr float SingleHitTime = 0.3f;
    static constexpr float ToolChangeLock = 0.15f;
    static constexpr float WeaponChangeLock = 0.2f;
    static constexpr float ModelShowDelay = 0.1f;

    // The state machine's parameters and the equip state.
    static constexpr std::string_view Walk = "Walk", Run = "Run", Hit = "Hit", LiftToAim = "LiftToAim", Aim = "Aim",
                                      Shot = "Shot", Axe = "Axe", Pickaxe = "Pickaxe", Knife = "Knife", Torch = "Torch",
                                      Bow = "Bow", Rifle = "Rifle", Pistol = "Pistol", Change = "Change";

    // Signals of the swing and the shot.
    static inline Event<> OnStartHitSignal;
    static inline Event<> OnHitSignal;
    static inline Event<> OnShotSignal;
    static inline Event<> OnFinishShotSignal;

    // The inventory whose in-hand item the hands show (the player hub gives it).
    void Init(InventoryManager* inventory) { _inventory = Handle<InventoryManager>(inventory); }
    InventoryManager* Inventory() const { return _inventory.Get(); }

    // Movement of the player.
    void OnIdle();
    void OnWalk();
    void OnRun();

    // The repeating swing at a breakable and its stop; a single swing; a release of the context
    // button on a target (speeds a repeating swing up, else swings once).
    virtual void OnStartHit();
    virtual void OnStopHit();
    virtual void OnSingleHit();
    virtual void OnChopHit();
    // Called by the swing's state at its start and at its impact.
    void StartHitSignal();
    void HitSignal();

    // What is taken in hand, or nothing.
    void OnGettingTool(Tool::ToolTypes type);
    void OnGettingWeapon(Weapon* weapon);
    void OnUnEquip();

    // Aiming and the shot, asked by the shooting; the shot's state calls the two signals.
    void OnStartAim();
    void OnCancelAim();
    void OnShoot();
    void ShotSignal();
    void FinishShot();

    // The sleeves follow the worn body cloth (the places head, body, legs, feet).
    void OnClothesChanged(const std::array<std::shared_ptr<Slot>, 4>& clothes);

    void Pause() override;
    void Resume() override;
    void SetEvents() override;
    void ClearEvents() override;
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Where a hit's force comes from, and where arrows leave.
    Transform& ToolPoint() { return GetTransform(); }
    GameObject* ArrowPoint() const { return _arrowStartPoint.Get(); }
    bool IsShooting() const;
    bool IsHitting() const;
    bool IsHandsHidden() const { return _isHandsHiding; }
    HitTypes CurrentHitType() const { return _currentHitType; }
    ShotTypes CurrentShotType() const { return _currentShotType; }
    GameObject* ObjectInHands() const { return _currentObjectInHands.Get(); }
    // Swing requests heard from the context button.
    int ChopHits() const { return _chopHits; }
    int SingleHits() const { return _singleHits; }

    // The run button's controller, whose activity the hands follow.
    void SetRunController(RunController* run) { _runController = run; }
    RunController* GetRunController() const { return _runController; }

    static void Describe(TypeBuilder<PlayerHandsView>& t);

private:
    bool Param(std::string_view name) const;
    void SetParam(std::string_view name, bool value);
    void ClearKindParams();
    void SwingOnce();
    void ShowHands(bool show);
    // Hides the model in hand; a torch in it puts its light out.
    void PutAwayModel(bool keepTorchLight);
    void TakeModel(GameObject* model, float lock);
    void PutOutTorchLight();
    void ShowArrowAfter(float delay);
    bool HasArrows() const;
    void ReleaseChangeLock() { _isChangingObject = false; }
    void EndSpeedIncrease();
    // Poses the models after the state machine's state and time.
    void ApplyPose();

    // Designer data.
    Handle<Animator> _handsAnimator;
    std::vector<Handle<MeshRenderer>> _handsMesh; // the sleeves
    std::vector<Material*> _handsMaterial;        // 0 bare arms, i + 1 the sleeve of shirt i
    std::vector<Item*> _shirtClothes;
    std::vector<Handle<GameObject>> _weapons; // by Weapon::WeaponTypes
    std::vector<Handle<GameObject>> _tools;   // by Tool::ToolTypes
    Handle<GameObject> _arrowStartPoint;
    Handle<GameObject> _arrowPreloadModel;
    Handle<ParticleSystem> _rifleShotFx;
    Handle<Light> _torchLight;
    // What the pose moves: the arms with the model they hold.
    Handle<GameObject> _pose;

    RunController* _runController = nullptr;
    Handle<InventoryManager> _inventory;
    Handle<GameObject> _currentObjectInHands;
    RoutineHandle _hideRoutine, _torchObjectRoutine, _torchLightRoutine, _arrowRoutine;
    Vector3 HideOffset{0, -3, 0};
    Vector3 _defaultHandsPosition{};
    Vector3 _restPosePosition{};
    Quaternion _restPoseRotation{1, 0, 0, 0};
    HitTypes _currentHitType = HitTypes::Axe;
    ShotTypes _currentShotType = ShotTypes::Null;
    float _speedIncreaseStartTime = 0;
    bool _isChangingObject = false;
    bool _isHandsHiding = false;
    bool _isAutoHit = false;
    int _chopHits = 0;
    int _singleHits = 0;
    EventConnections _wiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::PlayerHandsView::HitTypes, Axe, Pickaxe, Knife, Torch)
FP_ENUM_NAMES(fp::PlayerHandsView::ShotTypes, Null, Bow, Rifle)
