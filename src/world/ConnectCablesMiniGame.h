// Frostpath: a broken cable connection that sparks and buzzes until its cables are drawn back to
// their sockets. Each cable's free end is dragged with a finger or the mouse and the cable grows
// behind it, point by point, while the end moves sideways; at its socket it plugs in.
#pragma once

#include "engine/audio/AudioClip.h"
#include "world/MiniGame.h"
#include "world/MiniGameUI.h"

#include <vector>

namespace fp {

class ConnectCablesMiniGame;
class SplineMesh;

// One cable's free end.
class SplineTouchPoint : public Component, public IMiniGamePointerTarget {
    FP_TYPE(SplineTouchPoint, Component)
public:
    static constexpr float DistanceToCreatePoint = 0.001f; // squared: how far the end moves before a new cable point
    static constexpr float DistanceTuSuccess = 0.012f;     // squared: how near the socket plugs in
    static constexpr float MinSideStep = 0.01f;            // a new point needs this much movement along world x
    static constexpr float MinMouseX = 0.18229167f;        // the pointer's reach, as fractions of the screen width
    static constexpr float MaxMouseX = 0.84375f;

    Handle<Camera> _cameraToInput;
    Handle<ConnectCablesMiniGame> _miniGame;
    Handle<SplineMesh> _spline; // the cable's points and its mesh
    Handle<Collider> _drawPointCollider;
    Handle<Transform> _targetPoint; // the socket
    Handle<Transform> _startPoint;  // where the cable leaves the wall
    Handle<GameObject> _finishFx;
    float _distance = 1.0f; // depth in front of the camera the end follows the pointer at

    void Start() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerUp() override;

    void EnableCollider();
    // Back to a cable of one point at its start, not grabbable.
    void Clear();
    // Hides the start and socket markers.
    void Hide();
    // The cable's points (shown whole) with a new tip at `point`.
    void AddPoint(const Vector3& point);
    bool IsDragged() const { return _isDragged; }

    // Whether the end at squared distance `d2` from its socket plugs in.
    static bool Connects(float d2) { return d2 <= DistanceTuSuccess; }

    static void Describe(TypeBuilder<SplineTouchPoint>& t);

private:
    void Drag();
    Vector3 _lastPosition{0, 0, 0};
    Vector3 _startPosition{0, 0, 0};
    bool _isDragged = false;
};

class ConnectCablesMiniGameUI : public MiniGameUI {
    FP_TYPE(ConnectCablesMiniGameUI, MiniGameUI)
public:
    void Awake() override;
    static void Describe(TypeBuilder<ConnectCablesMiniGameUI>&) {}
};

class ConnectCablesMiniGame : public MiniGame {
    FP_TYPE(ConnectCablesMiniGame, MiniGame)
public:
    static constexpr float FingerTime = 4.5f;

    Handle<GameObject> _notConnectedFX;
    std::vector<Handle<SplineTouchPoint>> _touchPoints;
    Handle<GameObject> _cabelSpline; // the main cable, shown whole once connected
    Handle<GameObject> _tutorialFinger;
    AudioClip _connectCableSound, _finishSound;
    Handle<AudioSource> _audioSource; // its own clip is the buzz of the broken connection
    int _targetCount = 1;

    void Awake() override;
    void EnableMiniGame() override;
    bool TryToEnterMiniGame() override;
    void OnFinishMiniGame() override;
    void LoadOpenState() override;
    // A cable end reached its socket.
    void OnCableFinished();
    int CurrentCount() const { return _currentCount; }

    static void Describe(TypeBuilder<ConnectCablesMiniGame>& t);

protected:
    void ClearMiniGameProgress() override;

private:
    void OnExitMiniGame();
    void Buzz(bool on);
    int _currentCount = 1;
    EventConnections _windowWiring;
};

} // namespace fp
