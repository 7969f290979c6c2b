// Frostpath: the fifth location's freight elevator. Its buttons send the platform up, down or
// back the other way; it travels in the physics steps between its two points carrying the
// player and loose boxes, and stops when the player stands under a descending platform. It works
// once the story has put the winch into its mechanism.
#pragma once

#include "engine/audio/AudioClip.h"
#include "foundation/SaveableBehaviour.h"
#include "foundation/SingletonBehaviour.h"
#include "world/IPressable.h"

#include <vector>

namespace fp {

class Animator;
class AudioSource;
class Collider;
class ElevatorControlPanel;
class ElevatorDangerZoneCheck;
class ElevatorRigidbodiesCheck;
class ParticleSystem;
class Rigidbody;

void ClearStoryRecord(const char* key);

enum class ElevatorControlMovementType { Up = 0, Down = 1, Reverse = 2 };

struct ElevatorData {
    FP_RECORD(ElevatorData)
    bool IsMoving = false;
    bool MovingUp = false;
    float MovingValue = 0; // 0 at the lower point, 1 at the upper
    static void Describe(TypeBuilder<ElevatorData>& t);
};

class Elevator : public SaveableBehaviour, public IPausable {
    FP_TYPE(Elevator, SaveableBehaviour)
public:
    static constexpr const char* SaveFilename = "Scene05_Elevator";
    static constexpr const char* RecordKey = SaveFilename;
    static constexpr const char* SpeedState = "Speed";
    static void Clear() { ClearStoryRecord(RecordKey); }

    std::vector<Handle<ElevatorControlPanel>> _controlPanels;
    Handle<ElevatorDangerZoneCheck> _dangerZone;
    Handle<ElevatorRigidbodiesCheck> _rigidbodyCheck;
    Handle<Rigidbody> _movingPlatform;
    Handle<Transform> _downPoint, _upPoint;
    Handle<AudioSource> _elevatorMoveAudiosource; // its own clip is the travel sound
    AudioClip _insertWinchSound;
    float _movingSpeed = 0.1f; // share of the travel per second
    int _enableWinchQuestNumber = 0;
    Handle<GameObject> _winchInMechanism;
    Handle<Animator> _elevatorMechanismAnimator, _elevatorAnimator;

    void Load() override;
    void Save() override;
    void Initialize() override;
    void OnNewQuest(Quest* quest, int currentQuestNumber) override;
    void OnCompleteAllQuests() override;
    void FixedUpdate() override;
    void Pause() override;
    void Resume() override;

    void OnControlButtonPressed(ElevatorControlPanel* panel);
    void OnPlayerInDangerZone();
    // Raises every button but `exceptionPanel` (none: every button).
    void DisablePanels(ElevatorControlPanel* exceptionPanel);

    float CurrentValue() const { return _data.MovingValue; }
    const ElevatorData& Data() const { return _data; }
    ElevatorControlMovementType Direction() const { return _moveDirection; }
    // The direction a button sends the platform, given the one it last went.
    static ElevatorControlMovementType NextDirection(ElevatorControlMovementType pressed, ElevatorControlMovementType current);

    static void Describe(TypeBuilder<Elevator>& t);

private:
    void Stop();
    void PlacePlatform();
    void SetAnimators(bool on, float speed);
    ElevatorData _data;
    ElevatorControlMovementType _moveDirection = ElevatorControlMovementType::Down;
    bool _isPause = false;
};

// One button of the elevator, pressed with the context button.
class ElevatorControlPanel : public Component, public IPressable {
    FP_TYPE(ElevatorControlPanel, Component)
public:
    static constexpr float MoveTime = 0.5f;

    Handle<Elevator> _elevator;
    Handle<Collider> _collider;
    ElevatorControlMovementType _type = ElevatorControlMovementType::Up;
    Handle<Transform> _button, _pressedPoint, _unpressedPoint;
    Handle<ParticleSystem> _pressedFx, _unpressedFx;
    Handle<AudioSource> _audiosource; // its own clip is the click

    // What the button does (Type() is the object model's type query).
    ElevatorControlMovementType MovementType() const { return _type; }
    void Press() override;
    void Unpress();
    void Enable();
    void Disable();

    static void Describe(TypeBuilder<ElevatorControlPanel>& t);
};

// The platform's trigger that takes the player and loose boxes along for a moment after a press.
class ElevatorRigidbodiesCheck : public Component {
    FP_TYPE(ElevatorRigidbodiesCheck, Component)
public:
    static constexpr float ActiveTime = 1.0f;
    Handle<Collider> _collider;

    void TryToEnableRigidbodies();
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<ElevatorRigidbodiesCheck>& t);
};

// The trigger under the platform: armed by a descent that starts above `_limitToEnable`, it
// stops the platform when the player is underneath.
class ElevatorDangerZoneCheck : public Component {
    FP_TYPE(ElevatorDangerZoneCheck, Component)
public:
    Handle<Elevator> _elevator;
    Handle<Collider> _collider;
    float _limitToEnable = 0.2f;

    void UpdateState(ElevatorControlMovementType type);
    bool IsArmed() const;
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<ElevatorDangerZoneCheck>& t);
};

} // namespace fp

FP_ENUM_NAMES(fp::ElevatorControlMovementType, Up, Down, Reverse)
