// Frostpath engine: a capsule; height is end to end, including both caps, along direction.
#pragma once

#include "engine/physics/Collider.h"

namespace fp {

class CapsuleCollider : public Collider {
    FP_TYPE(CapsuleCollider, Collider)
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // 0 along X, 1 along Y, 2 along Z.
    int Direction() const { return _direction; }
    void SetDirection(int axis);

    ShapeDesc Shape() const override;
    static void Describe(TypeBuilder<CapsuleCollider>& t);

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace fp
