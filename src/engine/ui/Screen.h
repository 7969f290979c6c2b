// Frostpath engine: the size of the screen the interface is laid out on.
//
// Interface positions are screen pixels with the origin at the bottom left and y up (the
// script's top-left pixels are flipped by the runner). The desktop backend sets the size from
// its window; headless runs keep 1920x1080.
#pragma once

#include "engine/core/Math.h"

namespace fp {

class Screen {
public:
    static int Width();
    static int Height();
    static Vector2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    // Sizes below one pixel are taken as one, so no layout divides by zero.
    static void SetSize(int width, int height);

    // A top-left-origin pixel (scripts, window events) as an interface position, and back.
    static Vector2 FromTopLeft(const Vector2& p) { return {p.x, static_cast<float>(Height()) - p.y}; }
    static Vector2 ToTopLeft(const Vector2& p) { return {p.x, static_cast<float>(Height()) - p.y}; }
};

} // namespace fp
