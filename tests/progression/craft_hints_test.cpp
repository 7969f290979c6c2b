// The hints after the base tutorial in a booted first scene: the first low food, drink or energy
// slides in the hint to craft a bonfire or a shelter, opening the craft panel hands over to the
// backpack's own hint, the first building placement shows the last hint and its end, built or
// cancelled, ends them all; and the location chunks that note a first visit.
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryCharacter.h"
#include "items/InventoryView.h"
#include "player/Need.h"
#include "player/PlayerManager.h"
#include "progression/ContextTutorialPanel.h"
#include "progression/TutorialLocalizationIDs.h"
#include "support/InProcessGame.h"
#include "world/BuildingHandler.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

using Key = TutorialLocalizationIDs;

// Plays the crafting hints in the real first scene, booted as if the base tutorial were already
// done. Tests lower a need, open the backpack or start a building placement, then read the hint's
// state, its text and its place on screen, and the flags in the tutorial record that decide
// whether a hint may come again. The record lives in the save system and carries from step to step
// within a test, so the order of steps matters. The last test uses the same scene for the location
// chunks and their first-visit keys in the preferences.
struct CraftHints : InProcessGame {
    CraftHints() : InProcessGame("fp-craft-hints") {}
    void SetUp() override { BootPastTheTutorial("SCENE_01"); }

    ContextTutorialPanel& Hint() const { return *engine->FindFirst<ContextTutorialPanel>(); }
    // A hint without a text element reads as empty, so a comparison fails instead of crashing the
    // test.
    std::string HintText() const { return Hint().HintText() ? Hint().HintText()->text : ""; }
    Vector2 HintPosition() const { return engine->FindByPath("UI/Information UI/Craft Hint")->GetComponent<RectTransform>()->anchoredPosition; }
    static TutorialData& Record() { return SaveSystem::Instance()->Tutorial(); }
    void SetNeed(const char* name, float value) {
        // Sets the need in the game's content and then runs a few frames, so whatever follows that
        // need has reacted before the test looks.
        engine->GetContent().Find<Need>(name)->Set(value);
        Seconds(0.1f);
    }
    static BuildingHandler& Builder() { return *PlayerManager::Instance()->BuildHandler(); }
};

TEST_F(CraftHints, TheFirstLowFoodDrinkOrEnergySlidesInItsCraftHint) {
    // The resting place of the hint. Hidden means more than 500 units above it, so the checks do
    // not depend on the exact parking position.
    const Vector2 shown{0, -390};
    EXPECT_GT(HintPosition().y, shown.y + 500) << "out of sight until needed";
    const std::string bonfire = Localized(Key::ContextTutorial_NeedToCraftBonfire) + "\n" + Localized(Key::ContextTutorial_OpenInventoryToCraftBonfire);
    const std::string shelter = Localized(Key::ContextTutorial_NeedToCraftShelter) + "\n" + Localized(Key::ContextTutorial_OpenInventoryToCraftShelter);
    // If both texts were the same, for instance through a missing translation, the cases below
    // could not tell one hint from the other.
    ASSERT_NE(bonfire, shelter);
    const struct {
        const char* need;
        std::string text;
    } cases[] = {{"Hunger", bonfire}, {"Thirst", bonfire}, {"Energy", shelter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.need);
        // The limit includes its own value: 0.51 shows nothing, 0.5 shows the hint.
        SetNeed(c.need, 0.51f);
        EXPECT_FALSE(Hint().IsShown());
        SetNeed(c.need, 0.5f);
        EXPECT_TRUE(Hint().IsShown());
        EXPECT_EQ(HintText(), c.text);
        // The hint counts as shown as soon as the need drops, but it reaches its place only after
        // the slide, hence the extra tenth of a second.
        Seconds(ContextTutorialPanel::AnimationTime + 0.1f);
        EXPECT_EQ(HintPosition(), shown);
        // Every later change while the need stays low would show it again.
        SetNeed(c.need, 1.0f);
        Hint().HideTutorialPanel();
        Seconds(ContextTutorialPanel::AnimationTime + 0.1f);
        EXPECT_GT(HintPosition().y, shown.y + 500);
    }
    // Nothing while the clock skips ahead.
    TimeSystem::OnStartSkipping.Raise();
    // 0.2 is far below the limit, so only the running skip keeps the hint away.
    SetNeed("Hunger", 0.2f);
    EXPECT_FALSE(Hint().IsShown());
    // Ends the skip that was raised by hand, so that anything which heard it start also hears it
    // finish.
    TimeSystem::OnFinishSkipping.Raise();
}

