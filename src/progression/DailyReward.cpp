#include "progression/DailyReward.h"

#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"

#include <chrono>
#include <cstdio>
#include <optional>

namespace fp {

// Read on first use; written by every save and on a scene's first visit, and kept by a new game.
static const SaveParticipant dailyReward{{
    .key = DailyReward::DataKey,
    .order = SaveOrder::DailyReward,
    .save = &DailyReward::Save,
    .firstVisit = &DailyReward::Save,
}};

namespace {
std::optional<DailyRewardData>& Held() {
    static std::optional<DailyRewardData> data;
    return data;
}
} // namespace

DailyRewardData& DailyReward::Data() {
    if (!Held()) Held() = GameRecords::Load<DailyRewardData>(DataKey);
    return *Held();
}

void DailyReward::Save() { GameRecords::Save(DataKey, Data()); }

void DailyReward::Reset() { Held().reset(); }

void DailyReward::TestDecreasePreviousDay() {
    DailyRewardData& d = Data();
    using namespace std::chrono;
    int y = 0;
    unsigned m = 0, dd = 0;
    if (std::sscanf(d.PreviousDate.c_str(), "%d-%u-%u", &y, &m, &dd) == 3) {
        const year_month_day ymd{year{y}, month{m}, day{dd}};
        if (ymd.ok()) {
            const year_month_day earlier{sys_days{ymd} - days{1}};
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(earlier.year()), unsigned(earlier.month()), unsigned(earlier.day()));
            d.PreviousDate = text;
        }
    }
    Save();
}

} // namespace fp
