// Frostpath: the warmth trigger zone around a bonfire.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fp {

class BonfireWarmZone : public Component {
    FP_TYPE(BonfireWarmZone, Component)
public:
    float _aliveKoef = 1.0f;
    // Degrees a burning fire gives anywhere in its zone.
    static constexpr float LeastWarmth = 15.0f;

    // The fire burns and the zone gives warmth.
    bool IsAlive() const;
    // The warmth in degrees the zone gives at a world position; the player's temperature reads it
    // every frame while standing in the zone. Changes nothing.
    float GetTemperature(const Vector3& position) const;

    static void Describe(TypeBuilder<BonfireWarmZone>& t) { t.Field("_aliveKoef", &BonfireWarmZone::_aliveKoef); }
};

} // namespace fp
