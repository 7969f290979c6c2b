/*
 * Collects the declared money sources and lets a spend get an answer out of an event: Spend opens
 * a slot, raises the event, and AnswerSpend, called by a handler meanwhile, fills the innermost
 * slot.
 */
#include "foundation/MoneySource.h"

#include "engine/core/Log.h"

namespace fp {

namespace {
std::vector<const MoneySource*>& Registered() {
    static std::vector<const MoneySource*> sources;
    return sources;
}

// The answer slot of each spend being raised, innermost last: a handler may start another spend.
std::vector<bool*>& OpenSpends() {
    static std::vector<bool*> open;
    return open;
}
} // namespace

MoneySource::MoneySource(Event<int>& event, MoneyKind kind) : _event(event), _kind(kind) { Registered().push_back(this); }

const std::vector<const MoneySource*>& MoneySource::All() { return Registered(); }

bool MoneySource::Spend(int coins) const {
    if (_kind != MoneyKind::Spent) {
        Log::Error("A spend of {} coins was raised on a source that brings coins; nothing was taken", coins);
        return false;
    }
    bool taken = false;
    OpenSpends().push_back(&taken);
    // Closes the slot even when a handler throws, so no pointer to the dead local stays behind.
    struct Close {
        ~Close() { OpenSpends().pop_back(); }
    } close;
    _event.Raise(coins);
    return taken;
}

void MoneySource::AnswerSpend(bool taken) {
    if (!OpenSpends().empty()) *OpenSpends().back() = taken;
}

} // namespace fp
