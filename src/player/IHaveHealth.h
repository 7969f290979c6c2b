// Frostpath: anything whose health the HUD or the animals read.
#pragma once

#include "engine/core/Event.h"

#include <functional>

namespace fp {

class IHaveHealth {
public:
    virtual ~IHaveHealth() = default;
    // Keep the token to unsubscribe.
    virtual EventToken SubscribeToDeathEvent(std::function<void()> callback) = 0;
    virtual void UnsubscribeToDeathEvent(EventToken token) = 0;
    virtual float GetNormalizedHealth() const = 0;
    virtual float GetAbsoluteHealth() const = 0;
    virtual float GetMaxHealth() const = 0;
    virtual EventToken SubscribeToHealthChangeEvent(std::function<void(float)> callback) = 0;
    virtual void UnsubscribeToHealthChangeEvent(EventToken token) = 0;
};

} // namespace fp
