/*
 * Drives the player's body with physics impulses and turns its view. Update handles the view once
 * per frame, while FixedUpdate checks the ground, turns the input into a push and then deals with
 * footsteps, drag and stairs. The ground normal and grounded flags found at the start of a physics
 * step decide slope handling, fall damage and braking later in it. Events from other systems
 * change the speed factors, the look input and the look targets. Aiming at a shot target reverses
 * the parenting of body and shooter point until the target is cleared.
 */
#include "player/RigidbodyFirstPersonController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "items/InventoryManager.h"
#include "player/CameraControlSettings.h"
#include "player/HealthController.h"
#include "player/InteractionTypes.h"
#include "player/InteractionView.h"
#include "player/MouseLook.h"
#include "player/MovementControlSettings.h"
#include "player/PlayerActionsTypes.h"
#include "player/PlayerManager.h"
#include "player/StuckedTeleport.h"
#include "progression/LessonWindow.h"
#include "progression/Quest.h"
#include "progression/QuestSystem.h"
#include "screens/PauseUI.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(RigidbodyFirstPersonController);

namespace {

using Q = QueryTriggerInteraction;

// The y of a unit normal is the cosine of its angle to the vertical: 1 gives 0 degrees, 0.5 gives
// 60 and 0 gives 90. The clamp keeps a rounding result such as 1.0000001 from making acos return
// NaN.
float AngleFromUp(const Vector3& normal) {
    return std::acos(std::clamp(normal.y, -1.0f, 1.0f)) * math::Rad2Deg;
}

// Takes away the part of v that points along the normal; the result is right only for a normal of
// unit length.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) { return v - glm::dot(v, normal) * normal; }

Vector3 Horizontal(const Vector3& v) { return {v.x, 0.0f, v.z}; }

} // namespace

// Default slope response: full push on flat ground, falling to none at 90 degrees. The angle
// passed in comes from acos and is never negative, so the key at -90 has no effect on the push.
RigidbodyFirstPersonController::RigidbodyFirstPersonController()
    : _slopeCurveModifier({{-90, 1, 0, 0}, {0, 1, 0, 0}, {90, 0, 0, 0}}) {}

// Defined here, where MouseLook is a complete type, as deleting the owned object requires.
RigidbodyFirstPersonController::~RigidbodyFirstPersonController() = default;

// Look is created in Start, so the answer before that is false.
bool RigidbodyFirstPersonController::LookHoldsCursor() const { return Look && Look->IsCursorLocked(); }

void RigidbodyFirstPersonController::Describe(TypeBuilder<RigidbodyFirstPersonController>& t) {
    t.Field("_movementSettings", &RigidbodyFirstPersonController::_movementSettings);
    t.Field("_lookSettings", &RigidbodyFirstPersonController::_lookSettings);
    t.Field("_moveHeadFloatingCurve", &RigidbodyFirstPersonController::_moveHeadFloatingCurve)
        .Field("_teleportPoints", &RigidbodyFirstPersonController::_teleportPoints)
        .Field("_headTransform", &RigidbodyFirstPersonController::_headTransform)
        .Field("_handTransform", &RigidbodyFirstPersonController::_handTransform)
        .Field("_shooterPoint", &RigidbodyFirstPersonController::_shooterPoint)
        .Field("RunAxis", &RigidbodyFirstPersonController::RunAxis)
        .Field("IsAutorun", &RigidbodyFirstPersonController::IsAutorun)
        .Field("_slopeCurveModifier", &RigidbodyFirstPersonController::_slopeCurveModifier)
        // Run-time state, for the state dump.
        .Field("_groundContactNormal", &RigidbodyFirstPersonController::_groundContactNormal)
        .Field("_weightMoveSpeedKoefficient", &RigidbodyFirstPersonController::_weightMoveSpeedKoefficient)
        .Field("_additionalMoveSpeedKoefficient", &RigidbodyFirstPersonController::_additionalMoveSpeedKoefficient)
        .Field("_runSpeedKoef", &RigidbodyFirstPersonController::_runSpeedKoef)
        .Field("_currentTargetSpeed", &RigidbodyFirstPersonController::_currentTargetSpeed)
        .Field("_isGrounded", &RigidbodyFirstPersonController::_isGrounded)
        .Field("_isMoveable", &RigidbodyFirstPersonController::_isMoveable)
        .Field("_isWalking", &RigidbodyFirstPersonController::_isWalking)
        .Field("_hasStair", &RigidbodyFirstPersonController::_hasStair)
        .Field("_isFalling", &RigidbodyFirstPersonController::_isFalling)
        .Field("_isElevatorMode", &RigidbodyFirstPersonController::_isElevatorMode)
        .ReadOnly("_isCursorLocked", &RigidbodyFirstPersonController::LookHoldsCursor)
        .Method("EnableRotationAfterInteractionDelay", &RigidbodyFirstPersonController::EnableRotationAfterInteractionDelay)
        .Method("ClearTutorialLookTarget", &RigidbodyFirstPersonController::ClearTutorialLookTarget);
}

