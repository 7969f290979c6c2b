// What the player sees of the quest chain: the HUD quest panel's text and counter through a
// quest's life, the return texts for a quest in another scene, the completion popup's time on
// screen, and the journal's finished-quests list.
#include "QuestFixture.h"

#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "progression/CurrentQuestUI.h"
#include "progression/FinishedQuestsUI.h"
#include "progression/JournalUI.h"
#include "progression/QuestCompleteUI.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

// Drives a quest chain through its calls and reads back the text, counter, sprites and lists that
// the player would see. The fixture loads a small text table first, each test adds its quests and
// starts the chain, and the checks then go through the chain's own journal and popup objects.
// Progress is made by raising the chain's handlers for moving and building, and time is stepped by
// hand, so each check falls at a known moment. One test needs no chain and checks the popup's time
// rule alone.
class JournalFixture : public QuestFixture {
protected:
    JournalFixture() {
        Services::Localization().LoadCsvText("Key,English\n"
                                         "Quest_1_Short,Reach the shore\n"
                                         "Quest_1_Complete,The shore at last: the wind is colder.\n"
                                         "Quest_NotTargetScene,Not here\n"
                                         "Quest_ReturnToTargetScene,Go back to\n"
                                         "SCENE_02_Name,the lost room\n",
                                             "journal test");
        Services::Localization().SetLanguage("English");
        // The template is named before any test calls Start, and the journal and popup pointers
        // are read after it.
        chain->_questUITemplate = "Quest UI";
    }
    // Dereferences the chain's pointer unchecked, so call it once Start has run; the first test
    // asserts that both pointers are set.
    JournalUI& Journal() { return *chain->_journalUI; }
    QuestCompleteUI& Popup() { return *chain->_questCompleteUI; }
};

TEST_F(JournalFixture, ThePanelFollowsAQuestFromItsStartToItsCompletion) {
    AddQuest(QuestActionTypes::Walk, 2);
    AddQuest(QuestActionTypes::Build);
    Start();
    ASSERT_TRUE(chain->_journalUI && chain->_questCompleteUI);
    EXPECT_TRUE(Journal().IsQuestPanelShown());
    EXPECT_EQ(Journal().Description()->text, "Reach the shore");
    EXPECT_EQ(Journal().Counter()->text, "0/2");
    chain->OnMoving(At("Points/P0"));
    EXPECT_EQ(Journal().Counter()->text, "1/2");
    // The second of the two points completes the quest. The counter goes from 1/2 to empty instead
    // of showing 2/2, and the panel gives way to the popup in the same call.
    chain->OnMoving(At("Points/P1"));
    EXPECT_FALSE(Journal().IsQuestPanelShown());
    EXPECT_EQ(Journal().Counter()->text, "");
    EXPECT_FALSE(Popup().IsHidden());
    EXPECT_EQ(Popup().CompletionText()->text, "The shore at last: the wind is colder.");
    Seconds(1);
    EXPECT_TRUE(Journal().IsQuestPanelShown()); // the next quest of the scene
}

// The counter's place is reused here: the return phrase and the text under SCENE_02_Name are
// joined with a space, giving "Go back to the lost room".
TEST_F(JournalFixture, AQuestInAnotherSceneNamesTheSceneToReturnTo) {
    AddQuest(QuestActionTypes::Build).QuestScene = Initializer::SceneNames::SCENE_02;
    Start();
    EXPECT_TRUE(Journal().IsQuestPanelShown());
    EXPECT_EQ(Journal().Description()->text, "Not here");
    EXPECT_EQ(Journal().Counter()->text, "Go back to the lost room");
}

