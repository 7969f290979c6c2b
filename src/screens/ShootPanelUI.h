// Frostpath: the HUD's shooting buttons. An aim button shows while a bow or rifle is in hand;
// aiming swaps it for the shoot and cancel buttons. The buttons only ask; the player's shoot
// handler aims, shoots and calls back. When the last arrow or cartridge is fired, a rewarded
// advert offering more slides in for a few seconds. On the desktop the right mouse button aims
// while held and the left one shoots while aiming.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "items/ItemKinds.h"
#include "progression/ITutoriable.h"

namespace fp {

class Image;
class Item;
class ShootHandler;
class Text;

class ShootPanelUI : public Component, public IPausable, public IEventable, public ITutoriable {
    FP_TYPE(ShootPanelUI, Component)
public:
    static constexpr float AnimationTime = 0.5f;
    static constexpr float ShowTime = 10.0f;
    // The offer waits this far below its home while hidden.
    static constexpr float OfferHiddenOffset = 1000.0f;

    static inline Event<> OnStartAimPressed;
    static inline Event<> OnFinishAimPressed;
    static inline Event<> OnShootPressed;

    // Button handlers.
    void OnStartAim();
    void OnShootButtonClick();
    // Also called by the shoot handler; ignored while the tutorial holds the player in aim.
    void OnCancelAim();
    void OnExtraBulletsClicked();

    // The shoot handler's calls.
    void ShowAimButton();
    void HideAimButton();
    void GetReadyToShotAfterDelay(float delay);
    // The last shot emptied the quiver or the magazine: the offer, when rewarded adverts may be shown.
    void OnEmptyBullets(WeaponTypes type);

    void EnableShootPanel() { SetShootPanel(true); }
    void DisableShootPanel() { SetShootPanel(false); }
    void GetReadyToShot();

    bool IsAiming() const { return _isAiming; }
    bool IsShootReady() const;
    bool IsAimButtonShown() const;
    bool IsOfferShown() const;
    const std::string& OfferText() const;

    void Pause() override {}
    void Resume() override {}
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    void OnStartTutorial() override;
    void OnUpdateTutorialState(const TutorialStateSetting& setting) override;
    void OnFinishTutorial() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<ShootPanelUI>& t);

private:
    ShootHandler* Shooter() const;
    void SetShootPanel(bool shown);
    void SetButtonsInteractable(bool on);
    void OnChangeWeapon(Weapon* weapon);
    void AddExtraBullet();

    Handle<GameObject> _shootPanel;
    Handle<GameObject> _shootButton;
    Handle<GameObject> _cancelButton;
    Handle<GameObject> _aimButton;
    Handle<GameObject> _extraBulletsRVButton;
    Handle<Text> _extraBulletsText;
    Handle<Image> _extraBulletsIcon;
    Item* _arrowItem = nullptr;
    Item* _bulletItem = nullptr;

    Handle<ShootHandler> _shootHandler;
    WeaponTypes _currentWeaponType = WeaponTypes::None;
    Vector3 _extraBulletsRVButtonPos{0};
    bool _isAiming = false;
    bool _isTutorialEnterAim = true;
    bool _isTutorialExitAim = true;
    bool _isTutorialShot = true;
    RoutineHandle _offerIn, _offerOut, _offerOff;
    EventConnections _wiring;
};

} // namespace fp
