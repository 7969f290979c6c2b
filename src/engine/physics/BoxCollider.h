// Frostpath engine: an axis-aligned box in the object's space.
#pragma once

#include "engine/physics/Collider.h"

namespace fp {

class BoxCollider : public Collider {
    FP_TYPE(BoxCollider, Collider)
public:
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

    ShapeDesc Shape() const override;
    static void Describe(TypeBuilder<BoxCollider>& t);

private:
    Vector3 _size{1};
};

} // namespace fp
