// Frostpath: the first-person look model. It turns the body (yaw) and the camera (pitch) smoothly
// toward target rotations, sways the hands behind the view, pulls the view gently toward a
// breakable being chopped or a point the tutorial wants seen, and captures the desktop cursor.
// The movement controller creates it when it starts and calls LookRotation once per frame.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "player/PlayerActionsTypes.h"

namespace fp {

class CameraControlSettings;
class GameObject;
class Transform;

class MouseLook {
public:
    // Degrees of change on one axis in one frame above which the turn counts as a rotation.
    static constexpr float RotateEventThreshold = 6.0f;
    // Differences to an aim target this small (degrees) are never pulled.
    static constexpr float PullTolerance = 0.1f;

    // A null settings asset uses the built-in defaults.
    MouseLook(const CameraControlSettings* settings, Transform& character, Transform& camera);
    ~MouseLook();
    MouseLook(const MouseLook&) = delete;
    MouseLook& operator=(const MouseLook&) = delete;

    // Base sensitivity scaled by the player's level and, on weaker quality levels, raised so a
    // lower frame rate still turns as far per swipe.
    void CalculateSensitivity();
    // One frame of look. Either target may be null.
    void LookRotation(Transform& character, Transform& camera, Transform* hands, Transform* breakableTarget,
                      Transform* tutorialTarget);

    // Euler angles of the two target rotations, for the saved pose.
    Vector3 CharacterTargetRotation() const;
    Vector3 CameraTargetRotation() const;
    // A restored view starts level: the camera's pitch is dropped.
    void LoadRotation(Transform& character, Transform& camera, const Vector3& characterEuler, const Vector3& cameraEuler);
    void SetCurrentRotationAsDefault(Transform& character);

    // The movement controller's aiming mode.
    void OnStartAiming(Transform& character, Transform& camera);
    void OnClearAiming(Transform& character, Transform& camera);
    // While aiming, how far (degrees, positive down) the camera tilts from the aiming pivot's line
    // so that the eye, which sits off that line, looks at the target itself.
    void SetAimPitchCorrection(float degrees) { _aimPitchCorrection = degrees; }

    void ChangeRotationInput(bool enabled) { _isRotationInputEnabled = enabled; }
    bool IsRotationInputEnabled() const { return _isRotationInputEnabled; }
    // Need effects add to (and later subtract from) the smoothing factor.
    void ChangeAdditionalSmoothKoefficient(float delta);
    // The factor on the smoothing rate in effect: the effects' sum, or the aiming value while aiming.
    float AdditionalSmoothKoefficient() const;
    bool IsAiming() const { return _isAiming; }

    // Desktop: whether the player wants the cursor captured; the hub's cursor switch clears and
    // sets whether the look may capture it at all.
    bool IsCursorLocked() const { return _isCursorLocked; }
    void SetLockCursor(bool lockCursor) { _lockCursor = lockCursor; }
    bool LockCursor() const { return _lockCursor; }

    void SetClampVerticalRotation(bool clamp) { _clampVerticalRotation = clamp; }
    void SetAutoAim(bool active) { _isAutoAimActive = active; }
    bool IsAutoAimActive() const { return _isAutoAimActive; }
    float Sensitivity() const { return _sensivity; }
    float CurrentShotAimForce() const { return _currentShotAimForce; }
    const Quaternion& CharacterTargetQuaternion() const { return _characterTargetRot; }
    const Quaternion& CameraTargetQuaternion() const { return _cameraTargetRot; }
    Transform* LookHelperPoint() const;

    // Look input of this frame, written by the touch glue.
    Vector2 LookAxis{0.0f, 0.0f};

    // Raised with Rotate when a look change exceeds 6 degrees on an axis (the tutorial listens).
    static inline Event<PlayerActionsTypes> OnRotate;
    // Raised in every frame with any look change.
    static inline Event<> OnRotateCamera;

    // The pitch clamp on a camera target normalised by its w component.
    static Quaternion ClampRotationAroundXAxis(Quaternion q, float minimum, float maximum);

private:
    void Slerp(Transform& t, const Quaternion& target, float factor);
    void RecordSwayAngles(Transform& character, Transform& camera);

    const CameraControlSettings* _settings;
    Quaternion _characterTargetRot{1, 0, 0, 0};
    Quaternion _cameraTargetRot{1, 0, 0, 0};
    Handle<GameObject> _lookHelperPoint;
    float _verticalRotationMinimum = -90.0f;
    float _verticalRotationMaximum = 90.0f;
    // The effects' sum is kept apart from aiming, so an effect reverted after aiming restores
    // exactly the value it found instead of drifting.
    float _additionalSmoothKoefficient = 1.0f;
    bool _isAiming = false;
    float _aimingSmoothKoefficient = 0.5f;
    float _aimPitchCorrection = 0.0f;
    float _currentShotAimForce = 50.0f;
    float _currentAngleX = 0.0f;
    float _currentAngleY = 0.0f;
    float _inputY = 0.0f;
    float _inputX = 0.0f;
    float _sensivity = 0.2f;
    bool _clampVerticalRotation = true;
    bool _isCursorLocked = true;
    bool _lockCursor = true;
    bool _isRotationInputEnabled = true;
    bool _isAutoAimActive = true;
};

} // namespace fp