TEST_F(CraftHints, OpeningTheCraftPanelWhileTheHintShowsHandsOverToTheBackpacksHintOnce) {
    SetNeed("Thirst", 0.4f);
    ASSERT_TRUE(Hint().IsShown());
    InventoryView& backpack = *engine->FindFirst<InventoryView>();
    PlayerManager::Instance()->TryOpenInventory();
    Seconds(0.5f);
    ASSERT_TRUE(backpack.IsOpen());
    EXPECT_FALSE(Hint().IsShown());
    EXPECT_TRUE(Record().IsFirstStageCraftTutorialShowed);
    EXPECT_TRUE(Record().InfoAboutCraftPanelShowed);
    EXPECT_TRUE(backpack.CraftHintShown());
    EXPECT_EQ(engine->FindByPath("UI/Inventory Window/Craft Hint/Text", true)->GetComponent<Text>()->text, Localized(Key::ContextTutorial_AboutCraftPanel));
    EXPECT_FALSE(engine->FindFirst<InventoryCharacter>(true)->IsActive()) << "the character waits until the window closed once";
    backpack.OnCraftHintClick(); // a tap puts it away
    EXPECT_FALSE(backpack.CraftHintShown());

    backpack.CloseInventoryButtonPressed();
    Seconds(0.5f);
    // The second opening proves that the backpack's hint is tied to the record and not to each
    // opening of the window.
    PlayerManager::Instance()->TryOpenInventory();
    Seconds(0.5f);
    EXPECT_FALSE(backpack.CraftHintShown());
    backpack.CloseInventoryButtonPressed();
    // A value this low would have shown the hint before the craft panel was opened.
    SetNeed("Hunger", 0.1f);
    EXPECT_FALSE(Hint().IsShown()) << "the first stage is over";
}

TEST_F(CraftHints, TheFirstPlacementShowsTheBuildHintAndItsEndEndsTheHintsForGood) {
    Builder().EnableBuildingMode(BuildingTypes::Bonfire);
    EXPECT_TRUE(Hint().IsShown());
    EXPECT_EQ(HintText(), Localized(Key::ContextTutorial_FindPlaceAndBuild));
    // Cancelling counts as the end of the placement just as building does, and it switches the
    // hints off in the record.
    Builder().OnCancel();
    EXPECT_FALSE(Hint().IsShown());
    EXPECT_FALSE(Record().IsCraftTutorialEnabled);
    EXPECT_TRUE(Record().InfoAboutLookAtGroundCraftShowed);
    // Neither a low need nor a second placement may bring a hint back once the record has them
    // disabled.
    SetNeed("Energy", 0.1f);
    Builder().EnableBuildingMode(BuildingTypes::Shelter);
    EXPECT_FALSE(Hint().IsShown());
    Builder().OnCancel();
}

TEST_F(CraftHints, CancellingAPlacementBeforeAnyHintShowedDisablesTheHints) {
    Record().InfoAboutLookAtGroundCraftShowed = true; // the build hint went with an earlier save
    Builder().EnableBuildingMode(BuildingTypes::Bonfire);
    EXPECT_FALSE(Hint().IsShown());
    // No hint was on screen this time, so the cancel itself has to turn the hints off, without
    // relying on a hint being closed.
    Builder().OnCancel();
    EXPECT_FALSE(Record().IsCraftTutorialEnabled);
    SetNeed("Hunger", 0.1f);
    EXPECT_FALSE(Hint().IsShown());
}

// A chunk counts a first visit only on a device that finished the base tutorial, outside it.
TEST_F(CraftHints, ALocationChunkNotesTheFirstVisitAfterTheTutorialWasFinishedOnThisDevice) {
    const char* chunk = "FTUE_SCENE_01_Shore";
    // The position is read from the scene, so the test still walks into the chunk if the level is
    // rearranged.
    const Vector3 at = engine->FindByPath("Location Chunks/" + std::string(chunk))->GetTransform().Position();
    const struct {
        const char* name;
        bool tutorialFinishedHere, tutorialRuns, writes;
    } cases[] = {
        {"the tutorial never finished here", false, false, false},
        {"during a tutorial", true, true, false},
        {"after it", true, false, true},
    };
    Preferences& prefs = Services::Prefs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts without the key, so HasKey reports what this row wrote and nothing left
        // from an earlier one.
        prefs.DeleteKey(chunk);
        if (c.tutorialFinishedHere) prefs.SetInt(Initializer::AnalyticFTUETutorial, 1);
        else prefs.DeleteKey(Initializer::AnalyticFTUETutorial);
        GameController::Instance()->IsTutorial = c.tutorialRuns;
        // The player is first put outside and given time there. The previous row left them inside
        // the chunk, where another move to the same place would not count as entering.
        PlayerManager::Instance()->LoadPose({-30, 0.62f, -30}, {0, 0, 0}, {0, 0, 0});
        Seconds(0.2f);
        PlayerManager::Instance()->LoadPose({at.x, 0.62f, at.z}, {0, 0, 0}, {0, 0, 0});
        Seconds(0.2f);
        EXPECT_EQ(prefs.HasKey(chunk), c.writes);
        GameController::Instance()->IsTutorial = false;
    }
    // Written by the last row, the only one that was expected to write.
    EXPECT_EQ(prefs.GetInt(chunk), 1);
}

} // namespace
} // namespace fp::test