// --- Set-up ----------------------------------------------------------------------------------

void RigidbodyFirstPersonController::Awake() {
    if (Camera* camera = GetComponentInChildren<Camera>(true)) _cameraTransform = &camera->GetTransform();
    _rigidbody = GetComponent<Rigidbody>();
    _capsuleCollider = GetComponent<CapsuleCollider>();
    // MoveHead scales this resting height, so it has to be read before the head is first moved.
    if (_headTransform) _headDefaultPos = _headTransform->LocalPosition();
    if (!_rigidbody || !_capsuleCollider)
        Log::Error("RigidbodyFirstPersonController on {} needs a Rigidbody and a CapsuleCollider", GetGameObject().Name());
}

void RigidbodyFirstPersonController::Start() {
    _isGrounded = false;
    IsAutorun = false;
    _hasStair = false;
    _isFalling = false;
    _isMoveable = true;
    if (!_cameraTransform) {
        // Without a view camera the body's own axes steer and the look turns only the body.
        Log::Warning("RigidbodyFirstPersonController on {} has no camera among its children", GetGameObject().Name());
        _cameraTransform = &GetTransform();
    }
    // Comes after the fallback above, since the look needs a camera transform to exist.
    Look = std::make_unique<MouseLook>(_lookSettings, GetTransform(), *_cameraTransform);
    if (_movementSettings) {
        _currentTargetSpeed = _movementSettings->DefaultSpeed;
    } else {
        Log::Warning("RigidbodyFirstPersonController on {} has no movement settings", GetGameObject().Name());
    }
    // Footstep distance counts from the starting place; otherwise the first physics step could
    // measure from a stale point and raise a footstep at once.
    _lastStepPos = GetTransform().Position();
}

// --- Interfaces --------------------------------------------------------------------------------

void RigidbodyFirstPersonController::DisableMovement() {
    _isMoveable = false;
    _isWalking = false;
    IsAutorun = false;
}

void RigidbodyFirstPersonController::EnableMovement() {
    _isMoveable = true;
    // Autorun is cleared here too, so the player does not set off alone when control returns.
    IsAutorun = false;
}

void RigidbodyFirstPersonController::SetRunAcceleration() {
    if (_movementSettings) _runSpeedKoef = _movementSettings->RunMultiplier;
}

// The later tests win, so forward or backward speed overrides strafing: input (1, -0.5) gives
// BackSpeed. Input close to zero keeps the current speed instead of dropping it to 0.
float RigidbodyFirstPersonController::TargetSpeedFor(const MovementControlSettings& settings, const Vector2& input,
                                                     float current) {
    if (input.x * input.x + input.y * input.y < 1e-10f) return current;
    float speed = current;
    if (input.x != 0) speed = settings.StrafeSpeed;
    if (input.y < 0) speed = settings.BackSpeed;
    if (input.y > 0) speed = settings.DefaultSpeed;
    return speed;
}

