// A health bar the test sets by hand, for fighters whose goal or memory depends on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "player/IHaveHealth.h"

namespace fp::test {

class FakeHealth : public Component, public IHaveHealth {
    FP_TYPE(FakeHealth, Component)
public:
    float normalized = 1;
    Event<> death;
    Event<float> changed;
    EventToken SubscribeToDeathEvent(std::function<void()> f) override { return death.Attach(std::move(f)); }
    void UnsubscribeToDeathEvent(EventToken t) override { death.Detach(t); }
    float GetNormalizedHealth() const override { return normalized; }
    float GetAbsoluteHealth() const override { return normalized * 100; }
    float GetMaxHealth() const override { return 100; }
    EventToken SubscribeToHealthChangeEvent(std::function<void(float)> f) override { return changed.Attach(std::move(f)); }
    void UnsubscribeToHealthChangeEvent(EventToken t) override { changed.Detach(t); }
};

} // namespace fp::test
