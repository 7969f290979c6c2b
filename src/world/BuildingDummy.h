// Frostpath: the translucent preview of a structure being placed. It counts what it overlaps
// (the ground it stands on is one) and how steep it stands, and paints itself in the valid or
// the refused material.
#pragma once

#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace fp {

class Collider;
class Material;
class MeshRenderer;

class BuildingDummy : public Component {
    FP_TYPE(BuildingDummy, Component)
public:
    static constexpr float MaxGroundAllowedAngle = 32.0f;
    static constexpr int MaxTouchedColliders = 2;

    // At most MaxTouchedColliders overlaps and a gentle enough slope.
    bool Condition() const;
    // Reads the preview's pitch and roll; repaints when the verdict changed.
    void RefreshAngleCondition();
    // An Euler angle as a tilt from level: angles past 270 count backwards from 360.
    static float TiltOf(float eulerDegrees);

    const std::string& BuildingTemplate() const { return _buildingTemplate; }
    int TouchedCount() const { return static_cast<int>(_touchedColliders.size()); }
    bool AngleCondition() const { return _angleCondition; }
    // The material the preview shows now.
    const Material* Painted() const { return _painted; }

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<BuildingDummy>& t);

private:
    // Colliders of the player, warm and temperature zones and blocker zones that allow this
    // structure are not in the way.
    bool Ignores(const Collider& other) const;
    void Repaint();

    std::string _buildingTemplate;
    std::vector<Handle<MeshRenderer>> _meshes;
    Material* _correctMaterial = nullptr;
    Material* _wrongMaterial = nullptr;
    std::vector<Handle<Collider>> _touchedColliders;
    bool _angleCondition = true;
    const Material* _painted = nullptr;
};

} // namespace fp
