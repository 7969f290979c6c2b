/*
 * Draws a line of points as a chain of stretched boxes. Rebuild lays one box between each pair of
 * neighbouring points, reuses boxes from earlier builds and hides those left over.
 */
#include "world/SplineMesh.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace fp {

FP_REGISTER(SplineMesh);

void SplineMesh::Describe(TypeBuilder<SplineMesh>& t) {
    t.Field("_radius", &SplineMesh::_radius).Field("_color", &SplineMesh::_color).Field("_shown", &SplineMesh::_shown);
}

float SplineMesh::Length() const {
    float length = 0;
    for (size_t i = 1; i < _points.size(); ++i) length += glm::length(_points[i].position - _points[i - 1].position);
    return length;
}

void SplineMesh::Rebuild() {
    _shown = 0;
    for (size_t i = 1; i < _points.size(); ++i) {
        const Vector3 from = _points[i - 1].position, to = _points[i].position;
        const float length = glm::length(to - from);
        // Points that coincide give no direction, and the division by length below needs one.
        if (length < 1e-5f) continue;
        if (_shown >= static_cast<int>(_segments.size()) || !_segments[static_cast<size_t>(_shown)]) {
            GameObject* segment = Engine::Current().CreateObject("Segment", &GetTransform());
            auto* mesh = segment->AddComponent<MeshRenderer>();
            mesh->SetPrimitive(PrimitiveShape::Box);
            mesh->OwnMaterial()._color = _color;
            if (_shown < static_cast<int>(_segments.size())) _segments[static_cast<size_t>(_shown)] = Handle<GameObject>(segment);
            else _segments.emplace_back(segment);
        }
        GameObject& segment = *_segments[static_cast<size_t>(_shown)];
        segment.SetActive(true);
        Transform& t = segment.GetTransform();
        t.SetPosition((from + to) * 0.5f);
        // A segment nearly parallel to its normal cannot use it as the up direction: a vertical
        // segment with an upward normal takes the X axis instead.
        t.LookAt(to, std::abs(glm::dot((to - from) / length, _points[i - 1].normal)) > 0.99f ? Vector3(1, 0, 0) : _points[i - 1].normal);
        // The size has a floor of 0.25: with radius 0.1, size 1 gives 0.2 and size 0.1 gives 0.05.
        const float thickness = 2 * _radius * std::max(_points[i - 1].size, 0.25f);
        // The boxes are children of this object, so its scale is divided out: under a scale of 2,
        // a length of 4 needs a local 2.
        t.SetLocalScale(Vector3(thickness, thickness, length) / GetTransform().LossyScale());
        ++_shown;
    }
    // Spare boxes are hidden rather than destroyed, ready for a longer line.
    for (size_t i = static_cast<size_t>(_shown); i < _segments.size(); ++i)
        if (_segments[i]) _segments[i]->SetActive(false);
}

} // namespace fp
