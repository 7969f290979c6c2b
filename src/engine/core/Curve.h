// Frostpath engine: a designer curve of keys with tangents (cubic Hermite between keys).
#pragma once

#include <vector>

namespace fp {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const CurveKey&) const = default;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float value);

    // Before the first key the first value holds, after the last key the last value.
    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return _keys; }
    void SetKeys(std::vector<CurveKey> keys);
    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> _keys;
};

} // namespace fp
