// Frostpath engine: an axis-aligned rectangle in interface units.
#pragma once

#include "engine/core/Math.h"

namespace fp {

struct Rect {
    Vector2 min{0.0f};
    Vector2 max{0.0f};

    static Rect FromPositionSize(const Vector2& position, const Vector2& size) { return {position, position + size}; }

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vector2 Size() const { return max - min; }
    Vector2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a click on a shared border reaches the top widget.
    bool Contains(const Vector2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const Rect&) const = default;
};

} // namespace fp
