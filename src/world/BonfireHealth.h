// Frostpath: a bonfire's burn minutes left (0 when out).
#pragma once

#include "engine/core/Component.h"

namespace fp {

class BonfireHealth : public Component {
    FP_TYPE(BonfireHealth, Component)
public:
    int CurrentHealth = 0;
    int MaxHealth = 240;

    static void Describe(TypeBuilder<BonfireHealth>& t) {
        t.Field("CurrentHealth", &BonfireHealth::CurrentHealth).Field("MaxHealth", &BonfireHealth::MaxHealth);
    }
};

} // namespace fp
