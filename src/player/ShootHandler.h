// Frostpath: aiming and firing the bow or the rifle in the hands. The shoot panel asks to aim,
// shoot and cancel; on the hands' shot signal one unit of ammunition leaves the inventory, the
// shot ray flies an arrow or lands a bullet, and the weapon wears. After the shot the next one is
// readied, or aiming ends when the ammunition is spent.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "foundation/SingletonBehaviour.h"
#include "items/ItemKinds.h"
#include "player/PlayerActionsTypes.h"
#include "progression/ITutoriable.h"

#include <string>

namespace fp {

class GameUI;
class PlayerHandsView;
class PlayerManager;
class ShootPanelUI;

class ShootHandler : public Component, public IEventable, public ITutoriable {
    FP_TYPE(ShootHandler, Component)
public:
    // The shot ray's length, and how far ahead a shot into nothing sends its arrow.
    static constexpr float ShotDistance = 300.0f;
    static constexpr float MissDistance = 50.0f;
    static constexpr float ReadyAgainDelay = 1.5f;

    static inline Event<> OnStartAim;
    static inline Event<PlayerActionsTypes> OnStartAimAction;
    static inline Event<> OnShoot;
    static inline Event<Vector3> OnRifleBulletHit;
    static inline Event<Weapon*> OnShotFromWeapon;
    static inline Event<> OnRifleReload;
    static inline Event<> OnFinishAim;

    void Init(PlayerManager* player, PlayerHandsView* hands, GameUI* gameUI);

    bool CheckHavingBullets() const;
    bool ReadyToShoot() const { return _hasWeapon && CheckHavingBullets(); }
    bool IsAiming() const { return _isAiming; }
    bool HasWeapon() const { return _hasWeapon; }
    Weapon* CurrentWeapon() const { return _currentWeapon; }
    // The aiming flag and its event alone.
    void SetAiming(bool aiming);

    void TryToStartAim();
    void TryToFinishAim();
    void TryToShoot();
    // The hands' shot signal, and the end of the shot animation.
    void Shot();
    void FinishShot();
    void ExitShootModeCauseOfEmptyBullets();
    void OnClearWeaponView();
    void OnGettingWeapon(Weapon* weapon);
    void OnGettingTool(Tool::ToolTypes) { OnClearWeaponView(); }
    void OnOpenInventory() { _isInventoryOpen = true; }
    void OnCloseInventory();

    void OnStartTutorial() override;
    void OnUpdateTutorialState(const TutorialStateSetting& setting) override;
    void OnFinishTutorial() override;
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<ShootHandler>& t);

private:
    GameObject* SpawnArrow();
    void FlyArrow(const Vector3& target);
    void MoveCamera(const Vector3& to);
    ShootPanelUI* Panel() const;

    std::string _arrowTemplate = "Arrow";
    Handle<Transform> _camera;
    Handle<Transform> _aimingCameraPoint;
    float _cameraMovementTime = 0.3f;
    Handle<GameObject> _fxSurfaceImpact;
    int _rayLayer = ~(1 << 2);
    Handle<GameObject> _combatActor;

    Weapon* _currentWeapon = nullptr;
    Handle<GameObject> _currentArrow;
    Handle<PlayerManager> _player;
    Handle<PlayerHandsView> _hands;
    Handle<ShootPanelUI> _shootView;
    Handle<GameUI> _gameUI;
    RoutineHandle _cameraRoutine;
    bool _hasWeapon = false;
    bool _isAiming = false;
    bool _isTutorialEnterAim = true;
    bool _isTutorialExitAim = true;
    bool _isTutorialShot = true;
    bool _isInventoryOpen = false;
    EventConnections _wiring;
};

} // namespace fp
