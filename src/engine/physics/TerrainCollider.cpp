/*
 * Turns a square grid of normalized heights into metres, for a height field shape and for height
 * queries. Validation runs on waking and whenever heights are set; it replaces unusable input with
 * a flat field and refills the metre grid from which both the shape and the sampling take their
 * heights.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(TerrainCollider);

void TerrainCollider::Describe(TypeBuilder<TerrainCollider>& t) {
    t.Field("resolution", &TerrainCollider::_resolution).Field("size", &TerrainCollider::_size).Field("heights", &TerrainCollider::_heights);
}

void TerrainCollider::SetHeights(int resolution, const Vector3& size, std::vector<float> heights) {
    _resolution = resolution;
    _size = size;
    _heights = std::move(heights);
    Validate();
    ShapeChanged();
}

void TerrainCollider::Awake() {
    // Runs first so that the metre grid is filled before the base class can ask for the shape.
    Validate();
    Collider::Awake();
}

void TerrainCollider::Validate() {
    const bool sizeOk = _size.x > 0 && _size.z > 0 && std::isfinite(_size.x) && std::isfinite(_size.y) && std::isfinite(_size.z);
    if (_resolution < 2 || !sizeOk || static_cast<int>(_heights.size()) != _resolution * _resolution) {
        // An empty grid at resolution 2 becomes flat without a warning.
        if (!_heights.empty() || _resolution != 2)
            Log::Warning("physics: terrain on '{}' has resolution {}, size ({}, {}, {}) and {} heights; using a flat field", GetGameObject().Path(),
                         _resolution, _size.x, _size.y, _size.z, _heights.size());
        _resolution = std::max(2, _resolution);
        if (!sizeOk) _size = Vector3(std::max(1.0f, std::abs(_size.x)), std::abs(_size.y), std::max(1.0f, std::abs(_size.z)));
        _heights.assign(static_cast<size_t>(_resolution) * _resolution, 0.0f);
    }
    _metres.resize(_heights.size());
    for (size_t i = 0; i < _heights.size(); ++i) {
        // With a vertical size of 20, a height of 0.25 gives 5 metres, 1.5 is cut to 20 metres and
        // NaN gives 0.
        const float h = std::isfinite(_heights[i]) ? std::clamp(_heights[i], 0.0f, 1.0f) : 0.0f;
        _metres[i] = h * _size.y;
    }
}

float TerrainCollider::SampleHeight(float x, float z) const {
    if (_metres.size() != static_cast<size_t>(_resolution) * _resolution || _resolution < 2) return 0;
    const float fx = std::clamp(x / _size.x, 0.0f, 1.0f) * (_resolution - 1);
    const float fz = std::clamp(z / _size.z, 0.0f, 1.0f) * (_resolution - 1);
    // The cap keeps the right and far neighbours inside the grid. At resolution 3, the far edge
    // gives fx = 2, ix = 1 and tx = 1, which is exactly the last column.
    const int ix = std::min(static_cast<int>(fx), _resolution - 2), iz = std::min(static_cast<int>(fz), _resolution - 2);
    const float tx = fx - ix, tz = fz - iz;
    auto at = [&](int i, int j) { return _metres[static_cast<size_t>(j) * _resolution + i]; };
    const float a = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * tx;
    const float b = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * tx;
    return (a + (b - a) * tz) * GetTransform().LossyScale().y + GetTransform().Position().y;
}

ShapeDesc TerrainCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::HeightField;
    d.center = Center();
    // Points at the member without copying, so the description must not outlive this collider.
    d.heights = &_metres;
    d.resolution = _resolution;
    d.size = _size;
    return d;
}

} // namespace fp
