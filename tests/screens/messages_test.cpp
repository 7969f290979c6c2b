// The messages HUD on the real player: the thought bubble, the popup queue, the save notice,
// the noon thought, the need thoughts and the HUD parts that step aside for other screens.
#include "screens/MessagesFixture.h"

#include "economy/ShopUI.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "foundation/LocalizationIDs.h"
#include "foundation/PlayerProgressData.h"
#include "foundation/SaveSystem.h"
#include "player/HealthController.h"
#include "player/NeedController.h"
#include "progression/LevelUpWindow.h"
#include "progression/TaskPanel.h"
#include "screens/DamageMaskUI.h"
#include "screens/FrozenMaskUI.h"
#include "screens/HealthView.h"
#include "screens/CharacterThought.h"
#include "screens/ExchangeResourceManager.h"
#include "screens/ExchangeResourceMessage.h"
#include "screens/GameUI.h"
#include "screens/PauseUI.h"
#include "screens/NeedThought.h"
#include "screens/NewDayInformer.h"
#include "world/MiniGame.h"

#include <optional>

namespace fp {
namespace {

using test::MessagesFixture;

// Timed against the bubble's own numbers: the text's show time plus the fade is the span in which
// it refuses a new thought. The first wait ends 0.1 s before that span does, the second 0.1 s
// after it.
TEST_F(MessagesFixture, TheBubbleDropsAThoughtWhileOneIsUpAndTakesTheNextOnceItHasFaded) {
    ASSERT_TRUE(messages && messages->Thought());
    CharacterThought& bubble = *messages->Thought();
    // Waits out the hub's thought gate with 0.1 s to spare, so that the refusal below can only
    // come from the busy bubble.
    Seconds(PlayerManager::ThoughtGateSeconds + 0.1f);

    EXPECT_TRUE(hub->Thought("Cold hands."));
    // The result tells whether the bubble took the thought. A refused one is gone: the caller has
    // to say it again later.
    EXPECT_FALSE(hub->Thought("Dropped, not queued."));
    EXPECT_EQ(bubble.Shown(), "Cold hands.");
    Seconds(bubble.ShowTimeOf("Cold hands.") + bubble.FadeTime() - 0.1f);
    EXPECT_FALSE(bubble.IsReady());
    Seconds(0.2f);
    EXPECT_TRUE(bubble.IsReady());
    EXPECT_TRUE(hub->Thought("Next."));
    EXPECT_EQ(bubble.Shown(), "Next.");

    // Shown for its length in characters, not bytes; an empty text for the default time.
    EXPECT_FLOAT_EQ(bubble.ShowTimeOf("まだ生きて"), bubble.ShowTimeOf("abcde"));
    // The time is proportional to the length, with no fixed part: ten characters take twice as
    // long as five. The Japanese text above has five characters in 15 UTF-8 bytes, so counting
    // bytes would have given it three times the time of "abcde".
    EXPECT_FLOAT_EQ(bubble.ShowTimeOf("abcdefghij"), 2 * bubble.ShowTimeOf("abcde"));
    EXPECT_FLOAT_EQ(bubble.ShowTimeOf(""), bubble.ShowTime());
}

// The popups on screen under the queue, in the order they were shown.
std::vector<const ExchangeResourceMessage*> Popups(const ExchangeResourceManager& queue) {
    std::vector<const ExchangeResourceMessage*> popups;
    // Goes through the direct children in sibling order. An inactive child is left out, so a popup
    // that is back in the pool does not count as being on screen.
    for (Transform* child : queue.GetTransform().Children())
        if (auto* popup = child->GetGameObject().GetComponent<ExchangeResourceMessage>(); popup && child->GetGameObject().ActiveSelf())
            popups.push_back(popup);
    return popups;
}

// Needs a popup with a Text at Panel/Count. The reference points into the popup, so use it only
// while that popup lives.
const Text& CountOf(const ExchangeResourceMessage& popup) {
    return *popup.GetTransform().Find("Panel/Count")->GetGameObject().GetComponent<Text>();
}

TEST_F(MessagesFixture, PopupsTakenInOneFrameShowOneAfterAnotherAndWaitOutAPause) {
    ASSERT_TRUE(messages && messages->Popups());
    ExchangeResourceManager& queue = *messages->Popups();
    // No frame runs between the ten requests, so they all have to wait in the queue together. The
    // amounts run from 1 to 10.
    for (int i = 0; i < 10; ++i) hub->ResourceThought("Wood", i + 1);
    std::vector<float> shownAt;
    // The limit of 300 frames ends the loop if the queue stalls; the size check below then fails
    // instead of the test hanging.
    for (int frame = 0; frame < 300 && queue.ShownCount() < 10; ++frame) {
        const int before = queue.ShownCount();
        engine.RunFrames(1, Step);
        // One time is noted per frame, however many popups that frame showed. Two popups in the
        // same frame would leave fewer than ten times and fail the check below.
        if (queue.ShownCount() > before) shownAt.push_back(Time::time());
    }
    ASSERT_EQ(shownAt.size(), 10u);
    // A popup can only appear on a frame, so the gap is the delay rounded to whole steps. One and
    // a half steps of tolerance allow for that.
    for (size_t i = 1; i < shownAt.size(); ++i)
        EXPECT_NEAR(shownAt[i] - shownAt[i - 1], ExchangeResourceManager::DelayBetweenMessages, Step * 1.5f) << i;
    // Counted from the last popup shown, so the nine before it have had their time as well.
    Seconds(ExchangeResourceMessage::ReturnToPoolDelay + 0.1f);
    EXPECT_TRUE(Popups(queue).empty()); // every popup went back to the pool

    // Paused with the game, popups wait and none is lost.
    queue.Pause();
    hub->ResourceThought("Stone", -3);
    hub->MoneyThought(3);
    Seconds(1);
    // ShownCount is a running total: it still stands at 10 though those popups are off the screen,
    // and the two new requests are counted by Waiting until they are shown.
    EXPECT_EQ(queue.ShownCount(), 10);
    EXPECT_EQ(queue.Waiting(), 2u);
    queue.Resume();
    // Two popups come out within one delay plus 0.05 s, so the first must appear almost at once
    // after the resume and the second one delay later.
    Seconds(ExchangeResourceManager::DelayBetweenMessages + 0.05f);
    EXPECT_EQ(queue.ShownCount(), 12);
    const auto shown = Popups(queue);
    ASSERT_EQ(shown.size(), 2u);
    // A loss brings its own minus sign; a gain is given a plus.
    EXPECT_EQ(CountOf(*shown[0]).text, "-3");
    EXPECT_EQ(CountOf(*shown[1]).text, "+3");
    EXPECT_EQ(shown[0]->GetTransform().Find("Panel/Icon")->GetGameObject().GetComponent<Image>()->sprite, "Stone");
    // Only the stronger channel is compared, so the shades may be retuned as long as losses stay
    // redder and gains greener.
    EXPECT_GT(CountOf(*shown[0]).color.r, CountOf(*shown[0]).color.g); // the loss colour
    EXPECT_GT(CountOf(*shown[1]).color.g, CountOf(*shown[1]).color.r); // the gain colour
}

TEST_F(MessagesFixture, CoinsCreditedAnywherePopUpWithTheMoneyIcon) {
    PlayerProgressData money;
    // This record is a local object that the scene knows nothing of, so the popup cannot depend on
    // one particular instance. No frame runs before the checks: they read the last request, not a
    // popup on screen.
    money.TryToAddTaskMoney(25);
    EXPECT_EQ(messages->LastResourceIcon(), "Money");
    EXPECT_EQ(messages->LastResourceCount(), 25);
}

TEST_F(MessagesFixture, OneSaveNoticeRunsAtATimeAndANewOneMayStartOnceItFaded) {
    SaveSystem::OnSave.Raise();
    Seconds(0.5f);
    const Image* background = engine.FindByPath("UI/Information UI/Save Notice", true)->GetComponent<Image>();
    EXPECT_GT(background->color.a, 0.5f);
    Seconds(0.5f);
    SaveSystem::OnSave.Raise(); // 1 s after the first: not announced again
    EXPECT_EQ(messages->SaveNoticeCount(), 1);
    // Now 1.8 s after the first save. The notice has gone, so the save raised at 1 s did not
    // prolong it either.
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(background->color.a, 0.0f);
    Seconds(0.2f);
    SaveSystem::OnSave.Raise(); // 2 s after the first
    EXPECT_EQ(messages->SaveNoticeCount(), 2);
}

TEST_F(MessagesFixture, TheNoonThoughtCountsTheDaysAndWaitsOutATimeSkip) {
    ASSERT_NE(clock, nullptr);
    std::vector<int> days;
    // The handler writes to the local list by reference, which is why it is detached at the end of
    // the test.
    auto token = NewDayInformer::OnDaysGone.Attach([&](int day) { days.push_back(day); });
    const int before = messages->ThoughtCount();
    clock->SetTimeData(12 * 60.0f); // day 0: never
    // Times are minutes from the start of day 0, at 1440 a day: 1440 + 660 is 11:00 on day 1, and
    // the 1440 + 720 below is its noon.
    clock->SetTimeData(1440 + 11 * 60.0f);
    EXPECT_EQ(messages->ThoughtCount(), before);
    clock->SetTimeData(1440 + 12 * 60.0f);
    EXPECT_EQ(messages->LastThought(), Localize(LocalizationIDs::Thought_ILiveHere) + " 1");

    // Noon slept through on day 2: said at the first whole hour after waking.
    clock->SetTimeData(2 * 1440 + 10 * 60.0f + 30); // the skip ends at 18:30
    // 480 minutes from 10:30 jump over 12:00, so the noon of day 2 falls inside the skip.
    clock->SkipTime(8 * 60);
    Seconds(TimeSystem::SkippingProccessTime + 0.5f);
    ASSERT_FALSE(clock->IsSkipMode());
    // The thought is held back, not lost: day 2 is missing from the list while the informer
    // reports the delay.
    EXPECT_TRUE(messages->DayInformer()->IsDelayed());
    EXPECT_EQ(days, std::vector<int>{1});
    // The hour is 18 here. The loop runs sixty frames at a time until the clock shows another
    // hour, and the delayed thought must have been said by then.
    const int hour = clock->ActiveHour();
    while (clock->ActiveHour() == hour) engine.RunFrames(60, Step);
    EXPECT_EQ(days, (std::vector<int>{1, 2}));
    EXPECT_EQ(messages->LastThought(), Localize(LocalizationIDs::Thought_ILiveHere) + " 2");
    NewDayInformer::OnDaysGone.Detach(token);
}

TEST_F(MessagesFixture, NeedThoughtsFollowTheirLevelsAndSpacing) {
    NeedThought* needs = messages->GetComponent<NeedThought>();
    ASSERT_NE(needs, nullptr);
    std::vector<NeedType> low;
    auto token = NeedThought::OnLowValue.Attach([&](NeedType n) { low.push_back(n); });
    using L = LocalizationIDs;
    // One step of the sequence: seconds to wait, then the need and its new value as a fraction of
    // full. An empty last field means that no thought may follow.
    struct Change {
        float wait;
        NeedType need;
        float value;
        std::optional<L> said;
    };
    // The order of the rows matters, since levels already said and the time of the last thought
    // carry over. Energy shows it: 0.4 speaks the half, 0.2 comes 3 s later and is refused, and
    // 0.19 comes 11 s after the half and speaks the quarter, so a refused level stays open for the
    // next change.
    const Change changes[] = {
        {11, NeedType::Hunger, 0.6f, {}},
        {0, NeedType::Hunger, 0.2f, L::Thought_ImHungry25},   // 60 % to 20 % at once: only the quarter
        {11, NeedType::Hunger, 0.6f, {}},                     // above a half: the half may come again
        {0, NeedType::Hunger, 0.45f, L::Thought_ImHungry50},
        {11, NeedType::Hunger, 0.2f, {}},                     // the quarter is said once
        {0, NeedType::Hunger, 0.01f, L::Thought_ImHungry5},
        {11, NeedType::Energy, 0.4f, L::Thought_ImTired50},
        {3, NeedType::Energy, 0.2f, {}},                      // too soon after the last thought
        {8, NeedType::Energy, 0.19f, L::Thought_ImTired25},   // the first change after 10 s
        {11, NeedType::Thirst, 0.5f, {}},                     // exactly a half changes nothing
        {0, NeedType::Temperature, 0.04f, L::Thought_ImFrozen5},
    };
    for (const Change& c : changes) {
        Seconds(c.wait);
        // Compares with the count just before the change, so a row is judged by its own effect and
        // not by what earlier rows said.
        const int before = messages->ThoughtCount();
        needs->OnChangeNeed(c.need, c.value);
        if (c.said) {
            EXPECT_EQ(messages->ThoughtCount(), before + 1) << EnumName(c.need) << " " << c.value;
            EXPECT_EQ(messages->LastThought(), Localize(*c.said));
        } else {
            EXPECT_EQ(messages->ThoughtCount(), before) << EnumName(c.need) << " " << c.value;
        }
    }
    // Hunger spoke three thoughts but is listed once, and Temperature's 5 % thought added nothing.
    // The event therefore belongs to a single level, not to every thought.
    EXPECT_EQ(low, (std::vector<NeedType>{NeedType::Hunger, NeedType::Energy}));
    NeedThought::OnLowValue.Detach(token);
}

TEST_F(MessagesFixture, ANeedThoughtTheBusyBubbleDroppedIsSaidOnceTheBubbleIsFree) {
    NeedThought* needs = messages->GetComponent<NeedThought>();
    Seconds(11);
    hub->Thought("Something else first.");
    needs->OnChangeNeed(NeedType::Thirst, 0.4f);
    // A level is marked as shown only when the bubble took its thought. Marking it on the attempt
    // would lose the thought for good.
    EXPECT_FALSE(needs->WasShown(NeedType::Thirst, NeedThought::LimitType::Start));
    Seconds(messages->Thought()->ShowTimeOf("Something else first.") + messages->Thought()->FadeTime() + 0.1f);
    // A fresh change brings the thought back; 0.39 is still under the half, so the same level is
    // due.
    needs->OnChangeNeed(NeedType::Thirst, 0.39f);
    EXPECT_EQ(messages->LastThought(), Localize(LocalizationIDs::Thought_ImDehydrated50));
    EXPECT_TRUE(needs->WasShown(NeedType::Thirst, NeedThought::LimitType::Start));
}

TEST_F(MessagesFixture, TheNeedsOfTheSceneReachTheNeedThoughts) {
    Seconds(11);
    int said = messages->ThoughtCount();
    // Raises the event on the controllers themselves, so the wiring is tested too. With no
    // controller or no wiring the count would stay the same; with several, the level is already
    // said after the first, so it still rises by one.
    for (NeedController* controller : engine.FindAll<NeedController>()) controller->OnChangeNeed.Raise(NeedType::Hunger, 0.3f);
    EXPECT_EQ(messages->ThoughtCount(), said + 1);
}

TEST_F(MessagesFixture, TheHudStepsAsideForOtherScreensAndTheCurtainFallsOnATrip) {
    Canvas* canvas = messages->GetComponent<Canvas>();
    // Opens by event and closes by a direct call, while the loop below does the reverse. A failure
    // thus points to the one event that is not wired.
    for (Event<>* open : {&ShopUI::OnOpenShop, &GameUI::OnPauseClick, &MiniGame::OnStartMiniGame}) {
        open->Raise();
        EXPECT_FALSE(canvas->Enabled());
        // The raycaster goes off along with the canvas, so the hidden HUD takes no clicks from the
        // screen above it.
        EXPECT_FALSE(messages->GetComponent<CanvasRaycaster>()->Enabled());
        messages->OnCloseShop();
        EXPECT_TRUE(canvas->Enabled());
    }
    for (Event<>* close : {&ShopUI::OnCloseShop, &PauseUI::OnClosePauseWindow, &MiniGame::OnFinishMiniGameEvent,
                           &MiniGame::OnExitMiniGameEvent}) {
        messages->OnOpenShop();
        close->Raise();
        EXPECT_TRUE(canvas->Enabled());
    }

    GameObject* curtain = engine.FindByPath("UI/Information UI/Black Curtain", true);
    EXPECT_FALSE(curtain->ActiveSelf());
    GameController::OnTransite.Raise();
    EXPECT_TRUE(curtain->ActiveSelf());
    // The curtain starts almost clear when it is switched on and is fully opaque once the transit
    // time has passed.
    EXPECT_LT(curtain->GetComponent<Image>()->color.a, 0.1f);
    Seconds(GameController::TransiteTime + 0.05f);
    EXPECT_FLOAT_EQ(curtain->GetComponent<Image>()->color.a, 1.0f);
}

// The HUD parts under the messages layer are wired by the layer alone: the scene start reaches
// only the layer, so no part is ever wired twice, and clearing the layer quiets them all.
static_assert(!std::is_base_of_v<IEventable, HealthView> && !std::is_base_of_v<IEventable, TaskPanel> &&
              !std::is_base_of_v<IEventable, FrozenMaskUI> && !std::is_base_of_v<IEventable, DamageMaskUI> &&
              !std::is_base_of_v<IEventable, LevelUpWindow>);

TEST_F(MessagesFixture, TheLayerWiresItsHudPartsAndClearingItQuietsThem) {
    ASSERT_NE(messages, nullptr);
    GameObject* filler = engine.FindByPath("UI/Game UI/Status/Health/Bar/Gauge/Filler", true);
    ASSERT_NE(filler, nullptr);
    const Image* fill = filler->GetComponent<Image>();
    messages->ClearEvents();
    // The event is static, so raising it reaches whoever is attached. With the layer cleared the
    // gauge must stay near full.
    HealthController::OnChange.Raise(0.3f);
    Seconds(0.2f);
    EXPECT_GT(fill->FillAmount(), 0.9f) << "the health bar heard the change with the layer cleared";
    messages->SetEvents();
    // The same value as before, so the wiring is the only difference between the two halves of the
    // test.
    HealthController::OnChange.Raise(0.3f);
    Seconds(0.2f);
    EXPECT_NEAR(fill->FillAmount(), 0.3f, 1e-3f);
}

} // namespace
} // namespace fp
