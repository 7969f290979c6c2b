// Frostpath: a dead machine that needs its batteries. In the close-up a panel of batteries rises;
// each is dragged with a finger or the mouse and dropped near its own slot, where it snaps in,
// or it slides back. With every battery seated the lights come on and the machine hums.
#pragma once

#include "engine/audio/AudioClip.h"
#include "world/MiniGame.h"
#include "world/MiniGameUI.h"

#include <algorithm>
#include <vector>

namespace fp {

class BatteryMiniGame;
class ParticleSystem;
class RectTransform;

// One battery; `_batteryNum` is its place in the pairing list.
class Battery : public Component, public IMiniGamePointerTarget {
    FP_TYPE(Battery, Component)
public:
    static constexpr float AnimationTime = 0.2f;

    Handle<BatteryMiniGame> _miniGame;
    Handle<Collider> _dragCollider;
    Handle<ParticleSystem> _fxOnPlacing;
    int _batteryNum = 0;

    void Awake() override;
    // A press takes the battery's collider away whether or not a drag starts.
    void OnPointerDown() override;
    // Home under its first parent, sliding when it is shown.
    void Return(bool shouldEnableCollider);

    static void Describe(TypeBuilder<Battery>& t);

private:
    Handle<Transform> _defaultParent;
    Vector3 _defaultPos{0, 0, 0};
};

// Battery i belongs in slot i.
struct BatteriesTransforms {
    FP_RECORD(BatteriesTransforms)
    std::vector<Handle<Battery>> Batteries;
    std::vector<Handle<Transform>> TargetPoints;
    static void Describe(TypeBuilder<BatteriesTransforms>& t);
};

// The window: its exit button slides off while a battery is dragged and back after the drop.
class BatteryMiniGameUI : public MiniGameUI {
    FP_TYPE(BatteryMiniGameUI, MiniGameUI)
public:
    static constexpr float AnimationTime = 0.3f;
    static constexpr float HiddenOffsetX = 1000.0f;

    Handle<RectTransform> _exitButton;

    void Awake() override;
    void DisableExitButton();
    // Shows the button again after `delay`, unless it was hidden again in between.
    void EnableExitButtonDelayed(float delay);
    void EnableExitButton();
    bool ExitButtonShown() const;

    static void Describe(TypeBuilder<BatteryMiniGameUI>& t);

private:
    void MoveExitButton(Vector2 to);
    RoutineHandle _exitMove{};
    Vector2 _defaultExitButtonPos{0, 0};
    float _lastDisableTime = -1000.0f;
    float _lastDelay = 0;
};

class BatteryMiniGame : public MiniGame {
    FP_TYPE(BatteryMiniGame, MiniGame)
public:
    static constexpr float AnimationTime = 0.3f;
    static constexpr float OffsetX = 0.25f; // the battery follows the pointer within the middle half of the screen
    static constexpr float DragDepth = 1.0f;
    static constexpr float FingerTime = 4.5f;
    static constexpr float ExitButtonDelay = 0.3f;

    Handle<Transform> _batteriesPanel;
    BatteriesTransforms _batteries;
    Handle<Camera> _cameraToInput;
    float _distanceToApply = 0.01f; // squared distance within which a battery snaps in
    Handle<GameObject> _offLight, _onLight, _tutorialFinger;
    Handle<ParticleSystem> _finishFx;
    AudioClip _placeBatterySound;
    Handle<AudioSource> _audioSource; // its own clip is the working hum

    void Awake() override;
    bool TryToEnterMiniGame() override;
    void Update() override;
    void OnFinishMiniGame() override;
    void LoadOpenState() override;

    void OnBatteryPressed(int num);
    int TargetCount() const { return _targetCount; }
    bool IsDragged() const { return _isDragged; }

    // Whether a battery dropped at squared distance `d2` from its slot snaps in.
    static bool Seats(float d2, float distanceToApply) { return d2 < distanceToApply; }
    // The pointer's x kept within the middle half of a screen `width` wide.
    static float ClampX(float x, float width) { return std::clamp(x, OffsetX * width, (1 - OffsetX) * width); }

    static void Describe(TypeBuilder<BatteryMiniGame>& t);

protected:
    void ClearMiniGameProgress() override;

private:
    void OnExitMiniGame();
    void Drop(int num);
    void PlaceEffect(int num);
    Battery* BatteryAt(int num) const;
    void ReturnAll(bool enableColliders);

    Handle<BatteryMiniGameUI> _batteryUI;
    Vector3 _panelDefaultPos{0, 0, 0};
    Vector3 Offset{0, -2, 0};
    int _draggedNumber = 0;
    int _targetCount = 0;
    bool _isDragged = false;
    EventConnections _windowWiring;
};

} // namespace fp