// Damage grows with the landing speed but leaves at least 1 health. With 5 damage per unit of
// speed, a landing at 12 would cost 60, yet a player with 50 health loses only 49. Below 1 health
// that limit turns negative, and the final max makes it 0. A fall that is too short or too slow
// costs nothing.
float RigidbodyFirstPersonController::FallDamage(const MovementControlSettings& settings, float airborneTime,
                                                 float verticalSpeed, float currentHealth) {
    if (airborneTime < settings.MinTimeToFalling || std::abs(verticalSpeed) <= settings.MinForceToFalling) return 0.0f;
    float damage = std::abs(settings.FallingDamagePerForce * verticalSpeed);
    if (currentHealth - damage < 1.0f) damage = currentHealth - 1.0f;
    return std::max(damage, 0.0f);
}

void RigidbodyFirstPersonController::SetShotTarget(Transform* target) {
    // For half a second after a clear every new target is refused, so aiming cannot restart
    // immediately.
    if (Time::time() - _lastClearTargetTime < 0.5f) return;
    _shotTarget = target;
    if (!target) return;
    if (!_shooterPoint) {
        Log::Warning("RigidbodyFirstPersonController on {} has no shooter point to aim with", GetGameObject().Name());
        return;
    }
    _shooterPoint->LookAt(*target);
    // While already aiming, a new target only turns the point; the parenting below must happen
    // once.
    if (_initializeShootMode) return;
    _initializeShootMode = true;
    // The point may hang under the body, where ClearShotTarget puts it, so it has to be detached
    // first. Parenting the body to its own child would close a loop in the hierarchy.
    _shooterPoint->SetParent(nullptr, true);
    GetTransform().SetParent(_shooterPoint.Get(), true);
    // Puts the body's pivot on the point, so turning the point turns the body in place instead of
    // swinging it around.
    GetTransform().SetLocalPosition(Vector3(0.0f));
    if (Look) Look->OnStartAiming(GetTransform(), *_cameraTransform);
}

// The body hangs under the shooter point with the eye well above the pivot: a view parallel to the
// point's line would pass over the target by the eye's height, and shots with it.
float RigidbodyFirstPersonController::EyePitchToShotTarget() const {
    if (!_shotTarget || !_shooterPoint || !_cameraTransform) return 0.0f;
    const Vector3 eye = _shooterPoint->InverseTransformPoint(_cameraTransform->Position());
    const Vector3 toTarget = _shooterPoint->InverseTransformPoint(_shotTarget->Position()) - eye;
    // The angle is positive when the target lies below the eye. With the eye 1.6 above the point
    // and a target 10 ahead on the point's line, toTarget is (0, -1.6, 10) and the result is about
    // 9.1 degrees.
    return math::Rad2Deg * std::atan2(-toTarget.y, std::hypot(toTarget.x, toTarget.z));
}

void RigidbodyFirstPersonController::ClearShotTarget() {
    // A target destroyed while aimed at still leaves the body hanging under the shooter point,
    // so the aiming mode alone is reason enough to clear.
    if (!_shotTarget && !_initializeShootMode) return;
    // Starts the half second in which SetShotTarget refuses targets.
    _lastClearTargetTime = Time::time();
    _shotTarget = nullptr;
    // The reverse of the order used when aiming began: the body leaves the point before the point
    // becomes its child again.
    GetTransform().SetParent(nullptr, true);
    if (Look) Look->OnClearAiming(GetTransform(), *_cameraTransform);
    if (_shooterPoint) {
        _shooterPoint->SetParent(&GetTransform(), true);
        _shooterPoint->SetLocalPosition(Vector3(0.0f));
        _shooterPoint->SetLocalRotation(Quaternion(1, 0, 0, 0));
    }
    _initializeShootMode = false;
}

