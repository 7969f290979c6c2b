/*
 * Drives the object pool through a fresh engine and an empty scene in each test: spawn a "Crate",
 * return it, spawn again, and compare pointers to see whether the same object came back. Journal
 * counts tell waking from enabling, which the pointer alone cannot show. Frames are stepped where
 * the result depends on time or on a destroyed object going away. The pool is reached through
 * ObjectPool::Get(), so the engine fixture has to exist first.
 */
#include "engine/core/TestTypes.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"

#include <gtest/gtest.h>

using namespace fp;
using namespace fp::test;

namespace {
// Matches whole entries, so an entry that merely contains the text is not counted.
int JournalCount(const std::string& entry) { return static_cast<int>(std::count(Journal().begin(), Journal().end(), entry)); }
} // namespace

TEST(ObjectPool, ReturnedObjectsAreParkedInactiveAndReused) {
    EngineFixture f;
    f.engine.NewEmptyScene("Pool");
    ObjectPool& pool = ObjectPool::Get();
    GameObject* hands = f.engine.CreateObject("Hands");
    hands->GetTransform().SetPosition({5, 0, 0});

    GameObject* arrow = pool.Spawn("Crate", &hands->GetTransform(), {0, 1, 0}, math::Euler({0, 90, 0}));
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->ActiveInHierarchy());
    EXPECT_EQ(arrow->GetTransform().Parent(), &hands->GetTransform());
    // The spawn position is local to the parent: with the hands at x = 5 the crate still reads (0,
    // 1, 0).
    EXPECT_EQ(arrow->GetTransform().LocalPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(JournalCount("Crate.Awake"), 1);

    pool.Return(*arrow);
    pool.Return(*arrow); // twice is once
    EXPECT_FALSE(arrow->ActiveSelf());
    // Returning moves the object under the pool's own holder, which is why destroying the hands
    // below does not take it along.
    EXPECT_EQ(arrow->GetTransform().Parent()->GetGameObject().Name(), "Object Pool");
    EXPECT_EQ(pool.AvailableCount("Crate"), 1);
    EXPECT_EQ(JournalCount("Crate.OnDisable"), 1);

    // The parent it was used under may go; the parked object stays.
    Object::Destroy(hands);
    f.Frames(1);
    ASSERT_TRUE(arrow->Alive());

    GameObject* again = pool.Spawn("Crate", nullptr, {1, 2, 3}, Quaternion(1, 0, 0, 0));
    EXPECT_EQ(again, arrow);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->GetTransform().Parent(), nullptr);
    EXPECT_EQ(again->GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(JournalCount("Crate.Awake"), 1); // not woken twice
    EXPECT_EQ(JournalCount("Crate.OnEnable"), 2);
    EXPECT_EQ(pool.AvailableCount("Crate"), 0);
    EXPECT_NE(pool.Spawn("Crate"), arrow); // none parked: a new one
}

TEST(ObjectPool, DelayedReturnNeverPullsAnObjectOutOfItsNextUse) {
    EngineFixture f;
    f.engine.NewEmptyScene("Pool");
    ObjectPool& pool = ObjectPool::Get();
    GameObject* fx = pool.Spawn("Crate");
    pool.Return(*fx, 1.0f);
    f.Frames(54);
    // The two checks bracket the one-second delay: still out after 54 frames, parked by frame 61.
    EXPECT_TRUE(fx->ActiveSelf());
    f.Frames(7);
    EXPECT_FALSE(fx->ActiveSelf());

    // Returned early and taken out again: the old delayed return is void.
    GameObject* popup = pool.Spawn("Crate");
    ASSERT_EQ(popup, fx);
    pool.Return(*popup, 1.0f);
    pool.Return(*popup);
    ASSERT_EQ(pool.Spawn("Crate"), popup);
    // Far more than the 61 frames that let the first delayed return through, so a stale one would
    // show.
    f.Frames(90);
    EXPECT_TRUE(popup->ActiveSelf());
}

TEST(ObjectPool, MistakesAreLoggedAndSceneChangesStartOver) {
    EngineFixture f;
    f.engine.NewEmptyScene("Pool");
    ObjectPool& pool = ObjectPool::Get();
    LogCapture log;
    EXPECT_EQ(pool.Spawn("NoSuchTemplate"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchTemplate", LogLevel::Error));

    GameObject* stranger = f.engine.CreateObject("Stranger");
    pool.Return(*stranger);
    EXPECT_TRUE(log.Contains("'Stranger' did not come from the object pool", LogLevel::Warning));
    // A foreign object is destroyed rather than parked, and reads as dead without a frame in
    // between.
    EXPECT_FALSE(stranger->Alive());

    pool.Return(*pool.Spawn("Crate"));
    EXPECT_EQ(pool.AvailableCount("Crate"), 1);
    f.engine.NewEmptyScene("Next");
    // Parked objects do not outlive their scene, yet the same pool reference goes on working in
    // the next one.
    EXPECT_EQ(pool.AvailableCount("Crate"), 0);
    GameObject* fresh = pool.Spawn("Crate");
    ASSERT_NE(fresh, nullptr);
    pool.Return(*fresh);
    EXPECT_EQ(pool.AvailableCount("Crate"), 1);
}
