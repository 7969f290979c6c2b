/*
 * Turns changes in need values into spoken thoughts and remembers in _needs what was said and
 * when. SetEvents connects to the need controllers, OnChangeNeed picks a single level for the
 * value, and TryToShow decides whether it may be said now.
 */
#include "screens/NeedThought.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "player/NeedController.h"
#include "player/PlayerManager.h"

namespace fp {

FP_REGISTER(NeedThought);

namespace {

// Rows are indexed by the number of the NeedType and columns by that of the LimitType, so
// reordering either enum means reordering this table.
constexpr LocalizationIDs Keys[NeedThought::NeedCount][3] = {
    {LocalizationIDs::Thought_ImFrozen50, LocalizationIDs::Thought_ImFrozen25, LocalizationIDs::Thought_ImFrozen5},
    {LocalizationIDs::Thought_ImTired50, LocalizationIDs::Thought_ImTired25, LocalizationIDs::Thought_ImTired5},
    {LocalizationIDs::Thought_ImDehydrated50, LocalizationIDs::Thought_ImDehydrated25, LocalizationIDs::Thought_ImDehydrated5},
    {LocalizationIDs::Thought_ImHungry50, LocalizationIDs::Thought_ImHungry25, LocalizationIDs::Thought_ImHungry5},
};

size_t Index(NeedType need) { return static_cast<size_t>(need); }
size_t Index(NeedThought::LimitType limit) { return static_cast<size_t>(limit); }

} // namespace

LocalizationIDs NeedThought::KeyOf(NeedType need, LimitType limit) { return Keys[Index(need)][Index(limit)]; }

bool NeedThought::WasShown(NeedType need, LimitType limit) const { return _needs[Index(need)].shown[Index(limit)]; }

void NeedThought::SetEvents() {
    _wiring.Reset();
    // Controllers are looked up once per call, so one created later is not heard until SetEvents
    // runs again.
    for (NeedController* controller : match::FindAll<NeedController>())
        _wiring.Add(controller->OnChangeNeed, this, &NeedThought::OnChangeNeed);
}

void NeedThought::ClearEvents() { _wiring.Reset(); }

void NeedThought::OnChangeNeed(NeedType need, float value) {
    // Keeps the need inside _needs and Keys; KeyOf and WasShown make no such check.
    if (Index(need) >= NeedCount) return;
    // The lowest limit is tested first, as 0.04 is below all three. A drop from 0.6 straight to
    // 0.2 says only the Middle thought, and exactly 0.5 neither speaks nor clears.
    if (value < EmptyLimitToShowNeedMessage) TryToShow(need, LimitType::Empty);
    else if (value < MiddleLimitToShowNeedMessage) TryToShow(need, LimitType::Middle);
    else if (value < StartLimitToShowNeedMessage) TryToShow(need, LimitType::Start);
    else if (value > HighLimitValueToClearMessageFlag) _needs[Index(need)].shown[Index(LimitType::Start)] = false;
}

// A thought the bubble dropped (busy, or too early in the run) leaves the level unsaid, so it
// is said at a later change once the bubble is free.
void NeedThought::TryToShow(NeedType need, LimitType limit) {
    NeedState& state = _needs[Index(need)];
    if (state.shown[Index(limit)]) return;
    const float now = Time::time();
    // The gap is kept per need, so two needs may speak close together.
    if (now - state.lastThoughtTime < MinimumTimeBetweenMessages) return;
    PlayerManager* player = PlayerManager::Instance();
    if (!player || !player->Thought(Localize(KeyOf(need, limit)))) return;
    state.shown[Index(limit)] = true;
    state.lastThoughtTime = now;
    // Raised after the state is stored, so a listener that asks WasShown already gets true.
    if (limit == LimitType::Middle) OnLowValue.Raise(need);
}

} // namespace fp
