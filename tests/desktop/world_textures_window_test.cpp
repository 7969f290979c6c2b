// Pictures and run-time meshes in a real window: a plane showing one water frame after another
// changes on screen, a picture the game lacks draws as the plain colour, and a `MeshFilter`'s
// mesh is drawn, again after it is replaced. Runs itself again under Xvfb when no display is set.
#include "desktop/InProcessWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

#include <array>
#include <cstdlib>

namespace fp {
namespace {

// The pixel at a share of the picture's width and height.
std::array<int, 3> At(const test::Picture& p, float x, float y) {
    const size_t i = (static_cast<size_t>(y * static_cast<float>(p.h)) * p.w + static_cast<size_t>(x * static_cast<float>(p.w))) * 4;
    return {p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]};
}

// How many pixels of a box (shares of the picture) differ between two pictures.
int Changed(const test::Picture& a, const test::Picture& b, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (int y = static_cast<int>(y0 * static_cast<float>(a.h)); y < static_cast<int>(y1 * static_cast<float>(a.h)); ++y)
        for (int x = static_cast<int>(x0 * static_cast<float>(a.w)); x < static_cast<int>(x1 * static_cast<float>(a.w)); ++x) {
            const size_t i = (static_cast<size_t>(y) * a.w + x) * 4;
            if (std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 2] - b.pixels[i + 2]) > 6) ++n;
        }
    return n;
}

Mesh Square(float x) {
    Mesh m;
    m.vertices = {{x - 0.5f, -0.5f, 0}, {x - 0.5f, 0.5f, 0}, {x + 0.5f, 0.5f, 0}, {x + 0.5f, -0.5f, 0}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

TEST(WorldTexturesWindow, WaterFramesDifferOnScreenAndFilterMeshesDraw) {
    switch (test::NeedDisplay("WorldTexturesWindow.*")) {
    case test::Display::NoXvfb: GTEST_SKIP() << "xvfb-run is not installed (scripts/setup)";
    case test::Display::RanUnderXvfb: return;
    case test::Display::Present: break;
    }
    test::WindowedGame game("world-textures");
    ASSERT_TRUE(game.open) << "no window";
    Engine& engine = game.engine;
    engine.NewEmptyScene("textures");
    engine.CreateObject("Eye")->AddComponent<Camera>(); // at the origin, looking along +z
    // Full ambient light and no sun: what is drawn is the material times its picture.
    engine.CreateObject("Light")->AddComponent<RenderSettings>()->_ambientColor = Color::White();

    GameObject* water = engine.CreateObject("Water");
    water->GetTransform().SetPosition({-1.2f, 0, 5});
    water->GetTransform().SetEulerAngles({-90, 0, 0}); // facing the eye
    water->GetTransform().SetLocalScale({0.15f, 1, 0.15f});
    auto* surface = water->AddComponent<MeshRenderer>();
    surface->SetPrimitive(PrimitiveShape::Plane);
    surface->SetColor({0.3f, 0.6f, 0.9f, 1});
    const auto showing = [&](const char* picture, const std::string& shot) {
        surface->OwnMaterial().SetTexture(MaterialProperties::MainTexture, picture);
        game.Frames(1);
        return game.Shot(shot);
    };
    const test::Picture plain = showing("", "world-textures-plain.png");
    const test::Picture first = showing("Water_00", "world-textures-water-00.png");
    const test::Picture later = showing("Water_03", "world-textures-water-03.png");
    const test::Picture unknown = showing("No Such Picture", "world-textures-unknown.png");
    const float x0 = 0.33f, x1 = 0.41f, y0 = 0.42f, y1 = 0.58f; // inside the water on screen
    const int box = static_cast<int>((x1 - x0) * static_cast<float>(plain.w) * (y1 - y0) * static_cast<float>(plain.h));
    EXPECT_GT(Changed(plain, first, x0, y0, x1, y1), box / 2) << "the picture is not on the plane";
    EXPECT_GT(Changed(first, later, x0, y0, x1, y1), box / 4) << "two water frames look the same";
    EXPECT_EQ(Changed(plain, unknown, x0, y0, x1, y1), 0) << "a missing picture must leave the plain colour";

    // A run-time mesh: a red square beside the water, then the same square moved up.
    GameObject* combined = engine.CreateObject("Combined");
    combined->GetTransform().SetPosition({1.5f, 0, 5});
    auto* filter = combined->AddComponent<MeshFilter>();
    filter->SetSharedMesh(Square(0));
    auto* look = combined->AddComponent<MeshRenderer>();
    look->SetPrimitive(PrimitiveShape::None);
    look->SetColor({1, 0, 0, 1});
    game.Frames(1);
    const test::Picture drawn = game.Shot("world-textures-mesh.png");
    const auto red = [](std::array<int, 3> c) { return c[0] > 200 && c[1] < 40 && c[2] < 40; };
    EXPECT_TRUE(red(At(drawn, 0.64f, 0.5f))) << "the filter's mesh is not drawn";
    filter->SetSharedMesh(Square(1.2f));
    game.Frames(1);
    const test::Picture moved = game.Shot("world-textures-mesh-moved.png");
    EXPECT_FALSE(red(At(moved, 0.64f, 0.5f))) << "the replaced mesh still shows its old shape";
    EXPECT_TRUE(red(At(moved, 0.76f, 0.5f)));
}

} // namespace
} // namespace fp
