// Frostpath: the HUD's health bar and its rewarded refill.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class HealthView : public Component {
    FP_TYPE(HealthView, Component)
public:
    // The rewarded health-refill advert was watched.
    static inline Event<> OnRVRefillHealth;

    static void Describe(TypeBuilder<HealthView>&) {}
};

} // namespace fp
