// The game's modal windows in a real window, as a player sees them: each one laid out with no two
// of its texts overlapping. The pictures stay in desktop-shots/ beside the test programs so a
// person can look at them; without a display the test runs itself again under Xvfb.
#include "desktop/InProcessWindow.h"
#include "engine/localization/Localization.h"
#include "engine/core/Content.h"
#include "items/InventoryView.h"
#include "items/ItemKinds.h"
#include "items/Slot.h"
#include "player/HealthController.h"
#include "player/PlayerManager.h"
#include "progression/InventoryNoteView.h"
#include "progression/NoteWindow.h"
#include "screens/GameOverUI.h"

#include <filesystem>
#include <string>

namespace fp {
namespace {

// The root is looked up by its full path, and a missing one ends just this helper, because ASSERT
// returns from the function it stands in and the calling test goes on. Texts are compared in pairs
// with j starting at i + 1, so no text meets itself and no pair is reported twice.
void ExpectNoOverlap(Engine& engine, const UiRenderer& ui, const std::string& rootPath) {
    GameObject* root = engine.FindByPath(rootPath);
    ASSERT_NE(root, nullptr) << rootPath;
    const auto boxes = test::LaidOutTexts(engine, ui, &root->GetTransform());
    // With no boxes, or one, the loops below would compare nothing and pass, so an empty or
    // unopened window has to fail here.
    EXPECT_GE(boxes.size(), 3u) << rootPath << " shows almost no text";
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(test::Overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " and " << boxes[j].first << " overlap";
}

TEST(ScreensWindow, TheGameOverWindowLaysOutItsTextsApart) {
    // RanUnderXvfb returns at once because the checks belong to the run under Xvfb; going on here
    // would open a window where there is no display.
    switch (test::NeedDisplay("ScreensWindow.TheGameOverWindowLaysOutItsTextsApart")) {
    case test::Display::NoXvfb: GTEST_SKIP() << "xvfb-run is not installed (scripts/setup)";
    case test::Display::RanUnderXvfb: return;
    case test::Display::Present: break;
    }
    test::WindowedGame game("screens-window");
    ASSERT_TRUE(game.open) << "no window";
    Services::Localization().LoadCsv(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv");
    game.engine.LoadSceneNow("SCENE_01");
    game.Frames(40);
    ASSERT_NE(PlayerManager::Instance(), nullptr);
    // The window is reached through the death event, as in play, so the test also covers the link
    // between dying and the window opening.
    HealthController::OnDie.Raise();
    game.Frames(40); // every element has slid home
    ASSERT_TRUE(PlayerManager::Instance()->GameOverUI()->IsActive());
    game.Shot("game-over.png");
    ExpectNoOverlap(game.engine, *game.window.Ui(), "UI/Game Over UI");
}

TEST(ScreensWindow, TheNoteWindowAndTheQuestNoteReaderLayOutTheirTextsApart) {
    switch (test::NeedDisplay("ScreensWindow.TheNoteWindowAndTheQuestNoteReaderLayOutTheirTextsApart")) {
    case test::Display::NoXvfb: GTEST_SKIP() << "xvfb-run is not installed (scripts/setup)";
    case test::Display::RanUnderXvfb: return;
    case test::Display::Present: break;
    }
    test::WindowedGame game("notes-window");
    ASSERT_TRUE(game.open) << "no window";
    Services::Localization().LoadCsv(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv");
    game.engine.LoadSceneNow("SCENE_01");
    game.Frames(40);
    NoteWindow* window = game.engine.FindFirst<NoteWindow>(true);
    ASSERT_NE(window, nullptr);
    // Both optional buttons are switched on, so their captions take part in the overlap check too.
    Note::NoteData data;
    data.IsShowFeedbackButton = data.IsShowChatButton = true;
    window->Init(data);
    game.Frames(20);
    game.Shot("note.png");
    ExpectNoOverlap(game.engine, *game.window.Ui(), "Note UI");
    // The note is put away through its own OK handler and given 20 frames before the inventory
    // opens, so the two windows are looked at one after the other.
    window->OnOKButtonClicked();
    game.Frames(20);

    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_TRUE(hub && hub->InventoryWindow());
    hub->InventoryWindow()->OpenInventoryButtonPressed();
    InventoryNoteView* reader = game.engine.FindFirst<InventoryNoteView>(true);
    ASSERT_NE(reader, nullptr);
    // The reader takes a slot rather than an item, so a temporary one is built around the quest
    // note and the player need not have picked it up.
    reader->TryToShowNote(Slot(game.engine.GetContent().Find<QuestItem>("FathersNote"), 1));
    game.Frames(20);
    game.Shot("quest-note.png");
    ExpectNoOverlap(game.engine, *game.window.Ui(), "UI/Inventory Window/Note Reader");
}

} // namespace
} // namespace fp
