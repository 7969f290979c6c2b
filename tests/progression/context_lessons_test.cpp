// The lessons after the base tutorial: when a need, the health, a random chest or the first
// coins for the shop open a lesson, when they wait, and when the context tutorial is over.
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryView.h"
#include "progression/LessonWindow.h"
#include "progression/TutorialContextUI.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace fp::test {
namespace {

// Runs the context lessons in a bare scene with a save system, a clock, one lesson window and the
// lesson component built from JSON. Tests call the component's handlers directly, as if a need,
// the health, a chest or the coins had changed, then look at whether the window opened and what
// the tutorial record remembers. Confirm plays the press and release that close a lesson, and it
// has to be called before another lesson can open. The save system must exist before the record is
// touched, since Record reads it through its instance.
class ContextLessons : public ::testing::Test {
protected:
    ContextLessons() {
        engine.NewEmptyScene("Context");
        engine.Instantiate("SaveSystem");
        engine.Instantiate("TimeSystem");
        SaveSystem::Instance()->Tutorial().IsBaseTutorialPassed = true;
        window = engine.CreateObject("Lesson")->AddComponent<LessonWindow>();
        Json lessons = Json::array();
        // The lessons have identical text and no holding time, so tests tell them apart by the
        // record and a short press is enough to confirm one.
        for (int i = 0; i < 9; ++i) lessons.push_back({{"Header", "H"}, {"Description", "D"}, {"HoldingTime", 0}});
        lessons_ = engine.InstantiateJson({{"name", "Context Lessons"},
                                           {"components", Json::array({{{"type", "TutorialContextUI"},
                                                                        {"fields", {{"_lessonsData", lessons},
                                                                                    {"_needLimitToShowLesson", 0.25},
                                                                                    {"_healthLimitToShowLesson", 0.3}}}}})}},
                                          "context test")
                       ->GetComponent<TutorialContextUI>();
        lessons_->SetEvents();
    }
    TutorialData& Record() { return SaveSystem::Instance()->Tutorial(); }
    void Confirm() {
        // The press and the release are kept two frames apart so the window gets updates while the
        // button is held.
        window->OnOKPressedDown();
        engine.RunFrames(2, 1.0f / 60);
        window->OnOKPressedUp();
    }

