#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/Light.h"

#include <algorithm>

namespace fp {

FP_REGISTER(Camera);
FP_REGISTER(Light);

Camera* Camera::Active() {
    Camera* best = nullptr;
    for (Camera* c : Engine::Current().FindAll<Camera>())
        if (!best || c->_priority > best->_priority) best = c;
    return best;
}

void Camera::SetFieldOfView(float degrees) { _fieldOfView = std::clamp(degrees, 0.01f, 179.0f); }

} // namespace fp
