#include "engine/render/Camera.h"

#include "engine/core/EnabledComponents.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"

#include <algorithm>

namespace fp {

FP_REGISTER(Camera);
FP_REGISTER(Light);

namespace {
EnabledComponents<Camera>& EnabledCameras() {
    static EnabledComponents<Camera> cameras;
    return cameras;
}
} // namespace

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
        if (!best || c->_priority > best->_priority) {
            best = c;
            tie = false;
        } else if (c->_priority == best->_priority) {
            tie = true;
        }
    }
    if (!tie) return best;
    best = nullptr;
    for (Camera* c : Engine::Current().FindAll<Camera>())
        if (!best || c->_priority > best->_priority) best = c;
    return best;
}

void Camera::SetFieldOfView(float degrees) { _fieldOfView = std::clamp(degrees, 0.01f, 179.0f); }

} // namespace fp
