// The first scene's HUD in real windows of two shapes (16:9 and 4:3): no two HUD widgets overlap,
// with a bow in hand and while aiming too, and every bar's drawn fill follows its value. Along
// the way it keeps pictures of the bars at low values, of aiming, of a shot arrow stuck in a
// tree and of the frost, in desktop-shots/ beside the test programs.
#include "desktop/InProcessWindow.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "player/Arrow.h"
#include "player/HealthController.h"
#include "player/Need.h"
#include "player/NeedController.h"
#include "player/PlayerManager.h"
#include "screens/FrozenMaskUI.h"
#include "screens/NeedView.h"
#include "screens/ShootPanelUI.h"

#include <string>
#include <vector>

namespace fp {
namespace {

// What a player sees as separate HUD widgets: buttons, bars, the compass, the hotbar, the stick.
const std::vector<std::string> HudWidgets = {
    "Game UI/Status/Health/Bar", "Game UI/Status/Needs/Temperature", "Game UI/Status/Needs/Hunger",
    "Game UI/Status/Needs/Thirst", "Game UI/Status/Needs/Energy", "Game UI/Status/Health/Refill Button",
    "Game UI/Status/Needs/Refill Button", "Game UI/Context Button", "Game UI/Cook Button", "Game UI/Inventory Button",
    "Game UI/Shop Button", "Game UI/Pause Button", "Game UI/Over Weight Icon", "Game UI/Shoot Panel/Aim Button",
    "Game UI/Shoot Panel/Aiming/Shoot Button", "Game UI/Shoot Panel/Cancel Button", "Game UI/Shoot Panel/Extra Ammo",
    "Game UI/Warning To Ad", "Information UI/Compass", "Hotbar UI/Hotbar", "Hotbar UI/Bullets Panel", "Control UI/Joystick",
    "Control UI/Run/Run Button"};

GameObject* UiObject(Engine& engine, const std::string& path) { return engine.FindByPath("UI/" + path, true); }

std::vector<test::WidgetBox> VisibleWidgets(Engine& engine, int w, int h) { return test::VisibleWidgets(engine, HudWidgets, w, h); }
using test::ExpectNoOverlap;

// The drawn fill of a bar: how far from its left edge the filler's colour reaches along its middle row.
float DrawnFill(const test::Picture& p, const Image& filler) {
    const Rect r = filler.GetRectTransform()->ScreenRect();
    const int y = p.h - static_cast<int>((r.min.y + r.max.y) * 0.5f);
    int last = -1;
    for (int x = static_cast<int>(r.min.x) + 1; x < static_cast<int>(r.max.x) - 1; ++x) {
        const uint8_t* px = &p.pixels[(static_cast<size_t>(y) * p.w + x) * 4];
        const float d = std::abs(px[0] / 255.0f - filler.color.r) + std::abs(px[1] / 255.0f - filler.color.g) +
                        std::abs(px[2] / 255.0f - filler.color.b);
        if (d < 0.25f) last = x;
    }
    return last < 0 ? 0.0f : (static_cast<float>(last) + 1 - r.min.x) / (r.max.x - r.min.x);
}

void PlayTheHud(int width, int height) {
    const std::string tag = test::SizeTag(width, height);
    test::WindowedGame game("hud-layout-" + tag, test::SizedConfig(width, height));
    ASSERT_TRUE(game.open) << "no window";
    Engine& engine = game.engine;
    game.OpenScene("SCENE_01");
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_TRUE(hub && hub->Inventory());
    test::Picture start = game.Shot("hud-" + tag + ".png");
    ASSERT_EQ(start.w, width);
    ASSERT_EQ(start.h, height);
    const std::vector<test::WidgetBox> atStart = VisibleWidgets(engine, width, height);
    EXPECT_GE(atStart.size(), 12u) << "the HUD's widgets were not found";
    ExpectNoOverlap(atStart, tag + " at the start");

    // Low values: each need bar and the health bar draw as far as their values.
    const std::vector<std::pair<std::string, float>> needs = {{"Temperature", 0.62f}, {"Hunger", 0.18f}, {"Thirst", 0.45f}, {"Energy", 0.83f}};
    for (const auto& [name, value] : needs) {
        NeedView* bar = UiObject(engine, "Game UI/Status/Needs/" + name)->GetComponent<NeedView>();
        ASSERT_TRUE(bar && bar->GetNeed()) << name;
        bar->GetNeed()->Set(value);
    }
    HealthController::OnChange.Raise(0.27f);
    game.Frames(4);
    const test::Picture low = game.Shot("hud-low-" + tag + ".png");
    for (const auto& [name, value] : needs) {
        const Image* filler = UiObject(engine, "Game UI/Status/Needs/" + name + "/Bar/Filler")->GetComponent<Image>();
        EXPECT_NEAR(filler->FillAmount(), value, 1e-4f) << name;
        EXPECT_NEAR(DrawnFill(low, *filler), value, 0.04f) << tag << " " << name;
    }
    const Image* health = UiObject(engine, "Game UI/Status/Health/Bar/Gauge/Filler")->GetComponent<Image>();
    EXPECT_NEAR(DrawnFill(low, *health), 0.27f, 0.04f) << tag << " health";

    // A bow in hand, aiming at a trunk ahead, and a shot.
    InventoryManager& inventory = *hub->Inventory();
    Item* bow = engine.GetContent().Find<Item>("Bow");
    ASSERT_TRUE(bow && inventory.Add(engine.GetContent().Find<Item>("Arrow"), 4) && inventory.Add(bow, 1, 100));
    for (const SlotPtr& cell : inventory.Items())
        if (cell->HasItem() && cell->GetItem() == bow) inventory.TakeActiveItem(cell);
    game.Frames(20);
    ExpectNoOverlap(VisibleWidgets(engine, width, height), tag + " with a bow in hand");
    ShootPanelUI* panel = engine.FindFirst<ShootPanelUI>(true);
    ASSERT_TRUE(panel && panel->IsAimButtonShown());
    const Transform& eye = engine.FindByPath("Player/Head/Camera")->GetTransform();
    GameObject* trunk = engine.CreateObject("Target Post");
    trunk->GetTransform().SetPosition(eye.Position() + eye.Forward() * 6.0f);
    trunk->AddComponent<BoxCollider>()->SetSize({0.8f, 3, 0.8f});
    GameObject* post = engine.CreateObject("Look", &trunk->GetTransform());
    post->GetTransform().SetLocalScale({0.8f, 3, 0.8f});
    post->AddComponent<MeshRenderer>()->SetColor(Color(0.45f, 0.3f, 0.18f, 1));
    panel->OnStartAim();
    game.Frames(15);
    game.Shot("aiming-" + tag + ".png");
    ExpectNoOverlap(VisibleWidgets(engine, width, height), tag + " while aiming");
    panel->OnShootButtonClick();
    game.Frames(30);
    bool stuck = false;
    for (const Arrow* arrow : engine.FindAll<Arrow>(true)) {
        stuck = stuck || arrow->StuckIn() == trunk;
        // Its tail stands out of the post's face.
        if (arrow->StuckIn() == trunk) {
            EXPECT_LT(arrow->GetTransform().Position().z, trunk->GetTransform().Position().z - 0.4f + 0.3f);
        }
    }
    EXPECT_TRUE(stuck) << "the arrow did not stick in the trunk";
    panel->OnCancelAim();
    game.Frames(10);
    // From the side, where the arrow stands out of the post.
    const Vector3 at = trunk->GetTransform().Position();
    hub->LoadPose(Vector3(at.x + 4.0f, hub->PlayerPosition().y, at.z - 1.0f), Vector3(0, 284, 0), Vector3(0));
    game.Frames(10);
    game.Shot("arrow-" + tag + ".png");

    // The frost.
    TemperatureController* temperature = engine.FindFirst<TemperatureController>(true);
    ASSERT_TRUE(temperature && temperature->GetNeed());
    temperature->GetNeed()->Set(0.2f);
    TimeSystem::NewMinute.Raise(0);
    game.Frames(40);
    const test::Picture frost = game.Shot("frost-" + tag + ".png");
    const uint8_t* corner = &frost.pixels[(static_cast<size_t>(frost.h / 2) * frost.w + 4) * 4];
    EXPECT_GT(corner[2], corner[0]) << "no frost tint at the screen's edge";
    EXPECT_TRUE(engine.FindFirst<FrozenMaskUI>(true)->IsMaskShowed());
}

TEST(HudLayoutWindow, WidgetsStayApartAtThreeWindowShapesAndBarsDrawTheirValues) {
    switch (test::NeedDisplay("HudLayoutWindow.*", "1280x1024x24")) {
    case test::Display::NoXvfb: GTEST_SKIP() << "xvfb-run is not installed (scripts/setup)";
    case test::Display::RanUnderXvfb: return;
    case test::Display::Present: break;
    }
    PlayTheHud(1280, 720); // 16:9
    PlayTheHud(1280, 800); // 16:10
    PlayTheHud(1024, 768); // 4:3
}

} // namespace
} // namespace fp
