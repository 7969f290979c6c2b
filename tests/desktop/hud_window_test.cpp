// The first scene in a real window, as a player sees it at the start point: every widget with a
// sprite draws an icon (no initialled placeholder tile), the context button shows its icon on a
// backing, and its label's laid-out text lies inside the button; the run button stays off the
// crosshair and no two visible texts overlap; walking up to a pick-up lights
// it in its outline's colour, and stepping away turns that off. The test runs itself
// again under Xvfb when no display is set, and keeps its screenshot in desktop-shots/ beside the
// test programs so a person can look at it.
#include "desktop/InProcessWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Log.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <string>

namespace fp {
namespace {

TEST(HudWindow, StartPointShowsIconsTheContextLabelInsideItsButtonAndTheAimedPickupLit) {
    switch (test::NeedDisplay("HudWindow.*")) {
    case test::Display::NoXvfb: GTEST_SKIP() << "xvfb-run is not installed (scripts/setup)";
    case test::Display::RanUnderXvfb: return;
    case test::Display::Present: break;
    }
    {
        test::WindowedGame game("hud-window");
        Engine& engine = game.engine;
        DesktopFrontend& window = game.window;
        ASSERT_TRUE(game.open) << "no window";
        engine.LoadSceneNow("SCENE_01");
        game.Frames(40);
        const test::Picture start = game.Shot("start.png");
        const int w = start.w, h = start.h;
        const std::vector<uint8_t>& pixels = start.pixels;

        const UiRenderer& ui = *window.Ui();
        bool icons = false;
        for (const UiBatch& b : ui.Batches()) {
            EXPECT_NE(b.source, UiBatch::Source::Tile) << "a widget shows an initialled placeholder instead of its icon";
            icons = icons || b.source == UiBatch::Source::Icons;
        }
        EXPECT_TRUE(icons);
        EXPECT_TRUE(ui.Icons().Missing().empty());

        // The context button and its label, by the widgets' own rectangles.
        const RectTransform* button = nullptr;
        const Text* label = nullptr;
        for (RectTransform* r : engine.FindAll<RectTransform>())
            if (r->GetGameObject().Name() == "Context Button" && r->GetGameObject().ActiveInHierarchy()) button = r;
        ASSERT_NE(button, nullptr);
        for (Transform* child : button->GetTransform().Children())
            if (child->GetGameObject().Name() == "Label") label = child->GetGameObject().GetComponent<Text>();
        ASSERT_NE(label, nullptr);
        const Rect buttonRect = button->ScreenRect();
        if (!label->text.empty()) {
            const float size = static_cast<float>(label->fontSize) * label->GetTransform().LossyScale().x;
            FontAtlas& font = const_cast<UiRenderer&>(ui).Font();
            for (const GlyphQuad& q : font.Layout(label->text, size, label->GetRectTransform()->ScreenRect(), label->alignment, label->lineSpacing)) {
                EXPECT_GE(q.min.x, buttonRect.min.x);
                EXPECT_LE(q.max.x, buttonRect.max.x);
                EXPECT_GE(q.min.y, buttonRect.min.y);
                EXPECT_LE(q.max.y, buttonRect.max.y);
            }
        }
        // The run button, shown as walking shows it, sits where its template puts it, off the
        // crosshair; and no two visible texts of the HUD overlap.
        GameObject* run = nullptr;
        for (Transform* t : engine.FindAll<Transform>(true))
            if (t->GetGameObject().Name() == "Run Button") run = &t->GetGameObject();
        ASSERT_NE(run, nullptr);
        run->SetActive(true);
        engine.Step(1.0f / 30);
        const Rect runRect = run->GetComponent<RectTransform>()->ScreenRect();
        const Vector2 centre = Screen::Size() * 0.5f;
        EXPECT_FALSE(centre.x >= runRect.min.x && centre.x <= runRect.max.x && centre.y >= runRect.min.y && centre.y <= runRect.max.y)
            << "the run button covers the crosshair";
        run->SetActive(false);
        const auto boxes = test::LaidOutTexts(engine, ui);
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(test::Overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " and " << boxes[j].first << " overlap";

        // In the picture: the button's icon (white) on its backing (darker than snow).
        int white = 0, dark = 0;
        for (int y = static_cast<int>(h - buttonRect.max.y); y < static_cast<int>(h - buttonRect.min.y); ++y)
            for (int x = static_cast<int>(buttonRect.min.x); x < static_cast<int>(buttonRect.max.x); ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
                const int sum = p[0] + p[1] + p[2];
                white += sum > 720;
                dark += sum < 450;
            }
        EXPECT_GT(white, 200) << "no icon drawn on the context button";
        EXPECT_GT(dark, 1000) << "no backing behind the context button's icon";

        // Walk up to the log stack ahead: the look-ray finds it and it lights up in its outline's
        // colour around the crosshair; stepping back turns it off again.
        GameObject* player = nullptr;
        GameObject* wood = nullptr;
        for (Transform* t : engine.FindAll<Transform>()) {
            if (t->GetGameObject().Name() == "Player" && !t->Parent()) player = &t->GetGameObject();
            if (t->GetGameObject().Name() == "Wood 1") wood = &t->GetGameObject();
        }
        ASSERT_NE(player, nullptr);
        ASSERT_NE(wood, nullptr);
        const auto lit = [&] {
            int n = 0;
            for (MeshRenderer* r : wood->GetComponentsInChildren<MeshRenderer>(false)) n += r->_highlight.a > 0;
            return n;
        };
        const auto frames = [&](int n) { game.Frames(n); };
        player->GetTransform().SetPosition({0, 0.6f, 13.6f});
        frames(6);
        EXPECT_GT(lit(), 0) << "the aimed pick-up is not lit";
        const std::vector<uint8_t> aiming = game.Shot("aiming.png").pixels;
        int outlined = 0, snow = 0;
        for (int y = h / 2 - 100; y < h / 2 + 100; ++y)
            for (int x = w / 2 - 100; x < w / 2 + 100; ++x) {
                const uint8_t* p = &aiming[(static_cast<size_t>(y) * w + x) * 4];
                outlined += p[0] > 190 && p[1] > 130 && p[2] < 130 && p[0] > p[2] + 90;
                snow += p[0] > 225 && p[1] > 225 && p[2] > 225;
            }
        EXPECT_GT(outlined, 2000) << "the outline's colour is not around the crosshair";
        EXPECT_LT(snow, 20000) << "the pick-up does not stand out from the snow";
        player->GetTransform().SetPosition({0, 0.6f, 9});
        frames(4);
        EXPECT_EQ(lit(), 0) << "the outline stays on after the ray left";
    }
}

} // namespace
} // namespace fp
