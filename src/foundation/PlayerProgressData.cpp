/*
 * Guards and changes the coin balance. Adds go through TryToAdd, which checks amount, spacing and
 * total before it touches one bucket; a spend checks amount and spacing, then drains the buckets
 * in a fixed order. Both measure spacing from the last accepted add, and a spend does not move
 * that time. Each accepted change ends by raising OnChangeMoney with the new total.
 */
#include "foundation/PlayerProgressData.h"

#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <climits>

namespace fp {

void PlayerProgressData::Describe(TypeBuilder<PlayerProgressData>& t) {
    t.Field("MoneyFromRV", &PlayerProgressData::MoneyFromRV)
        .Field("MoneyFromInApp", &PlayerProgressData::MoneyFromInApp)
        .Field("MoneyFromContainers", &PlayerProgressData::MoneyFromContainers)
        .Field("MoneyFromTasks", &PlayerProgressData::MoneyFromTasks)
        .Field("MoneyFromLevelUp", &PlayerProgressData::MoneyFromLevelUp);
}

int PlayerProgressData::Money() const {
    // Summed wide: a hand-edited record must not wrap round to a negative balance.
    const long long total = static_cast<long long>(MoneyFromRV) + MoneyFromInApp + MoneyFromContainers + MoneyFromTasks + MoneyFromLevelUp;
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

bool PlayerProgressData::CheckCount(int count) const {
    if (count >= MaxCountPerAdd + 1) {
        Log::Warning("Попытка добавить слишком много валюты");
        return false;
    }
    if (count <= 0) {
        Log::Warning("Попытка добавить <= 0 валюты");
        return false;
    }
    return true;
}

namespace {
// Real seconds since start-up, in double so that "exactly 0.1 s later" stays exact.
double Now() {
    const Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetClock().realtime : 0.0;
}
// A gap meant to be 0.1 s can come out a hair shorter in binary: 0.0999995 s still passes, 0.09 s
// does not.
constexpr double kTimeTolerance = 1e-6;
} // namespace

bool PlayerProgressData::CheckSpacing() const {
    if (Now() - _lastTimeAddingMoney < _minPauseBetweenAddingMoney - kTimeTolerance) {
        Log::Warning("Слишком частое добавление денег");
        return false;
    }
    return true;
}

bool PlayerProgressData::CheckAddedCount(int count) const {
    // The total is tested before the add: a balance of exactly 1000000 may still take 10000 more.
    return CheckCount(count) && CheckSpacing() && Money() <= MaxTotalForAdds;
}

bool PlayerProgressData::CheckDecreasedCount(int count) const { return CheckCount(count) && CheckSpacing(); }

void PlayerProgressData::TryToAdd(int& bucket, int count) {
    const int64_t frame = Time::frameCount();
    const bool sameAction = frame == _lastAddFrame;
    // Adds of 6000 and 4000 in one frame both pass and bring the sum to 10000; one more coin is
    // then refused. The limit is tested by subtraction, so a huge count cannot overflow.
    if (sameAction) {
        // Tested as one add with the ones before it in this frame, against the total before them.
        if (count > 0 && _frameAddSum > MaxCountPerAdd - count) {
            Log::Warning("Попытка добавить слишком много валюты");
            return;
        }
        if (!CheckCount(count) || Money() - _frameAddSum > MaxTotalForAdds) return;
        _frameAddSum += count;
    } else {
        if (!CheckAddedCount(count)) return;
        _lastAddFrame = frame;
        _frameAddSum = count;
    }
    _lastTimeAddingMoney = Now();
    bucket += count;
    if (MoneyThought) MoneyThought(count);
    OnChangeMoney.Raise(Money());
}

bool PlayerProgressData::TryToDecreaseMoney(int count) {
    if (!CheckDecreasedCount(count)) return false;
    int owed = count;
    // The order decides which coins go first, bought ones last. Owing 50 with 30 from levels and
    // 40 from tasks takes 30, then 20. A negative bucket gives nothing and stays as it is.
    for (int* bucket : {&MoneyFromLevelUp, &MoneyFromTasks, &MoneyFromContainers, &MoneyFromRV, &MoneyFromInApp}) {
        if (owed <= 0) break;
        const int take = std::clamp(*bucket, 0, owed);
        *bucket -= take;
        owed -= take;
    }
    // What the purchased coins cannot cover is dropped.
    if (owed > 0) MoneyFromInApp = 0;
    OnChangeMoney.Raise(Money());
    return true;
}

} // namespace fp
