/*
 * Describes the trigger's fields and passes each pointer event first to OnEvent listeners, then to
 * the bound calls of entries whose eventID matches, in list order.
 */
#include "engine/ui/EventTrigger.h"

namespace fp {

FP_REGISTER(EventTrigger);

void EventTriggerEntry::Describe(TypeBuilder<EventTriggerEntry>& t) {
    t.Field("eventID", &EventTriggerEntry::eventID).Field("callback", &EventTriggerEntry::callback);
}

void EventTrigger::Describe(TypeBuilder<EventTrigger>& t) { t.Field("triggers", &EventTrigger::triggers); }

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
    // Listeners run before the copy below, so entries they add already count for this event.
    OnEvent.Raise(type, e);
    // A copy: a bound call may edit this trigger's entries.
    const auto entries = triggers;
    for (const EventTriggerEntry& entry : entries)
        if (entry.eventID == type)
            for (const UiCall& call : entry.callback) call.Run();
}

} // namespace fp
