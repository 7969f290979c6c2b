// Frostpath: the player's first-person movement. The player is a physics body with a capsule; each
// physics step turns the move input into impulses along the ground, probes the ground and the
// steps ahead, climbs low steps, sticks to slopes on leaving them and hurts the player on hard
// landings. Each frame it hands the look input to the look model and turns the body's momentum
// with the view. It owns the speed factors that running, carried weight and need effects change.
#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "foundation/SingletonBehaviour.h"

#include <memory>

namespace fp {

class CameraControlSettings;
class CapsuleCollider;
class HealthController;
class MouseLook;
class MovementControlSettings;
class Quest;
class Rigidbody;
class StuckedTeleport;
enum class InteractionTypes : int;
enum class PlayerActionsTypes : int;

class RigidbodyFirstPersonController : public Component, public IEventable, public IPausable {
    FP_TYPE(RigidbodyFirstPersonController, Component)
public:
    // The ground probe reaches this far below the capsule's lower sphere: far enough to keep the
    // player grounded over bumps and down slopes, which is why a landing is taken a little early.
    static constexpr float GroundCheckDistance = 1.0f;
    static constexpr float StickToGroundHelperDistance = 0.5f;
    static constexpr float ShellOffset = 0.1f;
    static constexpr float StairCheckOffset = 0.25f;
    static constexpr float StairMaxVelocityY = 6.0f;
    static constexpr float StairHeightCheckOffset = -0.1f;
    static constexpr float DelayForInteraction = 0.15f;
    static constexpr float DistanceToFootstep = 6.0f; // squared metres of horizontal travel

    RigidbodyFirstPersonController();
    ~RigidbodyFirstPersonController() override;

    // The look model, created in Start over the look settings, this body and the camera.
    std::unique_ptr<MouseLook> Look;
    // Whether the look holds the desktop cursor (for the state dump).
    bool LookHoldsCursor() const;
    // Move input, written each frame by the touch glue: x sideways, y forward.
    Vector2 RunAxis{0.0f, 0.0f};
    // Straight ahead whatever RunAxis says.
    bool IsAutorun = false;
    // Aim targets for the look model: a breakable to turn toward and a point to look at.
    Handle<Transform> BreakTarget;
    Handle<Transform> TutorialTarget;
    Transform* ShotTarget() const { return _shotTarget.Get(); }

    static inline Event<Vector3> OnFootstep;
    // Move while a move axis is pushed past 0.7 (the quest system and the tutorial listen).
    static inline Event<PlayerActionsTypes> OnMovement;

    // Walked in the last physics step.
    bool Walking() const { return _isWalking; }
    bool Movement() const { return _isMoveable; }
    void SetMovement(bool moveable) { _isMoveable = moveable; }
    void DisableMovement();
    void EnableMovement();
    bool IsGrounded() const { return _isGrounded; }
    bool IsFalling() const { return _isFalling; }
    bool HasStair() const { return _hasStair; }
    bool IsElevatorMode() const { return _isElevatorMode; }

    // Need effects add a change here and later take it back.
    void AddSpeedKoefficient(float value) { _additionalMoveSpeedKoefficient += value; }
    void SetRunAcceleration();
    void SetWalkAcceleration() { _runSpeedKoef = 1.0f; }
    float WeightMoveSpeedKoefficient() const { return _weightMoveSpeedKoefficient; }
    float AdditionalMoveSpeedKoefficient() const { return _additionalMoveSpeedKoefficient; }
    float RunSpeedKoef() const { return _runSpeedKoef; }
    float CurrentTargetSpeed() const { return _currentTargetSpeed; }
    // The target speed for an input (x, y); a zero input keeps `current`.
    static float TargetSpeedFor(const MovementControlSettings& settings, const Vector2& input, float current);

    // Aiming at a shot target: the body hangs under the shooter point, which turns toward it.
    void SetShotTarget(Transform* target);
    void ClearShotTarget();

    // The saved pose, restored through the look model.
    void LoadRotation(const Vector3& characterEuler, const Vector3& cameraEuler);
    void SetCurrentRotationAsDefault();

    // The elevator carries the body; interpolation would smear that motion.
    void OnEnterElevator();
    void OnExitElevator();

    // The damage of a landing, never enough to kill and never negative (a player already under 1
    // health is not healed by falling).
    static float FallDamage(const MovementControlSettings& settings, float airborneTime, float verticalSpeed,
                            float currentHealth);

    // Handlers attached in SetEvents.
    void OnInteractionButtonPressed(InteractionTypes type);
    void OnChangeWeight(float load);
    void OnShowLessonWindow() { DisableMovement(); }
    void OnCompleteQuest(Quest* quest, int number);
    void OnChangeSensitivity();
    void OnStuckedTeleport();

    // IEventable
    void SetEvents() override;
    void ClearEvents() override;
    // IPausable
    void Pause() override;
    void Resume() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void Describe(TypeBuilder<RigidbodyFirstPersonController>& t);

private:
    float EyePitchToShotTarget() const;
    void GroundCheck();
    void CheckFallDamage();
    void StairCheck();
    void StickToGroundHelper();
    void MoveHead(float k);
    void EnableRotationAfterInteractionDelay();
    void ClearTutorialLookTarget() { TutorialTarget = nullptr; }
    float SlopeFactor() const;
    HealthController* PlayerHealth() const;

    // Designer-set.
    MovementControlSettings* _movementSettings = nullptr;
    CameraControlSettings* _lookSettings = nullptr;
    Curve _moveHeadFloatingCurve;
    Handle<StuckedTeleport> _teleportPoints;
    Handle<Transform> _headTransform;
    Handle<Transform> _handTransform;
    Handle<Transform> _shooterPoint;
    // Speed factor by ground angle in degrees: full speed on the flat and downhill, none up a wall.
    Curve _slopeCurveModifier;

    Handle<Transform> _cameraTransform;
    Handle<Rigidbody> _rigidbody;
    Handle<CapsuleCollider> _capsuleCollider;
    Handle<Transform> _shotTarget;
    Vector3 _groundContactNormal{0.0f, 1.0f, 0.0f};
    Vector3 _desiredMove{0.0f};
    Vector3 _lastStepPos{0.0f};
    Vector3 _headDefaultPos{0.0f};
    float _weightMoveSpeedKoefficient = 1.0f;
    float _additionalMoveSpeedKoefficient = 1.0f;
    float _runSpeedKoef = 1.0f;
    float _currentTargetSpeed = 0.0f;
    float _headFloatingKoef = 0.0f;
    float _fallingStartTime = 0.0f;
    float _lastClearTargetTime = -1e9f;
    bool _isPreviouslyGrounded = false;
    bool _isGrounded = false;
    bool _isMoveable = true;
    bool _isWalking = false;
    bool _hasStair = false;
    bool _isFalling = false;
    bool _isElevatorMode = false;
    bool _initializeShootMode = false;
    EventConnections _wiring;
};

} // namespace fp
