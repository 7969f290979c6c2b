// Frostpath: the look-rays. A designer list of rays, one per kind of target, cast along the
// player camera's view on four timed tiers scaled by the graphics quality. A hit sets the
// context button's action, lights the target up, shows a breakable's health bar, takes a
// pick-up after a short look or reports an aiming target; losing the target undoes it.
#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Physics.h"
#include "foundation/SingletonBehaviour.h"
#include "player/InteractionTypes.h"
#include "player/PlayerActionsTypes.h"
#include "player/VisionTypes.h"

#include <array>
#include <vector>

namespace fp {

class BreakHandler;
class Camera;
class CollectableResource;
class GameUI;
class IBreakableObject;
class InteractionHandler;
class InventoryManager;
class MobileController;
class PickupView;
class ShootHandler;

class Vision : public Component, public IPausable, public IEventable {
    FP_TYPE(Vision, Component)
public:
    // Base interval of each tier in seconds, indexed by UpdateRayTypes.
    static constexpr std::array<float, UpdateRayTierCount> UpdateTimes{0.5f, 0.25f, 0.1f, 0.033f};

    // Ray switches. The player hub keeps only the aiming ray while aiming and only the building
    // ray while placing a building, and calls Enable() when either ends.
    void EnableVision(VisionTypes type);
    void DisableVision(VisionTypes type);
    void EnableAllExcept(VisionTypes type);
    void DisableAllExcept(VisionTypes type);
    void Enable();
    void Disable();

    // The context button's targets. GetBonfire and GetShelter set the action to Empty when there
    // is none; GetOpenedObject too, and switches the container's highlight off when there is one.
    GameObject* GetBonfire();
    GameObject* GetShelter();
    GameObject* GetOpenedObject();
    GameObject* GetWorkbench() const { return _currentWorkbench.Get(); }
    GameObject* GetNote() const { return _noteObject.Get(); }
    GameObject* GetMiniGame() const { return _miniGameObject.Get(); }
    GameObject* GetPressedObject() const { return _pressedObject.Get(); }

    // Point and normal of the last building-ray hit.
    const Vector3& Position() const { return _currentVisionPos; }
    const Vector3& Normal() const { return _currentVisionNormal; }

    // The quest and level systems count OnCollect; the money record adds OnGettingMoney.
    static inline Event<PlayerActionsTypes> OnAim;
    static inline Event<CollectableResource*> OnCollect;
    static inline Event<int> OnGettingMoney;

    void Pause() override;
    void Resume() override;
    void SetEvents() override;
    void ClearEvents() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Read-only views for the HUD, the dump and tests.
    const std::vector<VisionData>& Rays() const { return _visions; }
    bool IsActive() const { return _isActive; }
    GameObject* InteractionObject() const { return _interactionObject.Get(); }
    GameObject* TargetObject() const { return _targetObject.Get(); }
    GameObject* OutlinedObject() const { return _outlinedObject.Get(); }
    GameObject* BreakableObject() const { return _breakableObject.Get(); }
    GameObject* AttackableObject() const { return _attackableObject.Get(); }
    // The interval tier i runs at now: its base interval times the quality factor.
    static float ScaledInterval(int tier);

    static void Describe(TypeBuilder<Vision>& t);

private:
    void CastTier(UpdateRayTypes tier);
    void OnHit(VisionTypes type, GameObject& target, const RaycastHit& hit);
    void OnMiss(VisionTypes type);
    void TakePickup(GameObject& target);
    void SetInteraction(InteractionTypes type);
    void ThoughtOf(LocalizationIDs key);
    void SetRaysActive(bool active, VisionTypes type, bool onlyThisType);
    void BreakableMiss();
    void FightMiss();
    void SetCookButton(GameObject* bonfire);
    void ReevaluateBreakable() { BreakableMiss(); }
    float Now() const;

    // Designer data.
    std::vector<VisionData> _visions;
    Handle<Camera> _visionCamera;
    float _pickupDelay = 1.0f;

    // Links found at start.
    Handle<PickupView> _pickupView;
    Handle<InventoryManager> _inventory;
    Handle<InteractionHandler> _interactionHandler;
    Handle<BreakHandler> _breakHandler;
    Handle<ShootHandler> _shootHandler;
    Handle<GameUI> _hud;
    Handle<MobileController> _controller; // the touch controls turn the look toward an aim target

    // The breakable being focused (of _breakableObject or _attackableObject), read through its
    // object so a destroyed target is never reached.
    IBreakableObject* Breakable() const;
    Handle<GameObject> _breakableSource;
    RaycastHit _hit;

    Handle<GameObject> _interactionObject, _currentWorkbench, _breakableObject, _attackableObject, _openedObject,
        _outlinedObject, _shelterObject, _bonfireObject, _targetObject, _noteObject, _miniGameObject, _pressedObject;
    Vector3 _currentVisionPos{0}, _currentVisionNormal{0};

    std::array<float, UpdateRayTierCount> _updateTimers{};
    float _startLookTime = 0;
    bool _isActive = false;
    EventConnections _wiring;
};

} // namespace fp
