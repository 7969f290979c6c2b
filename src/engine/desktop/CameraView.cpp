/*
 * Turns the active camera's transform and lens into left-handed view and projection matrices with
 * depth from -1 to 1, and carries world points through their product to pixels.
 */
#include "engine/desktop/CameraView.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace fp {

CameraView CameraView::Active(float aspect) {
    CameraView v;
    Quaternion rotation{1, 0, 0, 0};
    float fov = 60;
    bool ortho = false;
    float orthoSize = 5;
    if (Camera* camera = Camera::Active()) {
        v.position = camera->GetTransform().Position();
        rotation = camera->GetTransform().Rotation();
        fov = camera->FieldOfView();
        // A perspective matrix needs near above 0 and far beyond near, or it divides by zero; a
        // near of 0 becomes 0.0001.
        v.nearClip = std::max(camera->NearClip(), 1e-4f);
        v.farClip = std::max(camera->FarClip(), v.nearClip * 1.001f);
        ortho = camera->Orthographic();
        orthoSize = camera->OrthographicSize();
    }
    v.up = rotation * Vector3{0, 1, 0};
    v.view = glm::inverse(glm::translate(Matrix4(1.0f), v.position) * glm::mat4_cast(rotation));
    v.projection = ortho ? glm::orthoLH_NO(-orthoSize * aspect, orthoSize * aspect, -orthoSize, orthoSize, v.nearClip, v.farClip)
                         : glm::perspectiveLH_NO(fov * math::Deg2Rad, aspect, v.nearClip, v.farClip);
    v.viewProjection = v.projection * v.view;
    return v;
}

std::optional<Vector2> CameraView::ToScreen(const Vector3& world, int width, int height) const {
    const Vector4 clip = viewProjection * Vector4(world, 1.0f);
    // Under perspective, w is the depth ahead of the camera, so this drops points behind it before
    // the divide.
    if (clip.w <= 1e-5f) return std::nullopt;
    const float x = clip.x / clip.w, y = clip.y / clip.w, z = clip.z / clip.w;
    if (z < -1.0f || z > 1.0f) return std::nullopt;
    // Points beside the picture still return: x at 1.2 on a width of 1000 gives 1100.
    return Vector2{(x * 0.5f + 0.5f) * static_cast<float>(width), (y * 0.5f + 0.5f) * static_cast<float>(height)};
}

} // namespace fp
