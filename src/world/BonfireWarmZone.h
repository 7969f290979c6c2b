// Frostpath: the warmth trigger zone around a bonfire.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fp {

class Bonfire;
class BonfireHealth;

class BonfireWarmZone : public Component {
    FP_TYPE(BonfireWarmZone, Component)
public:
    float _aliveKoef = 1.0f;

    // Scales the trigger to the settings' reach and follows the fire going out and relit.
    void Bind(Bonfire* bonfire, BonfireHealth* health);
    // The fire burns and the zone gives warmth.
    bool IsAlive() const;
    // Degrees of warmth at a point: full inside the inner radius, falling to the minimum at
    // the outer one, scaled while the fire is low or nearly full, none while it is out.
    float GetTemperature(const Vector3& playerPosition) const;

    void OnDestroy() override;

    static void Describe(TypeBuilder<BonfireWarmZone>& t);

private:
    void OnAlive() { _aliveKoef = 1; }
    void OnDeath() { _aliveKoef = 0; }
    BonfireHealth* Health() const;

    Handle<Bonfire> _bonfire;
    Handle<BonfireHealth> _health;
    float _radius = 0;
};

} // namespace fp
