/*
 * Checks that events used during an engine's life lose their handlers when it ends, and that
 * events destroyed earlier are dropped from the list of things to clear. Attaching a handler
 * enrols an event with RunScope; the engine's end clears what is still enrolled.
 */
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/RunScope.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fp;

namespace {

struct Weather {
    // Static, so it outlives every engine and would carry handlers from one run into the next.
    static inline Event<int> OnSnowfall;
};

// A component with an event of its own, destroyed while the run goes on.
class Beacon : public Component {
    FP_TYPE(Beacon, Component)
public:
    Event<int> OnLit;
};

} // namespace

TEST(RunScope, TheNextEngineStartsWithoutTheLastRunsHandlers) {
    int heard = 0;
    {
        Engine engine;
        Weather::OnSnowfall.Attach([&](int n) { heard += n; });
        Weather::OnSnowfall.Raise(1);
    }
    EXPECT_TRUE(Weather::OnSnowfall.Empty());
    // Declared after heard, so it is destroyed first, and the handler attached below is cleared
    // while the variable it refers to still exists.
    Engine next;
    Weather::OnSnowfall.Raise(10);
    EXPECT_EQ(heard, 1);
    // Used again, it belongs to this run and ends with it.
    Weather::OnSnowfall.Attach([&](int n) { heard += n; });
    EXPECT_EQ(Weather::OnSnowfall.Count(), 1);
}

TEST(RunScope, AnEventDestroyedDuringTheRunIsNotTouchedByItsEnd) {
    const std::size_t before = RunScope::EnrolledCount();
    {
        Engine engine;
        auto loose = std::make_unique<Event<>>();
        loose->Attach([] {});
        Beacon* beacon = engine.CreateObject("Beacon")->AddComponent<Beacon>();
        beacon->OnLit.Attach([](int) {});
        Weather::OnSnowfall.Attach([](int) {});
        EXPECT_EQ(RunScope::EnrolledCount(), before + 3);

        loose.reset();
        Object::Destroy(&beacon->GetGameObject());
        // Destroy only marks the object; the component and its event go at the end of this step.
        engine.Step(1.0f / 60);
        EXPECT_EQ(RunScope::EnrolledCount(), before + 1); // only the static event is left to clear
    }
    EXPECT_EQ(RunScope::EnrolledCount(), 0u);
    EXPECT_TRUE(Weather::OnSnowfall.Empty());
}

TEST(RunScope, ClearsInEnrolmentOrderAndKeepsWhatEnrolsMeanwhileForTheNextRun) {
    static std::vector<int> order;
    // Only the addresses matter, as distinct keys. Lambdas without captures can use these because
    // they are static.
    static int slots[3];
    order.clear();
    // Empties whatever was enrolled earlier, since the exact count below depends on starting from
    // nothing.
    RunScope::End();
    RunScope::Enrol(&slots[1], [](void*) { order.push_back(1); });
    RunScope::Enrol(&slots[0], [](void*) {
        order.push_back(0);
        RunScope::Enrol(&slots[2], [](void*) { order.push_back(2); });
    });
    RunScope::Enrol(&slots[1], [](void*) { order.push_back(-1); }); // already in: the first stays
    RunScope::End();
    EXPECT_EQ(order, (std::vector<int>{1, 0}));
    EXPECT_EQ(RunScope::EnrolledCount(), 1u);
    RunScope::End();
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
}