    TempFolder folder{"frostpath-context-test"};
    ScopedServices services{folder};
    Engine engine;
    LessonWindow* window = nullptr;
    TutorialContextUI* lessons_ = nullptr;
};

TEST_F(ContextLessons, ALowNeedOrHealthOpensItsLessonOnceAndOnlyWhenNothingElseIsShown) {
    struct Case {
        const char* name;
        std::function<void(TutorialContextUI&)> change;
        bool opens;
        // Left null for the rows that open nothing. The loop skips those rows before the call,
        // because calling an empty std::function throws.
        std::function<bool(const TutorialData&)> remembered;
    };
    // The rows share one record, so their order matters: "hunger again" stays closed only because
    // the row before it was confirmed. The health limit is exclusive, as 0.3 opens nothing and
    // 0.29 does.
    const Case cases[] = {
        {"hunger above the limit", [](TutorialContextUI& c) { c.OnChangeNeed(NeedType::Hunger, 0.3f); }, false, nullptr},
        {"hunger below it", [](TutorialContextUI& c) { c.OnChangeNeed(NeedType::Hunger, 0.2f); }, true,
         [](const TutorialData& r) { return r.NeedsTutorial[3]; }},
        {"hunger again", [](TutorialContextUI& c) { c.OnChangeNeed(NeedType::Hunger, 0.1f); }, false, nullptr},
        {"health at the limit", [](TutorialContextUI& c) { c.OnChangeHealth(0.3f); }, false, nullptr},
        {"health below it", [](TutorialContextUI& c) { c.OnChangeHealth(0.29f); }, true, [](const TutorialData& r) { return r.HealthTutorial; }},
        {"a random chest", [](TutorialContextUI& c) { c.OnOpenRandomChest(); }, true,
         [](const TutorialData& r) { return r.RandomContainerTutorial; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*lessons_);
        EXPECT_EQ(window->IsOpen(), c.opens);
        if (!c.opens) continue;
        // Another lesson waits for a later change while this one is open.
        lessons_->OnChangeNeed(NeedType::Thirst, 0.0f);
        // Thirst at zero is as low as it gets, yet it is neither shown nor marked as seen, so that
        // lesson is not lost.
        EXPECT_FALSE(Record().NeedsTutorial[2]);
        Confirm();
        EXPECT_FALSE(window->IsOpen());
        EXPECT_TRUE(c.remembered(Record()));
    }
}

TEST_F(ContextLessons, NoLessonWhileTheInventoryIsOpenOrDuringASkipAndTwoSecondsAfter) {
    InventoryView::OnOpenInventory.Raise();
    lessons_->OnChangeNeed(NeedType::Energy, 0.1f);
    EXPECT_FALSE(window->IsOpen());
    InventoryView::OnCloseInventory.Raise();
    lessons_->StopShowingLessons();
    lessons_->ContinueShowingLessonsDelayed();
    // 60 frames are one second, still inside the two-second wait. The 61 that follow bring the
    // total to 121, just past it.
    engine.RunFrames(60, 1.0f / 60);
    lessons_->OnChangeNeed(NeedType::Energy, 0.1f);
    EXPECT_FALSE(window->IsOpen());
    engine.RunFrames(61, 1.0f / 60);
    // The earlier refusals left no trace, so the same energy value can open its lesson now.
    lessons_->OnChangeNeed(NeedType::Energy, 0.1f);
    EXPECT_TRUE(window->IsOpen());
}

TEST_F(ContextLessons, TheFourNeedsAndTheHealthEndTheContextTutorial) {
    for (NeedType need : {NeedType::Temperature, NeedType::Energy, NeedType::Thirst}) {
        lessons_->OnChangeNeed(need, 0);
        Confirm();
    }
    // Three needs and the health make four of the five lessons required, so the tutorial is still
    // open until hunger is confirmed below.
    lessons_->OnChangeHealth(0);
    Confirm();
    EXPECT_FALSE(Record().IsContextTutorialPassed);
    lessons_->OnChangeNeed(NeedType::Hunger, 0);
    Confirm();
    EXPECT_TRUE(Record().IsContextTutorialPassed);
    // With nothing left to teach, the component has dropped its event subscriptions by itself.
    EXPECT_FALSE(lessons_->IsWired());
}

TEST_F(ContextLessons, TheShopLessonCountsTheBalanceBeforeTheCoinsAfterTwelveHours) {
    struct Case { int balance, coins, hours, shopOpenings; bool opens; };
    // Balance plus coins must reach 100, the clock must be past hour 12, and two shop openings are
    // already too many. So 99 + 1 at hour 13 opens, while 98 + 1 = 99 does not.
    const Case cases[] = {
        {99, 1, 13, 0, true},  {99, 1, 12, 0, false}, {98, 1, 13, 0, false},
        {99, 1, 13, 2, false}, {99, 1, 13, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << "+" << c.coins << " at " << c.hours << "h, " << c.shopOpenings << " openings");
        Record().IsShopTutorialPassed = false;
        Record().ShopOpeningCount = c.shopOpenings;
        SaveSystem::Instance()->Progress().MoneyFromContainers = c.balance;
        TimeSystem* clock = TimeSystem::Instance();
        ASSERT_NE(clock, nullptr);
        // The clock counts in minutes, hence the 60 per hour. The assertion after it makes sure
        // the row really runs at the hour it names.
        clock->SetTimeData(static_cast<float>(clock->startTime + c.hours * 60));
        ASSERT_EQ(clock->GetHoursSinceStart(), c.hours);
        engine.RunFrames(1, 1.0f / 60); // the frame's balance is taken
        // The money record adds the coins before the lesson hears them: the test is the same.
        SaveSystem::Instance()->Progress().TryToAddContainerMoney(c.coins);
        // By now the record already includes the coins. In the 98 + 1 row it holds 99, so adding
        // the coins to it again would give 100 and open the lesson wrongly.
        lessons_->OnShopTutorial(c.coins);
        EXPECT_EQ(window->IsOpen(), c.opens);
        // A lesson left open would block the rows after it.
        if (window->IsOpen()) Confirm();
    }
}

} // namespace
} // namespace fp::test
