// Frostpath engine: an upright cylinder cut out of the navigation mesh while enabled (a burning
// bonfire, a rock). Radius, height and position may change at run time; the mesh follows within
// a frame or two (the tiles it touches are rebuilt in the crowd step). Colliders on an object with
// an obstacle are left out of the bake: the obstacle is what keeps walkers away.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fp {

class NavMeshSystem;

class NavMeshObstacle : public Component {
    FP_TYPE(NavMeshObstacle, Component)
public:
    ~NavMeshObstacle() override;

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // In the object's space: the middle of the cylinder.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<NavMeshObstacle>& t);

private:
    friend class NavMeshSystem;
    void Changed();

    float _radius = 0.5f;
    float _height = 2.0f;
    Vector3 _center{0};

    // Kept by the system.
    NavMeshSystem* _system = nullptr;
    unsigned int _ref = 0;        // the tile cache's obstacle, 0 when none is in place
    bool _dirty = true;           // to be put (again) into the tile cache
    Vector3 _placedPosition{0};   // the cylinder's base when it was put in
};

} // namespace fp
