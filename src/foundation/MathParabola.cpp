/*
 * Adds a vertical arch to a straight blend between two points, in 3D and 2D.
 */
#include "foundation/MathParabola.h"

#include <algorithm>

namespace fp {

namespace {
// Zero at t = 0 and 1. For height 2, t = 0.5 gives -2 + 4 = 2, and t = 1.5 gives -18 + 12 = -6.
float Arch(float height, float t) { return -4 * height * t * t + 4 * height * t; }
} // namespace

Vector3 MathParabola::Parabola(Vector3 start, Vector3 end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    return {start.x + (end.x - start.x) * c, Arch(height, t) + start.y + (end.y - start.y) * c, start.z + (end.z - start.z) * c};
}

Vector2 MathParabola::Parabola(Vector2 start, Vector2 end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    return {start.x + (end.x - start.x) * c, Arch(height, t) + start.y + (end.y - start.y) * c};
}

} // namespace fp
