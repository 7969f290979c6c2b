// Frostpath: how fast shelters wear (designer data), in condition points per game hour.
#pragma once

#include "engine/core/Asset.h"

namespace fp {

class ShelterSettings : public Asset {
    FP_TYPE(ShelterSettings, Asset)
public:
    int ConditionLossOnTime = 3;
    // On top of the hourly loss while the player sleeps.
    int ConditionLossOnSleep = 10;

    // The usual values, for a shelter that was given no settings.
    static const ShelterSettings& Defaults();
    // A negative loss would mend shelters by the hour: it is taken as no loss.
    void OnLoaded() override;

    static void Describe(TypeBuilder<ShelterSettings>& t) {
        t.Field("ConditionLossOnTime", &ShelterSettings::ConditionLossOnTime)
            .Field("ConditionLossOnSleep", &ShelterSettings::ConditionLossOnSleep);
    }
};

} // namespace fp
