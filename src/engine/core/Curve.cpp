/*
 * Interpolates a value over time with cubic Hermite segments; Evaluate finds the segment by binary
 * search, which relies on SetKeys having sorted the keys by time.
 */
#include "engine/core/Curve.h"

#include <algorithm>

namespace fp {

Curve::Curve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }

void Curve::SetKeys(std::vector<CurveKey> keys) {
    _keys = std::move(keys);
    // Stable, so keys sharing a time keep their given order; between the end keys, Evaluate at
    // that time returns the last one's value.
    std::stable_sort(_keys.begin(), _keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) { return Curve({{0, value, 0, 0}}); }

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    auto it = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *it;
    const CurveKey& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    const float t = (time - a.time) / dt;
    const float t2 = t * t, t3 = t2 * t;
    // Tangents are slopes per unit of time, hence the factor dt. Linear(0, 0, 2, 4) has slope 2,
    // so time 1 gives 0 + 0.5 + 2 - 0.5 = 2.
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace fp