void RigidbodyFirstPersonController::LoadRotation(const Vector3& characterEuler, const Vector3& cameraEuler) {
    if (Look && _cameraTransform) Look->LoadRotation(GetTransform(), *_cameraTransform, characterEuler, cameraEuler);
}

void RigidbodyFirstPersonController::SetCurrentRotationAsDefault() {
    if (Look) Look->SetCurrentRotationAsDefault(GetTransform());
}

// In elevator mode FixedUpdate neither stops at disabled movement nor lets an idle body sleep.
// OnExitElevator has to follow, as it restores both this and the interpolation.
void RigidbodyFirstPersonController::OnEnterElevator() {
    if (_rigidbody) _rigidbody->SetInterpolation(RigidbodyInterpolation::None);
    _isElevatorMode = true;
}

void RigidbodyFirstPersonController::OnExitElevator() {
    if (_rigidbody) _rigidbody->SetInterpolation(RigidbodyInterpolation::Interpolate);
    _isElevatorMode = false;
}

// --- Handlers ----------------------------------------------------------------------------------

void RigidbodyFirstPersonController::OnInteractionButtonPressed(InteractionTypes type) {
    if (type != InteractionTypes::Hit && type != InteractionTypes::Mine && type != InteractionTypes::BonfireFuel) return;
    // A swing should not drag the view off the target the player is hitting.
    if (Look) Look->ChangeRotationInput(false);
    // The call goes by name, so the string must stay the same as the one registered in Describe.
    Invoke("EnableRotationAfterInteractionDelay", DelayForInteraction);
}

void RigidbodyFirstPersonController::EnableRotationAfterInteractionDelay() {
    if (Look) Look->ChangeRotationInput(true);
}

// A load of 0 gives 1.5, a load of 1 gives normal speed, and from 2 upwards the factor stays at
// 0.5, so even a heavily loaded player can still move.
void RigidbodyFirstPersonController::OnChangeWeight(float load) {
    _weightMoveSpeedKoefficient = std::clamp(1.5f - 0.5f * load, 0.5f, 1.5f);
}

// Update passes the target to the look every frame until the delayed call runs. A quest without
// such a target leaves the current one alone.
void RigidbodyFirstPersonController::OnCompleteQuest(Quest* quest, int /*number*/) {
    if (!quest || !quest->IsLookOnSmwOnFinish) return;
    TutorialTarget = quest->ObjectToLookOnFinish;
    Invoke("ClearTutorialLookTarget", quest->LookingTime);
}

void RigidbodyFirstPersonController::OnChangeSensitivity() {
    if (Look) Look->CalculateSensitivity();
}

void RigidbodyFirstPersonController::OnStuckedTeleport() {
    Transform* point = _teleportPoints ? _teleportPoints->GetClosestPoint(GetTransform().Position()) : nullptr;
    if (!point) {
        Log::Error("RigidbodyFirstPersonController on {}: no rescue point to move the player to", GetGameObject().Name());
        return;
    }
    PlayerManager* hub = PlayerManager::Instance();
    // The whole player moves when there is a hub; without one only this object does.
    Transform& player = hub ? hub->GetTransform() : GetTransform();
    player.SetPositionAndRotation(point->Position(), point->Rotation());
    // Has to follow the move, so that the look takes the body's new heading and not the old one.
    SetCurrentRotationAsDefault();
}

void RigidbodyFirstPersonController::SetEvents() {
    // SetEvents can run more than once; without the reset a handler could be connected twice.
    _wiring.Reset();
    _wiring.Add(InteractionView::OnInteractionButtonPressed, this, &RigidbodyFirstPersonController::OnInteractionButtonPressed);
    _wiring.Add(InventoryManager::OnChangeWeight, this, &RigidbodyFirstPersonController::OnChangeWeight);
    _wiring.Add(LessonWindow::OnShowLessondWindow, this, &RigidbodyFirstPersonController::OnShowLessonWindow);
    _wiring.Add(QuestSystem::OnCompleteQuest, this, &RigidbodyFirstPersonController::OnCompleteQuest);
    _wiring.Add(PauseUI::OnChangeSensitivity, this, &RigidbodyFirstPersonController::OnChangeSensitivity);
    _wiring.Add(PauseUI::OnStuckedTeleport, this, &RigidbodyFirstPersonController::OnStuckedTeleport);
}

