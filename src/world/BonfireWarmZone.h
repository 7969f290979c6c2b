// Frostpath: the warmth trigger zone around a bonfire.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class BonfireWarmZone : public Component {
    FP_TYPE(BonfireWarmZone, Component)
public:
    float _aliveKoef = 1.0f;

    // The fire burns and the zone gives warmth.
    bool IsAlive() const;

    static void Describe(TypeBuilder<BonfireWarmZone>& t) { t.Field("_aliveKoef", &BonfireWarmZone::_aliveKoef); }
};

} // namespace fp
