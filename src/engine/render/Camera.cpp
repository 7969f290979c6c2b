/*
 * Answers which camera is drawn and converts between screen pixels and world points. Cameras and
 * lights enter a list when enabled and leave it when disabled, so Active and EnabledLights read
 * those lists. Both conversion directions build their matrices through ViewOf, so a point
 * projected to a pixel and a ray cast through that pixel agree.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/EnabledComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace fp {

FP_REGISTER(Camera);
FP_REGISTER(Light);

namespace {
EnabledComponents<Camera>& EnabledCameras() {
    static EnabledComponents<Camera> cameras;
    return cameras;
}
EnabledComponents<Light>& EnabledLightList() {
    static EnabledComponents<Light> lights;
    return lights;
}
} // namespace

const std::vector<Handle<Light>>& Light::EnabledLights() { return EnabledLightList().Live(); }
void Light::OnEnable() { EnabledLightList().Add(*this); }
void Light::OnDisable() { EnabledLightList().Remove(*this); }

void Camera::OnEnable() { EnabledCameras().Add(*this); }
void Camera::OnDisable() { EnabledCameras().Remove(*this); }

Camera* Camera::Active() {
    // A single highest priority among the enabled cameras is the answer; a tie is settled in
    // hierarchy order, which only a walk of the scene knows.
    Camera* best = nullptr;
    bool tie = false;
    for (const Handle<Camera>& h : EnabledCameras().Live()) {
        Camera* c = h.Get();
        if (!c->IsActiveAndEnabled()) continue;
        // A strictly higher priority clears an earlier tie: 10, 10, 20 ends without one, while 10,
        // 20, 20 ends with one and needs the walk below.
        if (!best || c->_priority > best->_priority) {
            best = c;
            tie = false;
        } else if (c->_priority == best->_priority) {
            tie = true;
        }
    }
    if (!tie) return best;
    best = nullptr;
    // The strict comparison keeps the first of equal priorities, so the order of the walk decides
    // the tie.
    for (Camera* c : match::FindAll<Camera>())
        if (!best || c->_priority > best->_priority) best = c;
    return best;
}

namespace {
// The same matrices the world renderer draws with: a left-handed view looking along +z.
CameraView ViewOf(const Camera& c) {
    const Transform& t = c.GetTransform();
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    const float nearClip = std::max(c.NearClip(), 1e-4f);
    // Keeps the far plane beyond the near one, since equal planes would divide by zero in the
    // projection: near 0.3 with far 0.1 gives a far plane of 0.3003.
    const float farClip = std::max(c.FarClip(), nearClip * 1.001f);
    const float size = c.OrthographicSize();
    CameraView view;
    // Built from position and rotation alone, so a scale on the camera's object does not distort
    // the view.
    view.view = glm::inverse(glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()));
    // The orthographic size is half the view's height: 5 at an aspect of 2 shows 10 units high and
    // 20 wide.
    view.projection = c.Orthographic() ? glm::orthoLH_NO(-size * aspect, size * aspect, -size, size, nearClip, farClip)
                                       : glm::perspectiveLH_NO(c.FieldOfView() * math::Deg2Rad, aspect, nearClip, farClip);
    return view;
}
} // namespace

void Camera::ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const {
    RectTransformUtility::ScreenPointToRay(ViewOf(*this), screen, origin, direction);
}

Vector3 Camera::ScreenToWorldPoint(const Vector2& screen, float depth) const {
    Vector3 origin, direction;
    ScreenPointToRay(screen, origin, direction);
    const Vector3 forward = GetTransform().Rotation() * Vector3(0, 0, 1);
    // The ray is taken to start on the near plane, so that distance is already covered: depth 2
    // with a near clip of 0.5 moves 1.5 forward.
    if (_orthographic) return origin + forward * (depth - _nearClip);
    const Vector3 eye = GetTransform().Position();
    const float along = glm::dot(direction, forward);
    // Depth is measured along the camera's forward axis, not along the slanted ray. With a cosine
    // of 0.8, depth 4 lies 5 units along the ray. A ray almost square to forward would make the
    // division explode, so it falls back to the point straight ahead.
    return along > 1e-6f ? eye + direction * (depth / along) : eye + forward * depth;
}

std::optional<Vector2> Camera::WorldToScreenPoint(const Vector3& world) const {
    const CameraView view = ViewOf(*this);
    return RectTransformUtility::WorldToScreenPoint(&view, world);
}

// At 0 or 180 degrees the perspective matrix degenerates, so both ends stay just inside.
void Camera::SetFieldOfView(float degrees) { _fieldOfView = std::clamp(degrees, 0.01f, 179.0f); }

} // namespace fp
