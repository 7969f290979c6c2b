/*
 * Judges whether a previewed structure may stand where it is and paints it to match. Trigger
 * events keep the list of touched colliders, and RefreshAngleCondition keeps the slope verdict;
 * Condition combines the two and Repaint picks the material from it. The slope is not polled here,
 * so RefreshAngleCondition has to be called after the preview turns or moves onto other ground.
 */
#include "world/BuildingDummy.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "player/PlayerManager.h"
#include "player/TemperatureZone.h"
#include "progression/FTUELocationChunk.h"
#include "world/BonfireWarmZone.h"
#include "world/BuildingBlockerZone.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(BuildingDummy);

void BuildingDummy::Describe(TypeBuilder<BuildingDummy>& t) {
    t.Field("_buildingTemplate", &BuildingDummy::_buildingTemplate)
        .Field("_meshes", &BuildingDummy::_meshes)
        .Field("_correctMaterial", &BuildingDummy::_correctMaterial)
        .Field("_wrongMaterial", &BuildingDummy::_wrongMaterial)
        .Field("_touchedColliders", &BuildingDummy::_touchedColliders)
        .Field("_angleCondition", &BuildingDummy::_angleCondition);
}

void BuildingDummy::Awake() {
    // A preview without a designer list shows its validity on every renderer it has.
    if (_meshes.empty())
        for (MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<MeshRenderer>(true))
            _meshes.emplace_back(renderer);
    Repaint();
}

bool BuildingDummy::Condition() const {
    return static_cast<int>(_touchedColliders.size()) <= MaxTouchedColliders && _angleCondition;
}

// Brings the angle into 0 to 360 first: -20 becomes 340 and then a tilt of 20, and 350 gives 10.
// Angles from 90 to 270 stay as they are, far above the limit, so an overturned preview is
// refused.
float BuildingDummy::TiltOf(float eulerDegrees) {
    float a = std::fmod(eulerDegrees, 360.0f);
    if (a < 0) a += 360.0f;
    return a > 270.0f ? 360.0f - a : a;
}

void BuildingDummy::RefreshAngleCondition() {
    const Vector3 euler = GetTransform().EulerAngles();
    const bool condition = TiltOf(euler.x) <= MaxGroundAllowedAngle && TiltOf(euler.z) <= MaxGroundAllowedAngle;
    // An unchanged verdict skips the repaint, which keeps frequent calls cheap.
    if (condition == _angleCondition) return;
    _angleCondition = condition;
    Repaint();
}

bool BuildingDummy::Ignores(const Collider& other) const {
    const GameObject& object = other.GetGameObject();
    // Regions that only sense the player are no ground taken.
    if (object.GetComponentInParent<PlayerManager>() || object.GetComponent<BonfireWarmZone>() || object.GetComponent<TemperatureZone>() ||
        object.GetComponent<FTUELocationChunk>())
        return true;
    const BuildingBlockerZone* zone = object.GetComponent<BuildingBlockerZone>();
    // A blocker zone that does not list this structure is not ignored, so it takes up one of the
    // allowed overlaps.
    return zone && zone->IsBuildable(_buildingTemplate);
}

void BuildingDummy::OnTriggerEnter(Collider& other) {
    const auto known = std::find_if(_touchedColliders.begin(), _touchedColliders.end(),
                                    [&](const Handle<Collider>& c) { return c.Get() == &other; });
    // Each collider is held once, so a repeated enter event does not use up a second overlap.
    if (known == _touchedColliders.end() && !Ignores(other)) _touchedColliders.emplace_back(&other);
    Repaint();
}

void BuildingDummy::OnTriggerExit(Collider& other) {
    // Also drops handles whose collider is gone, which would otherwise keep counting as overlaps.
    std::erase_if(_touchedColliders, [&](const Handle<Collider>& c) { return !c || c.Get() == &other; });
    Repaint();
}

void BuildingDummy::Repaint() {
    Material* material = Condition() ? _correctMaterial : _wrongMaterial;
    _painted = material;
    if (!material) return;
    for (const Handle<MeshRenderer>& mesh : _meshes)
        if (MeshRenderer* renderer = mesh.Get()) renderer->SetSharedMaterial(material);
}

} // namespace fp
