// The hands in a real window in the first scene: an axe taken in hand shows in the right hand,
// a swing caught at its impact stands apart from the rest pose, and after dark the torch in hand
// lights the snow ahead. Runs itself again under Xvfb when no display is set and keeps its
// screenshots in desktop-shots/ beside the test programs.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/desktop/DesktopFrontend.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/runner/Services.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fp {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // Mean of r + g + b over a box given in shares of the picture (x right, y down from the top).
    double Brightness(float x0, float y0, float x1, float y1) const {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
                sum += p[0] + p[1] + p[2];
                ++n;
            }
        return n ? sum / n : 0;
    }
    // Pixels of the box that differ clearly from the other picture.
    int Changed(const Picture& other, float x0, float y0, float x1, float y1) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                n += std::abs(pixels[i] - other.pixels[i]) + std::abs(pixels[i + 1] - other.pixels[i + 1]) +
                         std::abs(pixels[i + 2] - other.pixels[i + 2]) > 60;
            }
        return n;
    }
};

TEST(HandsWindow, TheAxeInHandItsSwingAndTheTorchAtNight) {
    if (!std::getenv("DISPLAY")) {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup)";
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' '" + self +
                                    "' --gtest_filter=HandsWindow.*";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the run under Xvfb failed";
        return;
    }
    const fs::path shots = fs::current_path() / "desktop-shots";
    fs::create_directories(shots);
    const fs::path data = fs::temp_directory_path() / ("fp-hands-window-" + std::to_string(::getpid()));
    {
        ScopedServices services(data);
        Engine engine;
        InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
        DesktopFrontend window;
        RunnerOptions options;
        options.dataDir = data;
        ASSERT_TRUE(window.Open(engine, input, options)) << "no window";
        engine.LoadSceneNow("SCENE_01");
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                engine.Step(1.0f / 30);
                window.Present();
            }
        };
        const auto shot = [&](const char* name) {
            Picture p;
            window.Draw(0);
            p.pixels = window.ReadPixels(p.w, p.h);
            stbi_write_png((shots / name).c_str(), p.w, p.h, 4, p.pixels.data(), p.w * 4);
            return p;
        };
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

        const Picture bare = shot("hands-bare.png");
        hold("Axe");
        frames(20);
        ASSERT_NE(hands->ObjectInHands(), nullptr);
        const Picture axe = shot("hands-axe.png");
        // The axe rises from the right hand, in the lower right of the view.
        EXPECT_GT(axe.Changed(bare, 0.5f, 0.3f, 0.95f, 1.0f), 1500) << "no axe in the right hand";
        EXPECT_LT(axe.Changed(bare, 0.0f, 0.0f, 0.45f, 0.6f), 200) << "the upper left should not change";

        // Swinging: caught just before the impact, the axe is brought down and forward.
        hands->OnStartHit();
        for (int i = 0; i < 90; ++i) {
            frames(1);
            const float t = animator->NormalizedTime() - std::floor(animator->NormalizedTime());
            if (animator->CurrentStateName() == "Hit" && animator->NormalizedTime() >= 1.0f && t >= 0.45f && t < 0.55f) break;
        }
        ASSERT_EQ(animator->CurrentStateName(), "Hit");
        const Picture swing = shot("hands-swing.png");
        EXPECT_GT(swing.Changed(axe, 0.4f, 0.2f, 1.0f, 1.0f), 3000) << "the swing does not move the axe";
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
        const Picture dark = shot("hands-night.png");
        hold("Torch");
        frames(20);
        const Picture torch = shot("hands-torch-night.png");
        // The snow a few steps ahead, left of the hands.
        const double before = dark.Brightness(0.3f, 0.6f, 0.6f, 0.8f), after = torch.Brightness(0.3f, 0.6f, 0.6f, 0.8f);
        EXPECT_GT(after, before * 1.6 + 10) << "the torch does not light the snow (" << before << " -> " << after << ")";
    }
    fs::remove_all(data);
}

} // namespace
} // namespace fp