// The quest's icon beside its text on the HUD panel, and its icon and location logo in the
// journal, for a quest of this scene and for one that waits in another.
TEST_F(JournalFixture, ThePanelAndTheJournalShowTheQuestsIconAndLogo) {
    struct Case {
        Initializer::SceneNames scene;
        const char* icon;
        const char* logo;
    };
    const Case cases[] = {{Initializer::SceneNames::SCENE_01, "Marker_Gate", "Location_SCENE_01"},
                          {Initializer::SceneNames::SCENE_02, "Quest_Note", "Location_SCENE_02"}};
    for (const Case& c : cases) {
        Quest& quest = AddQuest(QuestActionTypes::Build);
        quest.QuestScene = c.scene, quest.QuestIcon = c.icon, quest.QuestLogo = c.logo;
    }
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        // Restarts the chain at quest n, so the second pass also shows that the first quest's
        // sprites are replaced.
        Start(n);
        // The icon is read after a full RetryTime has gone by, not straight after the start.
        Seconds(CurrentQuestUI::RetryTime);
        ASSERT_NE(Journal().QuestIcon(), nullptr);
        EXPECT_EQ(Journal().QuestIcon()->sprite, cases[n].icon);
        const Transform& journal = Journal().GetTransform();
        EXPECT_EQ(journal.Find("Window/Panel/Current Tab/Icon")->GetGameObject().GetComponent<Image>()->sprite, cases[n].icon);
        EXPECT_EQ(journal.Find("Window/Panel/Current Tab/Logo")->GetGameObject().GetComponent<Image>()->sprite, cases[n].logo);
    }
}

TEST(QuestPopup, TheTextStaysLongerTheLongerItIs) {
    struct Case { std::string text; float seconds; };
    // The rule works out at 15 characters a second with no minimum: 36 give 2.4 s, 18 give 1.2 s,
    // an empty text 0. Letters are counted, not bytes, so the Cyrillic word takes 3 / 15 = 0.2 s;
    // its six bytes would give 0.4.
    for (const Case& c : {Case{std::string(36, 'a'), 2.4f}, Case{"", 0}, Case{std::string(18, 'b'), 1.2f},
                          Case{"\xD0\x9B\xD0\xB5\xD0\xB4", 0.2f}}) // three Cyrillic letters, six bytes
        EXPECT_NEAR(QuestCompleteUI::ShowTime(c.text), c.seconds, 1e-4f) << c.text;
}

TEST_F(JournalFixture, APauseHoldsThePopupAndTheResumeGivesItItsFullTimeAgain) {
    AddQuest(QuestActionTypes::Build);
    AddQuest(QuestActionTypes::Build);
    Start();
    chain->OnBuildComplete();
    // This must be the same text as the Quest_1_Complete row. Its 38 characters give about 2.53 s.
    const float shown = QuestCompleteUI::ShowTime("The shore at last: the wind is colder.");
    Popup().Pause();
    // Waits a second longer than the full showing time, so a clock still running under the pause
    // would have hidden the popup.
    Seconds(shown + 1);
    EXPECT_FALSE(Popup().IsHidden());
    Popup().Resume();
    // About 2.23 s after the resume the popup is still up; the next half second takes it to 2.73
    // s, past its 2.53.
    Seconds(shown - 0.3f);
    EXPECT_FALSE(Popup().IsHidden());
    Seconds(0.5f);
    EXPECT_TRUE(Popup().IsHidden());
}

TEST_F(JournalFixture, NinePassedQuestsFitTheListToItsEntriesAndEightDoNot) {
    for (int i = 0; i < 11; ++i) AddQuest(QuestActionTypes::Build);
    // Starting at index 8 counts quests 0 to 7 as passed, which gives the eight entries.
    // Completing quest 8 makes nine, and two more quests remain so the chain does not run out.
    Start(8);
    FinishedQuestsUI* finished = Journal().GetComponentInChildren<FinishedQuestsUI>(true);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->EntryCount(), 8);
    EXPECT_FALSE(finished->IsFitted());
    chain->OnBuildComplete();
    Seconds(1);
    EXPECT_EQ(finished->EntryCount(), 9);
    EXPECT_TRUE(finished->IsFitted());

    // A detail opened and closed at once cannot open again before its close has ended.
    finished->OnDetailedInfoClicked(0);
    EXPECT_TRUE(finished->IsShowingDetail());
    finished->OnDetailedInfoCloseClick();
    // This click lands while the first detail is closing and is dropped, not kept for later: after
    // 0.35 s nothing is shown, and the same click then works.
    finished->OnDetailedInfoClicked(1);
    Seconds(0.35f);
    EXPECT_FALSE(finished->IsShowingDetail());
    finished->OnDetailedInfoClicked(1);
    EXPECT_TRUE(finished->IsShowingDetail());
}

} // namespace
} // namespace fp::test
