// Frostpath: the daily gift calendar and its record: which of the gifts is next, when the last
// was claimed, and whether today's is still to be taken. The calendar moves one day per claim,
// not per day gone by, and a gift opens once the local calendar day has changed and more than
// half a day has passed since the last claim. The check runs once as each game scene starts.
//
// The record keeps the claim time as the device's local wall-clock time in ISO 8601 form
// without a zone, "YYYY-MM-DDTHH:MM:SS"; a bare "YYYY-MM-DD" reads as that day's midnight.
// Anything else is reported and read as a claim one day ago, the same as a fresh record.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/TypeInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

class Item;

// The stored name CurrentDay predates the calendar's vocabulary: it is the index of the next
// gift to claim (the day number), 0 to 27.
struct DailyRewardData {
    FP_RECORD(DailyRewardData)
    std::string PreviousDate; // local time of the last claim; empty: a day before now
    int CurrentDay = 0;
    bool IsCollected = false; // today's gift is not available (claimed, or not due yet)
    std::string LastVisitDate; // local time of the last save while playing; empty: never kept
    static void Describe(TypeBuilder<DailyRewardData>& t) {
        t.Field("PreviousDate", &DailyRewardData::PreviousDate).Field("CurrentDay", &DailyRewardData::CurrentDay)
            .Field("IsCollected", &DailyRewardData::IsCollected).Field("LastVisitDate", &DailyRewardData::LastVisitDate);
    }
};

// A wall-clock time on the device, in its own zone.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    static std::optional<LocalDateTime> Parse(std::string_view text);
    std::string Format() const;
    int DayOfYear() const;
    // Days since 1970-01-01 of this wall-clock time, with the time of day as the fraction.
    double Days() const;
    LocalDateTime PlusDays(int days) const;
    static LocalDateTime Now(); // the device's local time
};

struct DailyRewardItem {
    FP_RECORD(DailyRewardItem)
    fp::Item* Item = nullptr;
    int Count = 1;
    static void Describe(TypeBuilder<DailyRewardItem>& t);
};

// The gifts of the calendar, day 1 first.
class DailyRewardList : public Asset {
    FP_TYPE(DailyRewardList, Asset)
public:
    std::vector<DailyRewardItem> _items;
    static void Describe(TypeBuilder<DailyRewardList>& t);
};

class DailyReward {
public:
    static constexpr const char* DataKey = "DailyReward";
    static constexpr const char* GiftsAsset = "DailyRewards";
    static constexpr int MaxDayNumber = 28;
    // Calendar days between the last visit and today from which the player counts as back from
    // an absence: two means at least one whole day went by without playing.
    static constexpr int DaysAwayToTell = 2;

    // The device's clock; tests put their own.
    static inline std::function<LocalDateTime()> Clock = &LocalDateTime::Now;

    // The record in memory, read from the store once per run.
    static DailyRewardData& Data();
    // Writes the record, this moment kept as the last visit.
    static void Save();
    // Calendar days from the last visit the stored record kept to today, as the run first read
    // it; 0 on a first launch and for a record from before visits were kept.
    static int DaysAway();
    // True once per run when the player came back after DaysAwayToTell or more calendar days.
    static bool TakeReturnAfterAbsence();
    // The designer's gifts (empty when the content has none).
    static const std::vector<DailyRewardItem>& Items();
    // The gift at the record's day, or null when the calendar has none there.
    static const DailyRewardItem* CurrentRewardItem();
    // Whether today's gift is open: the local day changed since the last claim, more than half
    // a day passed, and the calendar has a gift left.
    static void CheckDateDifference();
    // True when today's gift is not to be taken (the HUD's and the shop's signs read it). A run
    // asked before any scene start checks then.
    static bool Collected();
    // The claim of the gift at `dayNumber`: the calendar moves on one day (after the last, back to
    // the first) and the record is saved.
    static void OnClaimDailyReward(int dayNumber);
    // Developer panel: the last claim one day earlier; the gift opens at the next scene's check.
    static void TestDecreasePreviousDay();
    // A game scene starts: the one check of the scene.
    static void BeginScene();
    // Forgets the record in memory so the next use reads the store again (a new data folder).
    static void Reset();
    // The last claim's time.
    static LocalDateTime PreviousDate();
};

} // namespace fp