void RigidbodyFirstPersonController::ClearEvents() { _wiring.Reset(); }

void RigidbodyFirstPersonController::Pause() {
    _desiredMove = Vector3(0.0f);
    if (Look) Look->ChangeRotationInput(false);
}

void RigidbodyFirstPersonController::Resume() {
    if (Look) Look->ChangeRotationInput(true);
}

// --- Each frame: the view ----------------------------------------------------------------------

void RigidbodyFirstPersonController::Update() {
    // While time stands still neither the view nor the velocity is turned.
    if (Time::timeScale() == 0) return;
    Transform& body = GetTransform();
    // Taken before the look turns the body, so that the yaw added in this frame can be measured
    // afterwards.
    const float oldYaw = body.EulerAngles().y;
    // Runs before LookRotation because the body hangs under the point and turns with it, and the
    // pitch correction has to match the new direction.
    if (_shotTarget && _shooterPoint) {
        _shooterPoint->LookAt(*_shotTarget);
        if (Look && _initializeShootMode) Look->SetAimPitchCorrection(EyePitchToShotTarget());
    }
    if (Look && _cameraTransform)
        Look->LookRotation(body, *_cameraTransform, _handTransform.Get(), BreakTarget.Get(), TutorialTarget.Get());
    // Momentum follows the view, so turning while running does not skid sideways.
    const float turn = math::DeltaAngle(oldYaw, body.EulerAngles().y);
    // DeltaAngle takes the short way round, so going from 350 to 10 degrees counts as 20 and not
    // -340. Turning about the vertical leaves the falling speed as it was. A sleeping body is
    // skipped, so looking around does not disturb a player at rest.
    if (turn != 0 && _rigidbody && !_rigidbody->IsSleeping())
        _rigidbody->SetVelocity(math::AngleAxis(turn, math::Up()) * _rigidbody->Velocity());
}

// --- Each physics step ---------------------------------------------------------------------------

