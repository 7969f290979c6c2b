#include "engine/core/TestTypes.h"
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fp;
using namespace fp::test;

namespace {
struct Listener {
    std::vector<int> got;
    void On(int v) { got.push_back(v); }
    void Other(int v) { got.push_back(-v); }
};
} // namespace

TEST(Event, AttachDetachByOwnerAndMethod) {
    Event<int> e;
    Listener a, b;
    e.Attach(&a, &Listener::On);
    e.Attach(&a, &Listener::On); // duplicates allowed
    e.Attach(&a, &Listener::Other);
    e.Attach(&b, &Listener::On);
    e.Raise(1);
    EXPECT_EQ(a.got, (std::vector<int>{1, 1, -1}));
    e.Detach(&a, &Listener::On);
    e.Detach(&b, &Listener::Other); // not attached: nothing happens
    e.Raise(2);
    EXPECT_EQ(a.got, (std::vector<int>{1, 1, -1, 2, -2}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
    EXPECT_EQ(e.Count(), 3);
}

TEST(Event, ChangesDuringARaiseApplyToTheNextRaise) {
    Event<> e;
    int first = 0, late = 0;
    EventToken lateToken;
    EventToken self;
    self = e.Attach([&] {
        ++first;
        e.Detach(self);
        lateToken = e.Attach([&] { ++late; });
    });
    e.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
}

// A handler detached by an earlier one in the same raise may belong to something going away.
TEST(Event, HandlersDetachedDuringARaiseAreNotCalledByIt) {
    Event<int> e;
    Listener byOwner, kept;
    std::vector<int> freeCalls;
    EventToken byToken;
    e.Attach([&](int) {
        e.Detach(byToken);
        e.Detach(&byOwner, &Listener::On);
        e.Attach([&](int v) { freeCalls.push_back(-v); }); // waits for the next raise
    });
    byToken = e.Attach([&](int v) { freeCalls.push_back(v); });
    e.Attach(&byOwner, &Listener::On);
    e.Attach(&kept, &Listener::On);
    e.Raise(1);
    EXPECT_TRUE(freeCalls.empty());
    EXPECT_TRUE(byOwner.got.empty());
    EXPECT_EQ(kept.got, (std::vector<int>{1}));
    EXPECT_EQ(e.Count(), 3);

    // Clearing from a handler ends the raise's calls too.
    Event<> cleared;
    int after = 0;
    cleared.Attach([&] { cleared.Clear(); });
    cleared.Attach([&] { ++after; });
    cleared.Raise();
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(cleared.Empty());

    // A handler may destroy the event it is called from (a window closed by its own button).
    auto owned = std::make_unique<Event<>>();
    int calls = 0;
    owned->Attach([&] {
        ++calls;
        owned.reset();
    });
    owned->Attach([&] { ++calls; });
    owned->Raise();
    EXPECT_EQ(calls, 2);
}

TEST(Event, IsolatedRaiseReportsFailingHandlerAndRunsTheRest) {
    Event<int> e;
    int after = 0;
    e.Attach([](int) {});
    e.Attach([](int) { throw std::runtime_error("bad handler"); });
    e.Attach([&](int v) { after += v; });
    auto failures = e.RaiseIsolated(3);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].index, 1);
    EXPECT_EQ(failures[0].what, "bad handler");
    EXPECT_EQ(after, 3);
}

// Detached handlers leave holes that later attaches, raises and reports must not see.
TEST(Event, ManyAttachesAndDetachesKeepOrderCountsAndReportIndexes) {
    Event<int> e;
    std::vector<Listener> owners(300);
    std::vector<EventToken> tokens;
    for (auto& l : owners) tokens.push_back(e.Attach(&l, &Listener::On));
    for (size_t i = 0; i < owners.size(); ++i) {
        if (i % 3 == 0) e.Detach(&owners[i], &Listener::On);
        else if (i % 3 == 1) e.Detach(tokens[i]);
    }
    e.Detach(tokens[0]); // gone already: nothing happens
    e.Attach(&owners[0], &Listener::Other);
    const Event<int> copy = e; // keeps these handlers whatever the original does next
    EXPECT_EQ(e.Count(), 101);
    EXPECT_TRUE(e.Contains(&owners[2], &Listener::On));
    EXPECT_FALSE(e.Contains(&owners[1], &Listener::On));

    e.Raise(5);
    for (size_t i = 0; i < owners.size(); ++i)
        EXPECT_EQ(owners[i].got, i % 3 == 2 ? std::vector<int>{5} : i == 0 ? std::vector<int>{-5} : std::vector<int>{}) << i;

    // The last live handler throws: its index counts live handlers only.
    e.Attach([](int) { throw std::runtime_error("last"); });
    auto failures = e.RaiseIsolated(1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].index, 101);
    EXPECT_EQ(e.OwnerNames().size(), 102u);

    for (size_t i = 2; i < owners.size(); i += 3) e.Detach(&owners[i], &Listener::On);
    EXPECT_EQ(e.Count(), 2);
    EXPECT_EQ(copy.Count(), 101);
}

TEST(Event, HandlersOfDestroyedComponentsAreSkipped) {
    EngineFixture f;
    Event<> e;
    Probe* p = GameObject::Create("A")->AddComponent<Probe>();
    e.Attach(p, &Probe::Tick);
    e.Raise();
    EXPECT_EQ(p->ticks, 1);
    Object::Destroy(&p->GetGameObject());
    e.Raise(); // still in memory until the frame ends, but gone for events
    EXPECT_EQ(p->ticks, 1);
    f.Frames(1);
    e.Raise();
}

TEST(EventConnections, ResetDetachesExactlyWhatWasAddedAndRewiringNeverDoubles) {
    Event<int> e;
    Event<> other;
    Listener a, b;
    e.Attach(&b, &Listener::On); // someone else's handler stays
    EventConnections wiring;
    int freeCalls = 0;
    for (int round = 0; round < 3; ++round) { // wiring again replaces the earlier wiring
        wiring.Reset();
        wiring.Add(e, &a, &Listener::On);
        wiring.Add(other, [&] { ++freeCalls; });
    }
    EXPECT_EQ(wiring.Count(), 2);
    e.Raise(1);
    other.Raise();
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(freeCalls, 1);
    wiring.Reset();
    e.Raise(2);
    other.Raise();
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
    EXPECT_EQ(freeCalls, 1);
}

TEST(EventConnections, OutlivingTheEventOrDyingFirstIsSafe) {
    Listener a;
    EventConnections wiring;
    {
        Event<int> shortLived;
        wiring.Add(shortLived, &a, &Listener::On);
    }
    wiring.Reset(); // the event is gone: nothing to detach, nothing touched
    Event<int> e;
    {
        EventConnections scoped;
        scoped.Add(e, &a, &Listener::On);
        EXPECT_EQ(e.Count(), 1);
    }
    EXPECT_EQ(e.Count(), 0);
}
