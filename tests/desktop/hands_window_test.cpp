// The hands in a real window in the first scene: an axe taken in hand shows in the right hand,
// a swing caught at its impact stands apart from the rest pose, and after dark the torch in hand
// lights the snow ahead. Runs itself again under Xvfb when no display is set and keeps its
// screenshots in desktop-shots/ beside the test programs.
#include "desktop/InProcessWindow.h"
#include "engine/animation/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"

#include <cmath>

namespace fp {
namespace {

// Mean of r + g + b over a box given in shares of the picture (x right, y down from the top).
double Brightness(const test::Picture& p, float x0, float y0, float x1, float y1) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * p.h); y < static_cast<int>(y1 * p.h); ++y)
        for (int x = static_cast<int>(x0 * p.w); x < static_cast<int>(x1 * p.w); ++x) {
            const uint8_t* c = &p.pixels[(static_cast<size_t>(y) * p.w + x) * 4];
            sum += c[0] + c[1] + c[2];
            ++n;
        }
    return n ? sum / n : 0;
}

// Pixels of the box that differ clearly between two pictures.
int Changed(const test::Picture& a, const test::Picture& b, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (int y = static_cast<int>(y0 * a.h); y < static_cast<int>(y1 * a.h); ++y)
        for (int x = static_cast<int>(x0 * a.w); x < static_cast<int>(x1 * a.w); ++x) {
            const size_t i = (static_cast<size_t>(y) * a.w + x) * 4;
            n += std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) + std::abs(a.pixels[i + 2] - b.pixels[i + 2]) > 60;
        }
    return n;
}

TEST(HandsWindow, TheAxeInHandItsSwingAndTheTorchAtNight) {
    switch (test::NeedDisplay("HandsWindow.*")) {
    case test::Display::NoXvfb: GTEST_SKIP() << "xvfb-run is not installed (scripts/setup)";
    case test::Display::RanUnderXvfb: return;
    case test::Display::Present: break;
    }
    {
        test::WindowedGame game("hands-window");
        Engine& engine = game.engine;
        ASSERT_TRUE(game.open) << "no window";
        engine.LoadSceneNow("SCENE_01");
        const auto frames = [&](int n) { game.Frames(n); };
        const auto shot = [&](const char* name) { return game.Shot(name); };
        frames(40); // past the scene's wiring
        PlayerManager* hub = PlayerManager::Instance();
        ASSERT_NE(hub, nullptr);
        InventoryManager* inventory = hub->Inventory();
        PlayerHandsView* hands = hub->HandsView();
        ASSERT_TRUE(inventory && hands);
        Animator* animator = hands->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        const auto hold = [&](const char* name) {
            Item* item = engine.GetContent().Find<Item>(name);
            ASSERT_NE(item, nullptr) << name;
            ASSERT_TRUE(inventory->Add(item, 1, 100));
            for (const SlotPtr& cell : inventory->Items())
                if (cell->HasItem() && cell->GetItem() == item) {
                    inventory->TakeActiveItem(cell);
                    break;
                }
        };

        const test::Picture bare = shot("hands-bare.png");
        hold("Axe");
        frames(20);
        ASSERT_NE(hands->ObjectInHands(), nullptr);
        const test::Picture axe = shot("hands-axe.png");
        // The axe rises from the right hand, in the lower right of the view.
        EXPECT_GT(Changed(axe, bare, 0.5f, 0.3f, 0.95f, 1.0f), 1500) << "no axe in the right hand";
        EXPECT_LT(Changed(axe, bare, 0.3f, 0.0f, 0.65f, 0.45f), 200) << "the sky ahead should not change";

        // Swinging: caught just before the impact, the axe is brought down and forward.
        hands->OnStartHit();
        for (int i = 0; i < 90; ++i) {
            frames(1);
            const float t = animator->NormalizedTime() - std::floor(animator->NormalizedTime());
            if (animator->CurrentStateName() == "Hit" && animator->NormalizedTime() >= 1.0f && t >= 0.45f && t < 0.55f) break;
        }
        ASSERT_EQ(animator->CurrentStateName(), "Hit");
        const test::Picture swing = shot("hands-swing.png");
        EXPECT_GT(Changed(swing, axe, 0.4f, 0.2f, 1.0f, 1.0f), 3000) << "the swing does not move the axe";
        hands->OnStopHit();
        frames(40);

        // Night: the sun and the sky go dark; the torch in hand lights the snow before the player.
        RenderSettings* sky = engine.FindFirst<RenderSettings>();
        ASSERT_NE(sky, nullptr);
        sky->_ambientColor = {0.03f, 0.03f, 0.05f, 1};
        sky->_skyTopColor = {0.01f, 0.01f, 0.03f, 1};
        sky->_skyHorizonColor = {0.03f, 0.03f, 0.06f, 1};
        sky->_skyBottomColor = {0.03f, 0.03f, 0.06f, 1};
        sky->_fogColor = {0.02f, 0.02f, 0.04f, 1};
        for (Light* light : engine.FindAll<Light>())
            if (light->GetLightType() == LightType::Directional) light->SetIntensity(0.03f);
        frames(5);
        const test::Picture dark = shot("hands-night.png");
        hold("Torch");
        frames(20);
        const test::Picture torch = shot("hands-torch-night.png");
        // The snow a few steps ahead, left of the hands.
        const double before = Brightness(dark, 0.3f, 0.6f, 0.6f, 0.8f), after = Brightness(torch, 0.3f, 0.6f, 0.6f, 0.8f);
        EXPECT_GT(after, before * 1.6 + 10) << "the torch does not light the snow (" << before << " -> " << after << ")";
    }
}

} // namespace
} // namespace fp
