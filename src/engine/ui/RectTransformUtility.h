// Frostpath engine: conversions between screen, rectangle-local and world positions.
//
// A null camera means an overlay canvas, where world x and y are screen pixels. A camera is
// given by its view and projection matrices (clip = projection * view * world, the usual GL
// convention); the camera component supplies them.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <optional>

namespace fp {

class RectTransform;

struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    // The camera's pixel area on the screen; zero size means the whole screen.
    Rect pixelRect{};
};

namespace RectTransformUtility {

// A world point to screen pixels (origin bottom left). Through a camera, a point behind it
// returns none.
std::optional<Vector2> WorldToScreenPoint(const CameraView* camera, const Vector3& world);
// The point where the screen ray meets the rectangle's plane, in world space.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen, const CameraView* camera, Vector3& world);
// The same in the rectangle's local space (the pivot at the origin).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen, const CameraView* camera, Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen, const CameraView* camera = nullptr);
// The screen ray through a pixel, as an origin and a unit direction.
void ScreenPointToRay(const CameraView& camera, const Vector2& screen, Vector3& origin, Vector3& direction);

} // namespace RectTransformUtility

} // namespace fp
