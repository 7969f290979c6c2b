// Frostpath: the daily reward record: which day of the reward row the player is on and when
// the last reward was claimed.
#pragma once

#include "engine/core/TypeInfo.h"

#include <string>

namespace fp {

struct DailyRewardData {
    FP_RECORD(DailyRewardData)
    std::string PreviousDate; // ISO date (YYYY-MM-DD) of the last claim; empty before the first
    int CurrentDay = 0;
    bool IsCollected = false;
    static void Describe(TypeBuilder<DailyRewardData>& t) {
        t.Field("PreviousDate", &DailyRewardData::PreviousDate).Field("CurrentDay", &DailyRewardData::CurrentDay)
            .Field("IsCollected", &DailyRewardData::IsCollected);
    }
};

class DailyReward {
public:
    static constexpr const char* DataKey = "DailyReward";

    // The record in memory, read from the store on first use.
    static DailyRewardData& Data();
    static void Save();
    // Developer panel: the last claim one day earlier.
    static void TestDecreasePreviousDay();
    // Forgets the record in memory so the next use reads the store again (a new data folder).
    static void Reset();
};

} // namespace fp
