// Frostpath engine: a height field for terrain. Always static, even under a rigid body.
//
// heights holds resolution x resolution samples from 0 to 1, row by row along +Z; a sample's
// height in metres is its value times size.y. The first sample sits at the object's origin and
// the field spans size.x along +X and size.z along +Z.
#pragma once

#include "engine/physics/Collider.h"

namespace fp {

class TerrainCollider : public Collider {
    FP_TYPE(TerrainCollider, Collider)
public:
    int Resolution() const { return _resolution; }
    const Vector3& Size() const { return _size; }
    const std::vector<float>& Heights() const { return _heights; }
    // A resolution below 2 or a sample count that does not match makes a flat field (with a warning).
    void SetHeights(int resolution, const Vector3& size, std::vector<float> heights);
    // The world height of the field at a point given in the object's space (x, z), bilinear
    // between samples (the collision surface splits each cell into two flat triangles).
    float SampleHeight(float x, float z) const;

    void Awake() override;
    ShapeDesc Shape() const override;
    static void Describe(TypeBuilder<TerrainCollider>& t);

private:
    void Validate();
    int _resolution = 2;
    Vector3 _size{100, 10, 100};
    std::vector<float> _heights;
    std::vector<float> _metres; // what the world's height field reads; kept alive with the collider
};

} // namespace fp
