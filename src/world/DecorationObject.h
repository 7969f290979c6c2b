// Frostpath: a decoration that comes alive at set game hours (a cuckoo clock, a radio, a wind
// chime): for a while it plays its effects, sound and animation and shows an extra object, and its
// dial turns to the time of day. It waits out a pause or a time skip before it switches off.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"

#include <vector>

namespace fp {

class Animator;
class AudioSource;
class ParticleSystem;

class DecorationObject : public Component, public IEventable, public IPausable {
    FP_TYPE(DecorationObject, Component)
public:
    static constexpr float InitializeDelay = 1.0f;
    // How often a decoration due to switch off looks again while the game is paused or skipping.
    static constexpr float DeactivateRetry = 1.0f;
    // The dial has six places: one per four hours, 60 degrees apart.
    static constexpr int HoursPerDialStep = 4;
    static constexpr float DegreesPerDialStep = 60.0f;
    static float DialAngle(int hour) { return static_cast<float>(hour / HoursPerDialStep) * DegreesPerDialStep; }

    // Puts the dial at the current hour's place, at once.
    void Initialize();
    void Activate();
    void OnDeactivate();
    bool IsActive() const { return _isActive; }
    bool IsWaitingToDeactivate() const { return _isWaitToDeactivate; }

    void SetEvents() override;
    void ClearEvents() override;
    void Pause() override;
    void Resume() override;

    void Awake() override;
    static void Describe(TypeBuilder<DecorationObject>& t);

    std::vector<int> _activateHours;
    float _activateTime = 5;
    Handle<Transform> _whatToRotate;
    Handle<GameObject> _objectToEnable;
    Handle<Animator> _animator;
    std::vector<Handle<ParticleSystem>> _fxToEnable;
    Handle<AudioSource> _source;

private:
    void OnNewHour(int hour);
    void OnStartSkipping() { _isTimeSkipActive = true; }
    void OnFinishSkipping() { _isTimeSkipActive = false; }
    Vector3 DialAngles() const;

    RoutineHandle _dialTurn;
    bool _isPauseActive = false;
    bool _isTimeSkipActive = false;
    bool _isActive = false;
    bool _isWaitToDeactivate = false;
};

} // namespace fp
