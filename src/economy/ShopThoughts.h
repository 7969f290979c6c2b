// Frostpath: the survivor thinks of the shop when food runs short while eating or when there is
// no firewood left to feed a fire, and the shop button pulses. Only for players who never bought
// anything, after the first hours of a game, in the first shop openings, and not too often.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace fp {

class Item;

class ShopThoughtSettings : public Asset {
    FP_TYPE(ShopThoughtSettings, Asset)
public:
    int DelayBetweenThoughts = 300;       // real seconds
    int MinGameHourToShowThought = 6;     // game hours since the game began
    int MaxShowOpeningToShowThought = 3;  // shop openings
    static void Describe(TypeBuilder<ShopThoughtSettings>& t);
};

// What the pacing of the thoughts looks at.
struct ShopThoughtMoment {
    float now = 0;
    float lastThought = 0;
    int hoursSinceStart = 0;
    int shopOpenings = 0;
    bool boughtSomething = false;
};

class ShopThoughts : public Component {
    FP_TYPE(ShopThoughts, Component)
public:
    // Carried food that restores less hunger or thirst than this counts as running short.
    static constexpr float LowFoodStock = 0.5f;

    ShopThoughtSettings* _settings = nullptr;

    static bool MayThink(const ShopThoughtMoment& m, const ShopThoughtSettings& settings);

    void OnConsumeItem(Item* item);
    void OnAddingFuel();
    float LastThoughtTime() const { return _lastThoughtTime; }

    // Wired by the HUD's message layer.
    void SetEvents();
    void ClearEvents() { _wiring.Reset(); }
    void OnDestroy() override { _wiring.Reset(); }
    static void Describe(TypeBuilder<ShopThoughts>& t);

private:
    bool MayThinkNow() const;
    void Think(const char* key);

    bool _isInventoryOpen = false;
    float _lastThoughtTime = 0;
    EventConnections _wiring;
};

} // namespace fp
