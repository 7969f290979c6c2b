// Frostpath: a locked door picked pin by pin. Holding the pointer turns the pick and the current
// pin together; letting go within ApprovedDeltaAngle of the pin's zone sets it and the pick moves
// on, otherwise the previous pin drops back (or, leniently, a turn that stopped short just tries
// again). The last pin opens the door.
#pragma once

#include "engine/audio/AudioClip.h"
#include "world/MiniGame.h"
#include "world/MiniGameUI.h"

#include <cmath>
#include <vector>

namespace fp {

class LockpickingMiniGame;

// The window: its full-screen hold area turns the pick while pressed, by mouse or finger, so
// one press and one release make one turn and one test.
class LockpickingMiniGameUI : public MiniGameUI {
    FP_TYPE(LockpickingMiniGameUI, MiniGameUI)
public:
    Handle<LockpickingMiniGame> _miniGame;

    void Init(LockpickingMiniGame* miniGame);
    void OnPress();
    void OnRelease();
    void Awake() override;

    static void Describe(TypeBuilder<LockpickingMiniGameUI>& t);
};

class LockpickingMiniGame : public MiniGame {
    FP_TYPE(LockpickingMiniGame, MiniGame)
public:
    static constexpr float AnimationTime = 0.3f;
    static constexpr float DoorAnimationTime = 2.0f;
    static constexpr float RotateSpeed = 60.0f;         // degrees per second
    static constexpr float ApprovedDeltaAngle = 20.0f;  // degrees either side of the zone
    static constexpr float KnifeShowDelay = 1.0f;
    static constexpr float KnifeMoveDelay = 0.3f;
    static constexpr float KnifeMoveTime = 1.0f;

    bool _continueOnLess = false; // a turn that stopped short of the zone costs nothing
    Handle<GameObject> _knife;
    Handle<Transform> _lockedDoor;
    std::vector<Handle<Transform>> _knifePoints; // where the pick stands for each pin
    std::vector<Handle<Transform>> _holeZones;   // each pin's target zone
    std::vector<Handle<Transform>> _holes;       // the pins
    Handle<AudioSource> _audioSource;
    AudioClip _startPicking, _wrongSound, _correctSound, _finishSound;

    void Awake() override;
    bool TryToEnterMiniGame() override;
    void Update() override;
    void OnFinishMiniGame() override;
    void LoadOpenState() override;

    void OnStartRotate();
    void OnStopRotate();
    int CurrentLevel() const { return _currentLevel; }

    // Whether a pin let go at `pinAngle` sits in a zone at `zoneAngle` (both as the engine reads
    // them, 0 to 360).
    static bool IsInZone(float zoneAngle, float pinAngle) { return std::abs(zoneAngle - pinAngle) <= ApprovedDeltaAngle; }

    static void Describe(TypeBuilder<LockpickingMiniGame>& t);

protected:
    void ClearMiniGameProgress() override;

private:
    void OnExitMiniGame();
    void CheckAngle();
    void CorrectStep();
    void WrongStep();
    void ShowZone(int level, float delay);
    void HideZone(int level);
    int PinCount() const { return static_cast<int>(_holes.size()); }
    Transform* Pin(int level) const;
    Transform* Knife() const;

    std::vector<Vector3> _holesPositions;
    Vector3 Offset{0, 0, 1};
    Vector3 _defaultKnifeAngle{0, 0, 0};
    Vector3 _doorOpenedAngle{-90, 90, 90};
    Vector3 _doorClosedAngle{0, 0, 0};
    int _currentLevel = 0;
    bool _isReadyToRotate = false;
    bool _isRotateActive = false;
    EventConnections _windowWiring;
};

} // namespace fp
