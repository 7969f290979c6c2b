/*
 * Turns a capsule's radius, height and axis into the shape the physics world builds. The setters
 * store what they are given and announce the change; bad values are only put right when Shape is
 * read.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace fp {

FP_REGISTER(CapsuleCollider);

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Field("radius", &CapsuleCollider::_radius).Field("height", &CapsuleCollider::_height).Field("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    _direction = axis;
    ShapeChanged();
}

ShapeDesc CapsuleCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = Center();
    d.radius = std::abs(_radius);
    d.height = std::abs(_height);
    // _direction itself is not corrected: a stored 3 yields axis 1, and the warning comes again
    // with every call.
    if (_direction < 0 || _direction > 2) {
        Log::Warning("physics: capsule on '{}' has direction {}; using 1 (Y)", GetGameObject().Path(), _direction);
        d.axis = 1;
    } else {
        d.axis = _direction;
    }
    return d;
}

} // namespace fp