void RigidbodyFirstPersonController::FixedUpdate() {
    if (!_rigidbody || !_capsuleCollider) return;
    Rigidbody& rb = *_rigidbody;
    // Comes first, even with movement disabled: the rest of the step relies on the fresh normal
    // and flags, and a landing still has to be noticed.
    GroundCheck();
    if (!_isMoveable && !_isElevatorMode) {
        _hasStair = false;
        rb.Sleep();
        return;
    }

    const Vector2 input = RunAxis;
    // Works from the raw input, so autorun without a push keeps the speed chosen last.
    if (_movementSettings) _currentTargetSpeed = TargetSpeedFor(*_movementSettings, input, _currentTargetSpeed);
    // Raised on every physics step while the push stays above 0.7. The smaller 0.1 threshold below
    // is the dead zone for moving at all.
    if (std::abs(input.x) > 0.7f || std::abs(input.y) > 0.7f) OnMovement.Raise(PlayerActionsTypes::Move);
    const Vector2 move = IsAutorun ? Vector2(0.0f, 1.0f) : input;

    if (std::abs(move.x) >= 0.1f || std::abs(move.y) >= 0.1f) {
        const Transform& view = _cameraTransform ? *_cameraTransform : GetTransform();
        // Not normalised: a diagonal push is faster, and a steep view shortens the forward move.
        _desiredMove = Horizontal(view.Forward()) * move.y + Horizontal(view.Right()) * move.x;
        // Tilts the push along the slope. In the air the normal is straight up, so the push stays
        // horizontal.
        _desiredMove = ProjectOnPlane(_desiredMove, _groundContactNormal);
        // Called in the other branch as well, so _hasStair is always from this step when it is
        // read at the end.
        StairCheck();
        _desiredMove *= _currentTargetSpeed;
        const float k = _runSpeedKoef * _weightMoveSpeedKoefficient * _additionalMoveSpeedKoefficient;
        // Compares squares, so the speed limit grows with the square root of k while the push
        // grows with k itself. At target speed 4 and k 2.25 the limit is 4 * 1.5 = 6. Above it no
        // push is added and the speed is left to fall by itself.
        if (math::SqrMagnitude(rb.Velocity()) < _currentTargetSpeed * _currentTargetSpeed * k) {
            rb.AddForce(_desiredMove * SlopeFactor() * k, ForceMode::Impulse);
            // Extra lift on steep climbs, judged after the push was multiplied by the speed. With
            // a physics step of 0.02 s, a y of 4 adds 4 * 0.02 * 30 = 2.4.
            if (_desiredMove.y > 3.0f)
                rb.AddForce(Vector3(0.0f, _desiredMove.y * Time::fixedDeltaTime() * 30.0f, 0.0f), ForceMode::Impulse);
        }
        _isWalking = true;
        MoveHead(k);
    } else {
        StairCheck();
        _isWalking = false;
    }

    const Vector3 position = GetTransform().Position();
    // The threshold is compared with a squared length, so a value of 4 would mean a stride of 2.
    // The last position also moves on in the air, so a jump does not save up a footstep for the
    // landing.
    if (math::SqrMagnitude(Horizontal(position - _lastStepPos)) > DistanceToFootstep) {
        _lastStepPos = position;
        if (_isGrounded) OnFootstep.Raise(position);
    }

    if (_isGrounded) {
        // On the ground strong drag works against the impulses and stops the player soon after
        // release; in the air there is none, so the fall is not slowed.
        rb.SetDrag(5.0f);
        // An idle body slower than 2 units (4 squared) is put to sleep, which keeps it from
        // creeping down a slope.
        if (move.x == 0 && move.y == 0 && math::SqrMagnitude(rb.Velocity()) < 4.0f && !_isElevatorMode) rb.Sleep();
    } else {
        rb.SetDrag(0.0f);
        // Applies only on the first step after contact is lost, so running over a crest or small
        // edge follows the surface instead of taking off.
        if (_isPreviouslyGrounded) StickToGroundHelper();
    }

    // Each step adds 0.8 upward until the limit is reached. Gravity aside, a limit of 2 would let
    // the speed go 0.8, 1.6, 2.4 and then stop the lift. Only forward movement climbs; strafing or
    // backing into a step does not.
    if (_hasStair && move.y > 0 && rb.Velocity().y < StairMaxVelocityY) {
        const Vector3 v = rb.Velocity();
        rb.SetVelocity(Vector3(1.05f * v.x, v.y + 0.8f, 1.05f * v.z));
    }
}

void RigidbodyFirstPersonController::GroundCheck() {
    _isPreviouslyGrounded = _isGrounded;
    const CapsuleCollider& capsule = *_capsuleCollider;
    // Measured from the pivot, taken as the middle of the capsule. For a height of 1.8 and a
    // radius of 0.4 it is 0.5, which reaches the centre of the lower cap, plus
    // GroundCheckDistance.
    const float distance = capsule.Height() / 2 - capsule.Radius() + GroundCheckDistance;
    RaycastHit hit;
    if (Physics::SphereCast(GetTransform().Position(), ShellOffset * capsule.Radius(), -math::Up(), hit, distance,
                            Physics::AllLayers, Q::Ignore)) {
        _isGrounded = true;
        _groundContactNormal = hit.normal;
        CheckFallDamage();
    } else {
        // Only the change from grounded to airborne starts the clock; later steps in the air must
        // not restart it, or the fall would seem to last no time.
        if (_isGrounded) {
            _isFalling = true;
            _fallingStartTime = Time::time();
        }
        _isGrounded = false;
        _groundContactNormal = math::Up();
    }
}

