// Frostpath: a cable drawn along an ordered list of world points: one round segment between
// each pair, thick as the first point's size. The cables puzzle grows it behind the dragged end.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace fp {

struct SplinePoint {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};
    float size = 1;
};

class SplineMesh : public Component {
    FP_TYPE(SplineMesh, Component)
public:
    float _radius = 0.01f; // of a point of size 1
    Color _color = Color::White();

    void SetPoints(std::vector<SplinePoint> points) { _points = std::move(points); }
    const std::vector<SplinePoint>& Points() const { return _points; }
    // Builds the segments for the current points; a segment of no length is left out.
    void Rebuild();
    int SegmentCount() const { return _shown; }
    // The drawn length of the cable.
    float Length() const;

    static void Describe(TypeBuilder<SplineMesh>& t);

private:
    std::vector<SplinePoint> _points;
    std::vector<Handle<GameObject>> _segments;
    int _shown = 0;
};

} // namespace fp
