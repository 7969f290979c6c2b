/*
 * Moves an object by the held keys and turns it by the gap between the pointer and a reference
 * point that trails it. Start places that point before the first Update, which then draws it
 * closer each frame. StartFollowSpline hangs the object on a path follower, and from then on
 * Update adds its moves and turns to what the follower does.
 */
#include "foundation/CreativeCameraHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PathFollower.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace fp {

FP_REGISTER(CreativeCameraHandler);
FP_REGISTER(CreativesHandler);

namespace {
Vector3 Pointer() {
    const Vector2 p = Input::mousePosition();
    return {p.x, p.y, 0};
}
} // namespace

void CreativeCameraHandler::Describe(TypeBuilder<CreativeCameraHandler>& t) {
    t.Field("_moveSpeed", &CreativeCameraHandler::_moveSpeed)
        .Field("_rotateSpeed", &CreativeCameraHandler::_rotateSpeed)
        .Field("_follower", &CreativeCameraHandler::_follower)
        .ReadOnly("IsFollow", &CreativeCameraHandler::IsFollow);
    t.Method("StartFollowSpline", &CreativeCameraHandler::StartFollowSpline);
}

// Without this the first frames would measure the gap from the screen origin and swing the camera.
void CreativeCameraHandler::Start() { _startMousePosition = Pointer(); }

void CreativeCameraHandler::StartFollowSpline() {
    PathFollower* follower = _follower.Get();
    if (!follower) {
        Log::Warning("CreativeCameraHandler '{}': no path follower to ride", GetGameObject().Path());
        return;
    }
    Transform& self = GetTransform();
    self.SetParent(&follower->GetTransform(), false);
    // Local values count from the parent, so they are zeroed after the new parent is set.
    self.SetLocalPosition(Vector3(0));
    self.SetLocalEulerAngles(Vector3(0));
    // The speed is handed over once; a later change of _moveSpeed reaches the keys but not the
    // follower.
    follower->SetSpeed(_moveSpeed);
    _isFollow = true;
}

void CreativeCameraHandler::Update() {
    Transform& self = GetTransform();
    const float dt = Time::deltaTime();
    const float step = _moveSpeed * dt;
    Vector3 move{0};
    if (Input::GetKey("W")) move += self.Forward() * step;
    if (Input::GetKey("S")) move -= self.Forward() * step;
    if (Input::GetKey("D")) move += self.Right() * step;
    if (Input::GetKey("A")) move -= self.Right() * step;
    if (move != Vector3(0)) self.SetPosition(self.Position() + move);

    // The path moves the camera; the pointer alone turns it.
    if (_isFollow)
        if (PathFollower* follower = _follower.Get()) follower->GetTransform().SetEulerAngles(Vector3(0));

    const Vector3 pointer = Pointer();
    Vector3 angles = self.EulerAngles();
    // A gap of 100 pixels at a speed of 2 and a frame of 0.02 s turns 4 degrees.
    angles.y += (pointer.x - _startMousePosition.x) * dt * _rotateSpeed;
    angles.x -= (pointer.y - _startMousePosition.y) * dt * _rotateSpeed;
    self.SetEulerAngles(angles);
    // With the pointer at rest, a gap of 100 shrinks to 80, then 64, so the turn fades out instead
    // of stopping dead.
    _startMousePosition += (pointer - _startMousePosition) * PointerCatchUp;
}

} // namespace fp
