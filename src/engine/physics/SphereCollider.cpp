/*
 * Describes a sphere to the physics code and reports each radius change to the base collider.
 */
#include "engine/physics/SphereCollider.h"

namespace fp {

FP_REGISTER(SphereCollider);

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::_radius); }

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

ShapeDesc SphereCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.center = Center();
    // A radius of -0.5 counts as 0.5.
    d.radius = std::abs(_radius);
    return d;
}

} // namespace fp
