// Frostpath desktop: the active camera as matrices, shared by the world pass and the interface
// pass (which places world-space text over the picture), so both see the same view.
#pragma once

#include "engine/core/Math.h"

#include <optional>

namespace fp {

struct CameraView {
    Vector3 position{0, 1, 0};
    Vector3 up{0, 1, 0};
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Matrix4 viewProjection{1.0f};
    float nearClip = 0.3f, farClip = 1000.0f;

    // The enabled camera with the highest priority, or a default view when the scene has none.
    static CameraView Active(float aspect);
    // Where a world point lands on a width × height screen (pixels, y up), or none behind the camera.
    std::optional<Vector2> ToScreen(const Vector3& world, int width, int height) const;
};

} // namespace fp
