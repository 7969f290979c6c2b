// Frostpath engine: state that outlives objects but belongs to one engine run. Singleton slots
// and events are static or long-lived, so without this the next engine in the same process (the
// next test, the next benchmark repetition) would find the last run's registrations and handlers.
// What enrols here is cleared when the engine that is running ends; an event that is destroyed
// first withdraws, so the end of a run never reaches freed memory.
#pragma once

#include <cstddef>

namespace fp {

class RunScope {
public:
    using Clear = void (*)(void* what);

    // Clears `what` with `clear` when the run ends; enrolling the same address again only keeps
    // the first enrolment. Each enrolment is cleared once: what is used again enrols again.
    static void Enrol(void* what, Clear clear);
    // Forgets an enrolment (its object is going away) without clearing it.
    static void Withdraw(const void* what);

    // Clears everything enrolled, in the order it enrolled. The engine calls it on teardown.
    static void End();

    static std::size_t EnrolledCount();
};

} // namespace fp
