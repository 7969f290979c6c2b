/*
 * Converts points between world space, screen pixels and a rectangle's own plane. A hit test casts
 * a ray through the pixel, meets it with the rectangle's plane, moves that point into local space
 * and compares it with the rectangle; a failure at any step ends it with false.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <cmath>

namespace fp::RectTransformUtility {

namespace {
Rect PixelArea(const CameraView& camera) {
    if (camera.pixelRect.Width() > 0.0f && camera.pixelRect.Height() > 0.0f) return camera.pixelRect;
    return {{0.0f, 0.0f}, Screen::Size()};
}
} // namespace

std::optional<Vector2> WorldToScreenPoint(const CameraView* camera, const Vector3& world) {
    if (!camera) return Vector2{world.x, world.y};
    const Vector4 clip = camera->projection * camera->view * Vector4(world, 1.0f);
    // Tested before the division, which would mirror a point behind the camera or divide by zero.
    if (clip.w <= 0.0f) return std::nullopt; // behind the camera
    const Vector2 ndc{clip.x / clip.w, clip.y / clip.w};
    const Rect area = PixelArea(*camera);
    // Maps -1..1 onto the pixel area: ndc.x 0.5 in an area starting at 100 and 800 wide gives 100
    // + 0.75 * 800 = 700.
    return area.min + (ndc * 0.5f + 0.5f) * area.Size();
}

void ScreenPointToRay(const CameraView& camera, const Vector2& screen, Vector3& origin, Vector3& direction) {
    const Rect area = PixelArea(camera);
    const Vector2 ndc = (screen - area.min) / area.Size() * 2.0f - 1.0f;
    const Matrix4 inverse = glm::inverse(camera.projection * camera.view);
    // Depths -1 and 1 are the near and far planes in GL clip space, so the ray starts on the near
    // plane.
    Vector4 nearPoint = inverse * Vector4(ndc, -1.0f, 1.0f);
    Vector4 farPoint = inverse * Vector4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    origin = Vector3(nearPoint);
    direction = glm::normalize(Vector3(farPoint) - Vector3(nearPoint));
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screen, const CameraView* camera, Vector3& world) {
    const auto corners = rect.GetWorldCorners();
    const Vector3 normal = glm::cross(corners[1] - corners[0], corners[3] - corners[0]);
    // A rectangle scaled to nothing has no plane, and nothing can hit it.
    if (glm::dot(normal, normal) < 1e-12f) return false;
    // Without a camera the ray runs along z from depth 0, and the rectangle may lie on either
    // side, so a negative t is refused only with a camera.
    Vector3 origin{screen.x, screen.y, 0.0f}, direction{0.0f, 0.0f, 1.0f};
    if (camera) ScreenPointToRay(*camera, screen, origin, direction);
    const float denom = glm::dot(direction, normal);
    // The ray runs almost parallel to the plane, so the division below would blow up.
    if (std::abs(denom) < 1e-9f) return false;
    const float t = glm::dot(corners[0] - origin, normal) / denom;
    if (camera && t < 0.0f) return false;
    world = origin + direction * t;
    // The output is already written when this returns false, so callers must check the result
    // before using it.
    return std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screen, const CameraView* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    local = Vector2(rect.GetTransform().InverseTransformPoint(world));
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screen, const CameraView* camera) {
    Vector2 local;
    // The conversion must come first: it syncs the rectangle and fills local.
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.GetRect().Contains(local);
}

} // namespace fp::RectTransformUtility
