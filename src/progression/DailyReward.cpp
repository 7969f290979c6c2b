/*
 * Works out from local dates whether today's gift can be claimed, and how long the player was
 * away. Data loads and repairs the record on first use and measures the absence then, before Save
 * overwrites the visit time. CheckDateDifference turns the last claim time into IsCollected, at
 * each scene start or on the first call of Collected; a claim then moves the day on and saves. The
 * record and the flags beside it are statics shared by the whole run, until Reset clears them.
 */
#include "progression/DailyReward.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/OutsideServices.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"
#include "items/Item.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace fp {

FP_REGISTER(DailyRewardList);

// Read on first use; written by every save and on a scene's first visit, and kept by a new game.
static const SaveParticipant dailyReward{{
    .key = DailyReward::DataKey,
    .order = SaveOrder::DailyReward,
    .enterScene = &DailyReward::BeginScene,
    .save = &DailyReward::Save,
    .firstVisit = &DailyReward::Save,
}};

void DailyRewardItem::Describe(TypeBuilder<DailyRewardItem>& t) {
    t.Field("Item", &DailyRewardItem::Item).Field("Count", &DailyRewardItem::Count);
}

void DailyRewardList::Describe(TypeBuilder<DailyRewardList>& t) { t.Field("_items", &DailyRewardList::_items); }

// --- Local time -------------------------------------------------------------------------

namespace {
namespace chr = std::chrono;

// Does not validate: Parse calls ok() on the result to refuse dates such as 30 February.
chr::year_month_day Ymd(const LocalDateTime& t) {
    return chr::year_month_day{chr::year{t.year}, chr::month{static_cast<unsigned>(t.month)}, chr::day{static_cast<unsigned>(t.day)}};
}

std::optional<DailyRewardData>& Held() {
    static std::optional<DailyRewardData> data;
    return data;
}
bool& Checked() {
    static bool checked = false;
    return checked;
}
// The absence the record told of when this run first read it, and whether it was told yet.
int& DaysAwayAtLoad() {
    static int days = 0;
    return days;
}
bool& AbsenceTold() {
    static bool told = false;
    return told;
}

// Counts midnights passed, not full 24-hour spans: 23:50 to 00:10 the next day is 1, and 00:10 to
// 23:50 on one day is 0.
int CalendarDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return static_cast<int>(std::floor(to.Days()) - std::floor(from.Days()));
}

// A record the player's device or a damaged file left unreadable starts again as a fresh one in
// the part that is wrong, and says so once.
void RepairRecord(DailyRewardData& d) {
    // An empty date is no damage, it means none is stored, so it passes without a warning.
    if (!d.LastVisitDate.empty() && !LocalDateTime::Parse(d.LastVisitDate)) {
        Log::Warning("DailyReward: the stored visit time \"{}\" is not a local date and time; forgotten", d.LastVisitDate);
        d.LastVisitDate.clear();
    }
    if (!d.PreviousDate.empty() && !LocalDateTime::Parse(d.PreviousDate)) {
        Log::Warning("DailyReward: the stored claim time \"{}\" is not a local date and time; taken as a day ago", d.PreviousDate);
        d.PreviousDate.clear();
    }
    if (d.CurrentDay < 0 || d.CurrentDay >= DailyReward::MaxDayNumber) {
        Log::Warning("DailyReward: the stored day {} is outside the calendar; starting again at day 1", d.CurrentDay);
        d.CurrentDay = 0;
    }
}
} // namespace

// Accepts a full "2024-03-05T07:08:09" or the bare date "2024-03-05", which leaves the time fields
// at their defaults.
std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    LocalDateTime t;
    const std::string s(text);
    int used = 0;
    const int n = std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second, &used);
    // sscanf also takes short fields and ignores trailing text, so the lengths are checked too:
    // "2024-3-5T7:8:9" fills six fields but is refused.
    const bool full = n == 6 && s.size() == 19 && used == 19;
    const bool dateOnly = n == 3 && s.size() == 10;
    if (!full && !dateOnly) return std::nullopt;
    if (!Ymd(t).ok() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) return std::nullopt;
    return t;
}