// Called on every grounded step, but the flag lets it act only on the first one after a fall.
void RigidbodyFirstPersonController::CheckFallDamage() {
    if (!_isFalling) return;
    // Cleared before the checks that may return, so a fall that costs nothing is not charged on a
    // later step.
    _isFalling = false;
    if (!_movementSettings) return;
    const float airborne = Time::time() - _fallingStartTime;
    const float vy = _rigidbody->Velocity().y;
    // The same limits as in FallDamage, tested here so that a small hop does not reach the health
    // controller with a damage of 0.
    if (airborne < _movementSettings->MinTimeToFalling || std::abs(vy) <= _movementSettings->MinForceToFalling) return;
    if (HealthController* health = PlayerHealth())
        health->OnFallDamage(FallDamage(*_movementSettings, airborne, vy, health->CurrentValue()));
}

// The hub's health comes first, then one found on this object or its parents. The result may be
// null, and the caller checks for that.
HealthController* RigidbodyFirstPersonController::PlayerHealth() const {
    if (PlayerManager* hub = PlayerManager::Instance(); hub && hub->Health()) return hub->Health();
    return GetComponentInParent<HealthController>();
}

// A step is an obstacle that the low ray hits within 0.8 and the higher ray misses over 3.0. Both
// offsets are fractions of the capsule height, measured down from the pivot: 0.4 of a height of
// 1.8 starts the ray 0.72 below it. The rays follow the body's forward direction, not the
// direction of movement.
void RigidbodyFirstPersonController::StairCheck() {
    const float height = _capsuleCollider->Height();
    const Vector3 position = GetTransform().Position();
    const Vector3 forward = GetTransform().Forward();
    _hasStair = false;
    if (!Physics::Raycast(position - math::Up() * (StairCheckOffset * height), forward, 0.8f, Physics::AllLayers, Q::Ignore))
        return;
    // Something higher up as well: a wall, not a step.
    _hasStair = !Physics::Raycast(position - math::Up() * (StairHeightCheckOffset * height), forward, 3.0f,
                                  Physics::AllLayers, Q::Ignore);
}

void RigidbodyFirstPersonController::StickToGroundHelper() {
    const CapsuleCollider& capsule = *_capsuleCollider;
    RaycastHit hit;
    if (!Physics::SphereCast(GetTransform().Position(), (1.0f - ShellOffset) * capsule.Radius(), -math::Up(), hit,
                             capsule.Height() / 2 - capsule.Radius() + StickToGroundHelperDistance, Physics::AllLayers,
                             Q::Ignore))
        return;
    // Removes the part of the velocity that leads away from the surface. Anything at 85 degrees or
    // steeper counts as a wall and leaves the velocity unchanged.
    if (AngleFromUp(hit.normal) < 85.0f) _rigidbody->SetVelocity(ProjectOnPlane(_rigidbody->Velocity(), hit.normal));
}

void RigidbodyFirstPersonController::MoveHead(float k) {
    // The phase advances with the speed factor, so the head bobs faster when the player runs. At k
    // = 1 it passes 0.7 and starts over after about 0.7 seconds of walking, at k = 2 after half
    // that.
    _headFloatingKoef += Time::fixedDeltaTime() * k;
    // Without a designer curve the head stays at rest rather than dropping to the feet.
    if (_headTransform && !_moveHeadFloatingCurve.Keys().empty())
        _headTransform->SetLocalPosition(Vector3(_headDefaultPos.x, _moveHeadFloatingCurve.Evaluate(_headFloatingKoef) * _headDefaultPos.y,
                                                 _headDefaultPos.z));
    if (_headFloatingKoef > 0.7f) _headFloatingKoef = 0.0f;
}

// Uses the normal found by GroundCheck in the same step. The angle has no sign, so going down a
// slope weakens the push just as going up does.
float RigidbodyFirstPersonController::SlopeFactor() const { return _slopeCurveModifier.Evaluate(AngleFromUp(_groundContactNormal)); }

} // namespace fp
