// The craft hints in a real window: the HUD's hint slid in after the base tutorial when food runs
// low, its text laid out inside its backing and clear of every other text on screen, and the
// backpack's own hint over the craft side of the open window. The test runs itself again under
// Xvfb when no display is set, and keeps its screenshots in desktop-shots/.
#include "desktop/InProcessWindow.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/localization/Localization.h"
#include "foundation/SaveSystem.h"
#include "items/InventoryView.h"
#include "player/Need.h"
#include "player/PlayerManager.h"
#include "progression/ContextTutorialPanel.h"

namespace fp {
namespace {

// Every glyph of the hint's text inside the hint, and no other text under it.
void ExpectReadable(Engine& engine, const UiRenderer& ui, const std::string& hintPath) {
    const GameObject* hint = engine.FindByPath(hintPath);
    const Rect box = hint->GetComponent<RectTransform>()->ScreenRect();
    const auto own = test::LaidOutTexts(engine, ui, &hint->GetTransform());
    ASSERT_EQ(own.size(), 1u) << hintPath << " draws no text";
    const Rect glyphs = own.front().second;
    EXPECT_TRUE(glyphs.min.x >= box.min.x && glyphs.max.x <= box.max.x && glyphs.min.y >= box.min.y && glyphs.max.y <= box.max.y)
        << hintPath << ": its text runs out of it";
    for (const auto& [other, at] : test::LaidOutTexts(engine, ui)) {
        if (at.min == glyphs.min && at.max == glyphs.max) continue;
        EXPECT_FALSE(test::Overlap(at, box)) << other << " lies under " << hintPath;
    }
}

TEST(CraftHintWindow, TheHintSlidesInReadableAndTheBackpackPointsAtItsCraftPanel) {
    switch (test::NeedDisplay("CraftHintWindow.*")) {
    case test::Display::NoXvfb: GTEST_SKIP() << "xvfb-run is not installed (scripts/setup)";
    case test::Display::RanUnderXvfb: return;
    case test::Display::Present: break;
    }
    test::WindowedGame game("craft-hint-window");
    Engine& engine = game.engine;
    ASSERT_TRUE(game.open) << "no window";
    Services::Localization().LoadCsv(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv");
    game.OpenScene("SCENE_01");
    if (!SaveSystem::Instance()) engine.Instantiate("SaveSystem"); // the boot scene's, which this run skips
    SaveSystem::Instance()->Tutorial().IsBaseTutorialPassed = true;
    engine.GetContent().Find<Need>("Hunger")->Set(0.4f);
    game.Frames(40);
    ASSERT_TRUE(engine.FindFirst<ContextTutorialPanel>()->IsShown());
    game.Shot("craft-hint.png");
    const UiRenderer& ui = *game.window.Ui();
    ExpectReadable(engine, ui, "UI/Information UI/Craft Hint");

    PlayerManager::Instance()->TryOpenInventory();
    game.Frames(20);
    ASSERT_TRUE(engine.FindFirst<InventoryView>()->CraftHintShown());
    game.Shot("craft-panel-hint.png");
    ExpectReadable(engine, ui, "UI/Inventory Window/Craft Hint");
}

} // namespace
} // namespace fp
