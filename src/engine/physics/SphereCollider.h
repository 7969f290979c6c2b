// Frostpath engine: a sphere; a non-uniform scale uses its largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace fp {

class SphereCollider : public Collider {
    FP_TYPE(SphereCollider, Collider)
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    ShapeDesc Shape() const override;
    static void Describe(TypeBuilder<SphereCollider>& t);

private:
    float _radius = 0.5f;
};

} // namespace fp
