// Frostpath engine: moves its object along a designer-drawn path (a polyline of world points) at
// a settable speed, for camera rides and anything else that travels a fixed route. It does not
// turn its object: whoever rides it decides where to look.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace fp {

class PathFollower : public Component {
    FP_TYPE(PathFollower, Component)
public:
    const std::vector<Vector3>& Points() const { return _points; }
    void SetPoints(std::vector<Vector3> points);
    float Speed() const { return _speed; }
    // Units per second along the path; a negative speed is taken as 0.
    void SetSpeed(float speed);
    // How far along the path the object is, in units from the first point.
    float Distance() const { return _distance; }
    float Length() const;
    // The point `distance` units along the path (wrapped on a looping path, clamped otherwise).
    Vector3 PointAt(float distance) const;

    void Update() override;
    static void Describe(TypeBuilder<PathFollower>& t);

private:
    size_t SegmentCount() const;

    std::vector<Vector3> _points;
    float _speed = 0;
    bool _loop = true; // from the last point straight back to the first
    float _distance = 0;
};

} // namespace fp