std::string LocalDateTime::Format() const {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

// Counts from 1, so 1 February is 31 + 1 = 32.
int LocalDateTime::DayOfYear() const {
    const chr::sys_days first{chr::year_month_day{chr::year{year}, chr::January, chr::day{1}}};
    return static_cast<int>((chr::sys_days{Ymd(*this)} - first).count()) + 1;
}

// Days since 1970-01-01 with the time as a fraction, so noon adds 0.5. The local time is taken as
// it stands, with no zone conversion.
double LocalDateTime::Days() const {
    const double date = static_cast<double>(chr::sys_days{Ymd(*this)}.time_since_epoch().count());
    return date + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// Going through a day count carries over months and leap years: 2024-03-01 minus 1 is 2024-02-29.
// The time of day stays.
LocalDateTime LocalDateTime::PlusDays(int days) const {
    const chr::year_month_day d{chr::sys_days{Ymd(*this)} + chr::days{days}};
    LocalDateTime t = *this;
    t.year = static_cast<int>(d.year());
    t.month = static_cast<int>(static_cast<unsigned>(d.month()));
    t.day = static_cast<int>(static_cast<unsigned>(d.day()));
    return t;
}

LocalDateTime LocalDateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// --- The calendar -----------------------------------------------------------------------

DailyRewardData& DailyReward::Data() {
    if (!Held()) {
        Held() = GameRecords::Load<DailyRewardData>(DataKey);
        RepairRecord(*Held());
        const auto visit = LocalDateTime::Parse(Held()->LastVisitDate);
        // A visit dated after the present, as when the device clock was set back, counts as 0
        // days.
        DaysAwayAtLoad() = visit ? std::max(0, CalendarDaysBetween(*visit, Clock())) : 0;
    }
    return *Held();
}

void DailyReward::Save() {
    DailyRewardData& d = Data();
    d.LastVisitDate = Clock().Format();
    // A scene's first visit saves it in the scene's first frame: the store writes it on its own thread.
    GameRecords::SaveLater(DataKey, d);
}

int DailyReward::DaysAway() {
    Data();
    return DaysAwayAtLoad();
}

// True at most once until Reset, and only for an absence of at least DaysAwayToTell days.
bool DailyReward::TakeReturnAfterAbsence() {
    if (AbsenceTold() || DaysAway() < DaysAwayToTell) return false;
    AbsenceTold() = true;
    return true;
}

void DailyReward::Reset() {
    Held().reset();
    Checked() = false;
    DaysAwayAtLoad() = 0;
    AbsenceTold() = false;
}

void DailyReward::BeginScene() { CheckDateDifference(); }

const std::vector<DailyRewardItem>& DailyReward::Items() {
    static const std::vector<DailyRewardItem> none;
    Engine* engine = Engine::TryCurrent();
    const DailyRewardList* list = engine ? engine->GetContent().Find<DailyRewardList>(GiftsAsset) : nullptr;
    return list ? list->_items : none;
}

// Null when the list has no gift for the current day. Read it before the claim, which moves
// CurrentDay on.
const DailyRewardItem* DailyReward::CurrentRewardItem() {
    const auto& items = Items();
    const int day = Data().CurrentDay;
    return day >= 0 && day < static_cast<int>(items.size()) ? &items[static_cast<size_t>(day)] : nullptr;
}

// With no claim stored, yesterday at this time makes the first gift available at once.
LocalDateTime DailyReward::PreviousDate() {
    const DailyRewardData& d = Data();
    if (auto t = LocalDateTime::Parse(d.PreviousDate)) return *t;
    return Clock().PlusDays(-1);
}

void DailyReward::CheckDateDifference() {
    DailyRewardData& d = Data();
    const LocalDateTime now = Clock();
    const LocalDateTime previous = PreviousDate();
    const double elapsed = now.Days() - previous.Days();
    // The year test covers New Year, when the day of the year drops from 365 to 1.
    const bool dayChanged = previous.DayOfYear() < now.DayOfYear() || previous.year < now.year;
    // A new date alone is not enough, more than 12 hours must also have passed. A claim at 23:00
    // still blocks at 01:00 (0.08 days), while one at 20:00 is free again at 09:00 (0.54). A day
    // beyond the list, or an empty list, reads as collected.
    d.IsCollected = !(elapsed > 0.5 && dayChanged) || d.CurrentDay >= static_cast<int>(Items().size());
    Checked() = true;
}

bool DailyReward::Collected() {
    if (!Checked()) CheckDateDifference();
    return Data().IsCollected;
}

// Only records the claim; dayNumber goes to analytics alone, and the stored day advances by
// itself.
void DailyReward::OnClaimDailyReward(int dayNumber) {
    DailyRewardData& d = Data();
    d.PreviousDate = Clock().Format();
    OutsideServices::Analytics().DesignMark(fmt::format("DailyReward:{}", dayNumber));
    ++d.CurrentDay;
    d.IsCollected = true;
    // Wrapped before the save, so the stored day stays below MaxDayNumber.
    if (d.CurrentDay > MaxDayNumber - 1) d.CurrentDay = 0;
    Save();
}

// Moves the last claim one day back. IsCollected keeps its value until the next
// CheckDateDifference.
void DailyReward::TestDecreasePreviousDay() {
    DailyRewardData& d = Data();
    d.PreviousDate = PreviousDate().PlusDays(-1).Format();
    Save();
}

} // namespace fp
