/*
 * Keeps an upright cylinder registered with the navigation system while its component is enabled.
 * Setters only store the shape and mark it dirty; the system's next obstacle pass cuts it in
 * again.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/navigation/NavMeshSystem.h"

#include <algorithm>

namespace fp {

FP_REGISTER(NavMeshObstacle);

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& t) {
    t.Field("radius", &NavMeshObstacle::_radius).Field("height", &NavMeshObstacle::_height).Field("center", &NavMeshObstacle::_center);
}

NavMeshObstacle::~NavMeshObstacle() {
    // Removal clears _system, so destruction after OnDisable does nothing here, as when the system
    // died first.
    if (_system) _system->RemoveObstacle(*this);
}

void NavMeshObstacle::OnEnable() { NavMeshSystem::Get().AddObstacle(*this); }

void NavMeshObstacle::OnDisable() {
    if (_system) _system->RemoveObstacle(*this);
}

void NavMeshObstacle::SetRadius(float radius) {
    _radius = std::max(0.0f, radius);
    Changed();
}

void NavMeshObstacle::SetHeight(float height) {
    _height = std::max(0.0f, height);
    Changed();
}

void NavMeshObstacle::SetCenter(const Vector3& center) {
    _center = center;
    Changed();
}

void NavMeshObstacle::Changed() { _dirty = true; }

} // namespace fp
