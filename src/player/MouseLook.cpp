/*
 * Turns the look drag into smooth rotation, with yaw on the character and pitch on the camera.
 * Input moves two target rotations, and the transforms glide towards them by slerp, so code that
 * sets a rotation directly must set its target too or the next frame glides back. LookRotation is
 * the frame step: it applies the input, pulls the view towards a tutorial or breakable target,
 * lets the hands lag behind and updates the cursor. Aiming replaces the targets at its start and
 * takes them from the view again at its end.
 */
#include "player/MouseLook.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/Settings.h"
#include "player/CameraControlSettings.h"
#include "screens/PauseUI.h"

#include <cmath>

namespace fp {

FP_REGISTER(CameraControlSettings);

void CameraControlSettings::Describe(TypeBuilder<CameraControlSettings>& t) {
    t.Field("Sensivity", &CameraControlSettings::Sensivity);
    t.Field("Smoothness", &CameraControlSettings::Smoothness);
    t.Field("BreakableAimHelpForce", &CameraControlSettings::BreakableAimHelpForce);
    t.Field("ShotAimHelpForce", &CameraControlSettings::ShotAimHelpForce);
    t.Field("HandsSmoothSpeed", &CameraControlSettings::HandsSmoothSpeed);
}

namespace {

// A single static object, so the pointer a MouseLook keeps to it stays valid.
const CameraControlSettings& Defaults() {
    static const CameraControlSettings defaults;
    return defaults;
}

Settings::SettingsData CurrentSettings() {
    if (Settings* settings = Settings::Instance()) return settings->Data;
    return {};
}

Quaternion Yaw(float degrees) { return math::AngleAxis(degrees, math::Up()); }
Quaternion Pitch(float degrees) { return math::AngleAxis(degrees, math::Right()); }

// Goes the short way round: from 350 to 10 at t = 0.5 gives 360, not 180. The result can leave the
// range 0..360.
float LerpAngle(float from, float to, float t) { return from + math::DeltaAngle(from, to) * math::Clamp01(t); }

} // namespace

// The settings are kept by pointer, not copied, so a passed object must outlive this one.
MouseLook::MouseLook(const CameraControlSettings* settings, Transform& character, Transform& camera)
    : _settings(settings ? settings : &Defaults()) {
    _currentShotAimForce = _settings->BreakableAimHelpForce;
    CalculateSensitivity();
    _characterTargetRot = character.LocalRotation();
    const Vector3 cameraEuler = camera.LocalEulerAngles();
    // The camera's pitch is dropped, so the view starts level.
    _cameraTargetRot = math::Euler({0.0f, cameraEuler.y, cameraEuler.z});
    if (Engine* engine = Engine::TryCurrent()) {
        // The helper hangs under the character's parent, so it does not turn with the character it
        // is compared with. Without an engine there is no helper, and LookRotation skips both
        // pulls.
        GameObject* point = engine->CreateObject("Look Helper Point", character.Parent());
        point->GetTransform().SetLocalPosition({0, 0, 0});
        point->GetTransform().SetLocalRotation(Quaternion(1, 0, 0, 0));
        _lookHelperPoint = point;
    }
    _isAutoAimActive = CurrentSettings().AutoAim;
}

MouseLook::~MouseLook() {
    if (_lookHelperPoint) Object::Destroy(_lookHelperPoint.Get());
}

Transform* MouseLook::LookHelperPoint() const {
    return _lookHelperPoint ? &_lookHelperPoint->GetTransform() : nullptr;
}

// Level 5 is neutral and each level changes the speed by 6 percent: level 8 gives 1.18 times the
// base, and low quality raises that to 2.95. It starts from the settings value each time, so
// repeated calls do not add up.
void MouseLook::CalculateSensitivity() {
    const Settings::SettingsData data = CurrentSettings();
    _sensivity = _settings->Sensivity * (1.0f + 0.06f * static_cast<float>(data.SensivityLevel - 5));
    // Weaker devices run at lower frame rates; a swipe should still turn as far.
    if (data.Quality == QualityTypes::Low) _sensivity *= 2.5f;
    else if (data.Quality == QualityTypes::Middle) _sensivity *= 1.33f;
}

// Changes add up, so a caller undoes its own by passing the opposite delta. The sum has no effect
// while aiming, which uses its own factor.
void MouseLook::ChangeAdditionalSmoothKoefficient(float delta) { _additionalSmoothKoefficient += delta; }

float MouseLook::AdditionalSmoothKoefficient() const {
    return _isAiming ? _aimingSmoothKoefficient : _additionalSmoothKoefficient;
}

Vector3 MouseLook::CharacterTargetRotation() const { return math::EulerAngles(_characterTargetRot); }
Vector3 MouseLook::CameraTargetRotation() const { return math::EulerAngles(_cameraTargetRot); }

// For a pure pitch, x / w is the tangent of half the angle. A pitch of 100 degrees gives tan 50 =
// 1.19, is read back as 100, limited to a maximum of 90, say, and stored as tan 45 = 1. With w =
// 0, a half turn, the division is impossible and q is returned unchanged. The minimum must not
// exceed the maximum, as std::clamp requires.
Quaternion MouseLook::ClampRotationAroundXAxis(Quaternion q, float minimum, float maximum) {
    if (q.w == 0.0f) return q;
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float angleX = 2.0f * math::Rad2Deg * std::atan(q.x);
    angleX = std::clamp(angleX, minimum, maximum);
    q.x = std::tan(0.5f * math::Deg2Rad * angleX);
    return glm::normalize(q);
}

// The factor is the share of the remaining turn made in this step. It is limited to 1, so a long
// frame lands on the target instead of passing it.
void MouseLook::Slerp(Transform& t, const Quaternion& target, float factor) {
    t.SetLocalRotation(glm::slerp(t.LocalRotation(), target, math::Clamp01(factor)));
}

// Stores the angles the next frame's hand sway is measured from. The aiming methods call it as
// well, so their own turn is not taken for sway.
void MouseLook::RecordSwayAngles(Transform& character, Transform& camera) {
    _currentAngleX = camera.LocalEulerAngles().x;
    _currentAngleY = character.LocalEulerAngles().y;
}

void MouseLook::LookRotation(Transform& character, Transform& camera, Transform* hands, Transform* breakableTarget,
                             Transform* tutorialTarget) {
    const float dt = Time::deltaTime();
    if (_isRotationInputEnabled) {
        // The names refer to the rotation axis: a sideways drag turns about Y, an upward drag
        // about X.
        _inputY = LookAxis.x * _sensivity;
        _inputX = LookAxis.y * _sensivity;
    } else {
        _inputY = 0.0f;
        _inputX = 0.0f;
    }
    if (std::abs(_inputY) > RotateEventThreshold || std::abs(_inputX) > RotateEventThreshold)
        OnRotate.Raise(PlayerActionsTypes::Rotate);
    if (_inputY != 0.0f || _inputX != 0.0f) OnRotateCamera.Raise();

    _characterTargetRot = _characterTargetRot * Yaw(_inputY);
    _cameraTargetRot = _cameraTargetRot * Pitch(-_inputX);
    // The target itself is limited, so dragging past the limit stores no extra turn that would
    // have to be dragged back.
    if (_clampVerticalRotation)
        _cameraTargetRot = ClampRotationAroundXAxis(_cameraTargetRot, _verticalRotationMinimum, _verticalRotationMaximum);

    const float step = _settings->Smoothness * dt;
    Slerp(character, _characterTargetRot, step * AdditionalSmoothKoefficient());
    // The aim correction goes into the slerp goal only; stored in the target it would build up
    // frame after frame.
    Slerp(camera, _isAiming ? _cameraTargetRot * Pitch(_aimPitchCorrection) : _cameraTargetRot,
          step * AdditionalSmoothKoefficient());

    Transform* point = LookHelperPoint();
    // The tutorial target takes precedence over a breakable one and does not depend on auto aim.
    if (tutorialTarget && point) {
        point->SetPosition(character.Position());
        point->LookAt(*tutorialTarget);
        const float goal = _settings->ShotAimHelpForce * 0.5f;
        // The force is a divisor, so a larger value pulls more weakly. It moves gradually from its
        // last value towards half of ShotAimHelpForce.
        _currentShotAimForce = math::Lerp(_currentShotAimForce, goal, dt * goal);
        const float force = _currentShotAimForce;
        const float d = math::DeltaAngle(character.EulerAngles().y, point->EulerAngles().y);
        // With a force of 5, a gap of 30 degrees adds 30 / 10 = 3 degrees to the target. Gaps
        // within PullTolerance are left alone, and a zero force is skipped because it would divide
        // by zero.
        if (std::abs(d) > PullTolerance && force != 0.0f) {
            _characterTargetRot = _characterTargetRot * Yaw(_inputY + d / (2.0f * force));
            Slerp(character, _characterTargetRot, step);
        }
        const float p = math::DeltaAngle(camera.EulerAngles().x, point->EulerAngles().x);
        if (std::abs(p) > PullTolerance && force != 0.0f) {
            _cameraTargetRot = _cameraTargetRot * Pitch(p / (2.0f * force) - _inputX);
            Slerp(camera, _cameraTargetRot, step);
        }
    } else if (breakableTarget && _isAutoAimActive && point) {
        // This pull turns the character only; the camera's pitch is left to the player. Setting
        // the force here gives a later tutorial pull its starting value.
        _currentShotAimForce = _settings->BreakableAimHelpForce;
        point->SetPosition(character.Position());
        point->LookAt(*breakableTarget);
        const float d = math::DeltaAngle(character.EulerAngles().y, point->EulerAngles().y);
        if (std::abs(d) > PullTolerance && _settings->BreakableAimHelpForce != 0.0f) {
            _characterTargetRot = _characterTargetRot * Yaw(_inputY + d / _settings->BreakableAimHelpForce);
            Slerp(character, _characterTargetRot, step);
        }
    } else {
        _currentShotAimForce = _settings->BreakableAimHelpForce;
    }

    if (hands) {
        const float k = _settings->HandsSmoothSpeed * dt;
        const Vector3 h = hands->LocalEulerAngles();
        // The lag is the turn made since the last recorded angles. If the camera went from 10 to
        // 14 degrees, the hands move towards a pitch of 4; once it stops, the lag is 0 and they
        // settle back.
        const float pitchLag = math::DeltaAngle(_currentAngleX, camera.LocalEulerAngles().x);
        const float yawLag = math::DeltaAngle(_currentAngleY, character.LocalEulerAngles().y);
        hands->SetLocalEulerAngles({LerpAngle(h.x, pitchLag, k), LerpAngle(h.y, yawLag, k), 0.0f});
    }
    // Must follow the hands step; recorded earlier, the angles would make each lag zero.
    RecordSwayAngles(character, camera);

    if (_isRotationInputEnabled && _lockCursor) {
        // Where Escape opens and closes the pause window, the window frees and takes the cursor.
        if (Input::GetKeyUp("Escape") && !PauseUI::TakesEscape()) _isCursorLocked = false;
        else if (Input::GetMouseButtonUp(static_cast<int>(MouseButton::Left))) _isCursorLocked = true;
        if (_isCursorLocked) {
            Cursor::SetLockState(CursorLockMode::Locked);
            Cursor::SetVisible(false);
        } else {
            Cursor::SetLockState(CursorLockMode::None);
            Cursor::SetVisible(true);
        }
    }
}

// Sets targets and transforms together, so a loaded view appears at once without a glide. The
// camera's pitch is dropped here too, so the view comes back level.
void MouseLook::LoadRotation(Transform& character, Transform& camera, const Vector3& characterEuler, const Vector3& cameraEuler) {
    _characterTargetRot = math::Euler(characterEuler);
    _cameraTargetRot = math::Euler({0.0f, cameraEuler.y, cameraEuler.z});
    character.SetLocalRotation(_characterTargetRot);
    camera.SetLocalRotation(_cameraTargetRot);
}

void MouseLook::SetCurrentRotationAsDefault(Transform& character) {
    _characterTargetRot = math::Euler(character.EulerAngles());
    character.SetLocalRotation(_characterTargetRot);
}

void MouseLook::OnStartAiming(Transform& character, Transform& camera) {
    _characterTargetRot = Quaternion(1, 0, 0, 0);
    _cameraTargetRot = Quaternion(1, 0, 0, 0);
    // Set before the step is computed, because AdditionalSmoothKoefficient picks the aiming factor
    // by this flag.
    _isAiming = true;
    const float step = _settings->Smoothness * Time::deltaTime() * AdditionalSmoothKoefficient();
    Slerp(character, _characterTargetRot, step);
    Slerp(camera, _cameraTargetRot, step);
    RecordSwayAngles(character, camera);
}

void MouseLook::OnClearAiming(Transform& character, Transform& camera) {
    // The targets are taken from where the view ended up, yaw from the character and pitch from
    // the camera, so normal looking continues from the aimed direction. Other axes are dropped.
    _characterTargetRot = Yaw(character.EulerAngles().y);
    _cameraTargetRot = Pitch(camera.EulerAngles().x);
    _isAiming = false;
    _aimPitchCorrection = 0.0f;
    const float step = _settings->Smoothness * Time::deltaTime() * AdditionalSmoothKoefficient();
    Slerp(character, _characterTargetRot, step);
    Slerp(camera, _cameraTargetRot, step);
    RecordSwayAngles(character, camera);
}

} // namespace fp
