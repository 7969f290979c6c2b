/*
 * Each Update adds speed times frame time to the travelled distance, then places the object where
 * that distance falls on the polyline. Lengths are measured from the points on every call, so no
 * cached length can go stale. A segment count equal to the point count marks a closed path, which
 * wraps; otherwise distances are clamped.
 */
#include "engine/core/PathFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(PathFollower);

void PathFollower::Describe(TypeBuilder<PathFollower>& t) {
    t.Field("_points", &PathFollower::_points).Field("_speed", &PathFollower::_speed).Field("_loop", &PathFollower::_loop)
        .ReadOnly("Distance", &PathFollower::Distance);
}

void PathFollower::SetPoints(std::vector<Vector3> points) {
    _points = std::move(points);
    _distance = 0;
}

void PathFollower::SetSpeed(float speed) {
    // The negated test also catches NaN, which `speed < 0` would let through.
    if (!(speed >= 0)) Log::Warning("PathFollower '{}': speed {} taken as 0", GetGameObject().Path(), speed);
    _speed = speed >= 0 ? speed : 0;
}

size_t PathFollower::SegmentCount() const {
    // Closing takes three points or more; two give one segment, so the object stops at the second
    // even with _loop set.
    const size_t n = _points.size();
    return _loop && n > 2 ? n : (n > 0 ? n - 1 : 0);
}

float PathFollower::Length() const {
    float length = 0;
    for (size_t i = 0; i < SegmentCount(); ++i) length += math::Distance(_points[i], _points[(i + 1) % _points.size()]);
    return length;
}

Vector3 PathFollower::PointAt(float distance) const {
    if (_points.empty()) return GetTransform().Position();
    const float length = Length();
    if (length <= 0) return _points.front();
    // The second fmod brings negatives into range: -1 on a length of 10 gives 9.
    distance = SegmentCount() == _points.size() ? std::fmod(std::fmod(distance, length) + length, length) : std::clamp(distance, 0.0f, length);
    const size_t segments = SegmentCount();
    for (size_t i = 0; i < segments; ++i) {
        const Vector3& a = _points[i];
        const Vector3& b = _points[(i + 1) % _points.size()];
        const float segment = math::Distance(a, b);
        // With segments of 3 and 4, distance 5 leaves 2, halfway along the second. The last
        // segment takes any rounding excess.
        if (distance <= segment || i + 1 == segments) return segment > 0 ? a + (b - a) * std::min(1.0f, distance / segment) : a;
        distance -= segment;
    }
    return _points.back();
}

void PathFollower::Update() {
    if (_points.empty()) return;
    const float length = Length();
    _distance += _speed * Time::deltaTime();
    if (SegmentCount() == _points.size() && length > 0) _distance = std::fmod(_distance, length);
    else _distance = std::min(_distance, length);
    GetTransform().SetPosition(PointAt(_distance));
}

} // namespace fp
