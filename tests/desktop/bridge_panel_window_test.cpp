// The bridge's panel in a real window: standing at the bridge with its quest running, the panel
// of what it still needs floats over the bridge itself, inside the picture. Keeps the picture in
// desktop-shots/bridge-panel.png.
#include "desktop/InProcessWindow.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerManager.h"
#include "world/BuildableObject.h"
#include "world/BuildableView.h"

namespace fp {
namespace {

TEST(BridgePanelWindow, ThePanelFloatsOverTheBridgeInThePicture) {
    switch (test::NeedDisplay("BridgePanelWindow.*", "1280x1024x24")) {
    case test::Display::NoXvfb: GTEST_SKIP() << "xvfb-run is not installed (scripts/setup)";
    case test::Display::RanUnderXvfb: return;
    case test::Display::Present: break;
    }
    test::WindowedGame game("bridge-panel", test::SizedConfig(1280, 720));
    ASSERT_TRUE(game.open) << "no window";
    game.OpenScene("SCENE_05");
    GameObject* at = game.engine.FindByPath("Story/Bridge");
    ASSERT_NE(at, nullptr);
    auto* bridge = at->GetComponent<BuildableObject>();
    auto* panel = at->GetTransform().Find("Panel")->GetGameObject().GetComponent<BuildableView>();
    ASSERT_TRUE(bridge && panel && panel->_follow && panel->_anchor);
    bridge->OnNewQuest(nullptr, bridge->TargetQuestNumber); // its quest is current
    // This window has no save system to load the bridge's record, which is what hands the panel
    // its pictures in the game: hand them over the same way.
    panel->Init(bridge->_requiriments);
    const Vector3 p = at->GetTransform().Position();
    PlayerManager::Instance()->LoadPose({p.x, 0.62f, p.z - 3.0f}, {0, 0, 0}, {0, 0, 0});
    game.Frames(30);
    ASSERT_TRUE(panel->IsShowed());
    const test::Picture shot = game.Shot("bridge-panel.png");
    const Rect r = panel->_follow->ScreenRect();
    EXPECT_GT(r.min.x, 0.0f);
    EXPECT_LT(r.max.x, static_cast<float>(shot.w));
    EXPECT_GT(r.min.y, 0.0f);
    EXPECT_LT(r.max.y, static_cast<float>(shot.h));
    const auto seen = Camera::Active()->WorldToScreenPoint(panel->_anchor->Position());
    ASSERT_TRUE(seen.has_value());
    EXPECT_NEAR(r.Center().x, seen->x, 3.0f);
    EXPECT_NEAR(r.Center().y, seen->y, 3.0f);
}

} // namespace
} // namespace fp
