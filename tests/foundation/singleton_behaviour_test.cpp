/*
 * Pins down who owns a singleton slot: the first component takes it, a later one removes its own
 * object, and the slot stays taken until it is cleared or the engine ends. Registration happens
 * inside AddComponent, while the removal of a duplicate is checked after a frame. A last test
 * covers random picks from empty, single and longer lists.
 */
#include "foundation/SingletonBehaviour.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fp {
namespace {

// Counts its AfterInit calls, so a test can tell one initialisation from a repeated one.
class Registry : public SingletonBehaviour<Registry> {
    FP_TYPE(Registry, Component)
public:
    int initialised = 0;

protected:
    void AfterInit() override { ++initialised; }
};

struct SingletonFixture : ::testing::Test {
    Engine engine{EngineOptions{std::string(FROSTPATH_TEST_DATA) + "/content"}};
    SingletonFixture() { engine.NewEmptyScene("First"); }
    void Frame() { engine.Step(1.0f / 60.0f); }
};

TEST_F(SingletonFixture, TheFirstRegistersOnceAndADuplicateRemovesItsWholeObject) {
    GameObject* first = engine.CreateObject("First");
    Registry* a = first->AddComponent<Registry>();
    GameObject* second = engine.CreateObject("Second");
    // The child shows that the whole hierarchy under the duplicate goes, not just the component.
    engine.CreateObject("Child", &second->GetTransform());
    second->AddComponent<Registry>();
    Frame();
    EXPECT_EQ(Registry::Instance(), a);
    EXPECT_EQ(a->initialised, 1);
    EXPECT_EQ(engine.FindByPath("Second"), nullptr);
    EXPECT_EQ(engine.FindByPath("Second/Child"), nullptr);
}

TEST_F(SingletonFixture, AStaleRegistrationBlocksTheNextCopyUntilCleared) {
    engine.CreateObject("Old")->AddComponent<Registry>();
    engine.NewEmptyScene("Second"); // the old scene is gone, its singleton was never cleared
    Frame();
    EXPECT_EQ(Registry::Instance(), nullptr); // gone, and never a dangling pointer
    // Instance gives null here, yet the slot still counts as taken, so this copy is treated as a
    // duplicate and removed.
    engine.CreateObject("Copy")->AddComponent<Registry>();
    Frame();
    EXPECT_EQ(engine.FindByPath("Copy"), nullptr);
    EXPECT_EQ(Registry::Instance(), nullptr);

    Registry::ClearInstance();
    EXPECT_EQ(Registry::Instance(), nullptr);
    Registry* fresh = engine.CreateObject("Fresh")->AddComponent<Registry>();
    // No frame has run since AddComponent: the slot is filled and AfterInit called at once.
    EXPECT_EQ(Registry::Instance(), fresh);
    EXPECT_EQ(fresh->initialised, 1);
}

// The next test or benchmark repetition builds its own engine in the same process.
TEST(SingletonBehaviour, TheNextEngineFindsTheSlotFree) {
    const EngineOptions options{std::string(FROSTPATH_TEST_DATA) + "/content"};
    {
        // The inner scope destroys this engine without a call to ClearInstance, so its end alone
        // has to free the slot.
        Engine engine{options};
        engine.CreateObject("Old")->AddComponent<Registry>();
        ASSERT_NE(Registry::Instance(), nullptr);
    }
    Engine engine{options};
    Registry* fresh = engine.CreateObject("Fresh")->AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), fresh);
    EXPECT_EQ(fresh->initialised, 1);
    EXPECT_NE(engine.FindByPath("Fresh"), nullptr);
}

TEST(PickRandom, YieldsTheDefaultForEmptyAndTheOnlyElementForOne) {
    EXPECT_EQ(ExtensionMethods::PickRandom(std::vector<int>{}), 0);
    EXPECT_EQ(ExtensionMethods::PickRandom(std::vector<std::string>{}), "");
    EXPECT_EQ(ExtensionMethods::PickRandom(std::vector<GameObject*>{}), nullptr);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ExtensionMethods::PickRandom(std::vector<int>{7}), 7);
    // Elements double as indexes into the counters. With even odds, 300 draws would miss one of
    // three values with a chance of about 3 * (2/3)^300, which is practically nil.
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) ++seen[ExtensionMethods::PickRandom(std::vector<int>{0, 1, 2})];
    for (int n : seen) EXPECT_GT(n, 0);
}

} // namespace
} // namespace fp
