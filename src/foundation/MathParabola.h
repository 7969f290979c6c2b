// Frostpath: the arch of a hop from start to end that rises `height` above the straight line at
// its middle. The straight part stops at the end (t clamped); the arch term goes on with t.
#pragma once

#include "engine/core/Math.h"

namespace fp {

class MathParabola {
public:
    static Vector3 Parabola(Vector3 start, Vector3 end, float height, float t);
    static Vector2 Parabola(Vector2 start, Vector2 end, float height, float t);
};

} // namespace fp
