// The inventory window in real windows of two shapes (16:9 and 4:3): its parts stay apart, clear
// of the hotbar, and inside the screen, and the compass strip is away while it is open. Pictures
// of the open window go to desktop-shots/ beside the test programs.
#include "desktop/InProcessWindow.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "player/PlayerManager.h"

#include <string>
#include <vector>

namespace fp {
namespace {

const std::string Panels = "Inventory Window/Panels/";
// What a player sees as separate parts of the open window, with what stays on screen around it.
const std::vector<std::string> WindowParts = {
    Panels + "Filter", Panels + "Slots", Panels + "Clothes", Panels + "Character", Panels + "Trash", Panels + "Money",
    Panels + "Plus Money Button", Panels + "Shop Button", Panels + "Temperature", Panels + "Weight", Panels + "Craft",
    Panels + "Container", "Inventory Window/Close Button", "Information UI/Compass", "Hotbar UI/Hotbar"};

void OpenTheWindow(int width, int height) {
    const std::string tag = test::SizeTag(width, height);
    test::WindowedGame game("inventory-layout-" + tag, test::SizedConfig(width, height));
    ASSERT_TRUE(game.open) << "no window";
    Engine& engine = game.engine;
    game.OpenScene("SCENE_01");
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_TRUE(hub && hub->Inventory() && hub->Inventory()->View());
    hub->Inventory()->View()->OpenInventoryButtonPressed();
    game.Frames(30); // past the pop-in of every part
    ASSERT_TRUE(hub->Inventory()->View()->IsOpen());
    game.Shot("inventory-" + tag + ".png");

    GameObject* compass = engine.FindByPath("UI/Information UI/Compass", true);
    ASSERT_NE(compass, nullptr);
    EXPECT_FALSE(compass->ActiveInHierarchy()) << "the compass strip steps aside while the window is open";
    const std::vector<test::WidgetBox> parts = test::VisibleWidgets(engine, WindowParts, width, height);
    EXPECT_GE(parts.size(), 13u) << "the window's parts were not found";
    test::ExpectNoOverlap(parts, tag + " with the window open");
    for (const test::WidgetBox& part : parts) {
        EXPECT_GE(part.rect.min.x, 0.0f) << tag << ": " << part.name << " leaves the screen";
        EXPECT_GE(part.rect.min.y, 0.0f) << tag << ": " << part.name << " leaves the screen";
        EXPECT_LE(part.rect.max.x, static_cast<float>(width)) << tag << ": " << part.name << " leaves the screen";
        EXPECT_LE(part.rect.max.y, static_cast<float>(height)) << tag << ": " << part.name << " leaves the screen";
    }
}

TEST(InventoryLayoutWindow, TheOpenWindowsPartsStayApartAndOnScreenAtTwoWindowShapes) {
    switch (test::NeedDisplay("InventoryLayoutWindow.*", "1280x1024x24")) {
    case test::Display::NoXvfb: GTEST_SKIP() << "xvfb-run is not installed (scripts/setup)";
    case test::Display::RanUnderXvfb: return;
    case test::Display::Present: break;
    }
    OpenTheWindow(1280, 720);
    OpenTheWindow(1024, 768);
}

} // namespace
} // namespace fp
