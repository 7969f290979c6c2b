// Frostpath: what every bonfire of a kind burns and warms with (designer data).
#pragma once

#include "engine/core/Asset.h"

#include <array>

namespace fp {

class BonfireSettings : public Asset {
    FP_TYPE(BonfireSettings, Asset)
public:
    int StartTime = 120;
    int MaxTime = 480;
    // Burn minutes one unit adds, by BonfireFuelTypes (coal, wood, branch).
    std::array<int, 3> FuelValues{180, 40, 20};
    // Both radii are compared with squared distances; the trigger is scaled to 0.4 × the outer one.
    float WarmSphereRadius = 25;
    float WarmSphereRadiusWithMaxValue = 4;
    float MinTemperature = 5;
    float MaxTemperature = 30;
    float TemperatureKoefOnLowTime = 0.7f;
    float TemperatureKoefOnMaxTime = 1.2f;
    // Below this share of MaxTime the fire is low, above 1 − it nearly full.
    float TemperatureKoefShare = 0.2f;

    // The usual values, for a fire or zone that was given no settings.
    static const BonfireSettings& Defaults();

    // A designer value no fire can burn with is put back to a working one.
    void OnLoaded() override;

    static void Describe(TypeBuilder<BonfireSettings>& t);
};

} // namespace fp
