/*
 * Reports a box to the physics world as half extents around a centre.
 */
#include "engine/physics/BoxCollider.h"

namespace fp {

FP_REGISTER(BoxCollider);

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::_size); }

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    ShapeChanged();
}

ShapeDesc BoxCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = Center();
    // A size of (2, -4, 1) gives half extents (1, 2, 0.5).
    d.halfExtents = glm::abs(_size) * 0.5f;
    return d;
}

} // namespace fp
