// The interface's icons: every sprite content names has an icon in the installed set, the
// atlas is built once and read back from the data folder's cache, a name the set lacks is a
// placeholder tile rather than a failure, and an image draws its icon, not initials.
#include "engine/core/Engine.h"
#include "engine/desktop/IconAtlas.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace fp {
namespace {

namespace fs = std::filesystem;

class Icons : public ::testing::Test {
protected:
    void SetUp() override {
        source.iconSet = IconSource::DefaultIconSet();
        if (!fs::is_regular_file(source.iconSet)) GTEST_SKIP() << "the icon set is not installed (scripts/setup installs it)";
        source.table = fs::path(FROSTPATH_SOURCE_CONTENT) / "icons.json";
        std::string pattern = (fs::temp_directory_path() / "fp-icons-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        source.cacheDir = pattern;
    }
    void TearDown() override {
        if (!source.cacheDir.empty()) fs::remove_all(source.cacheDir);
    }
    IconSource source;
};

TEST_F(Icons, EveryNamedSpriteHasAnIconAndTheAtlasIsCached) {
    IconAtlas first;
    ASSERT_TRUE(first.Build(source));
    EXPECT_FALSE(first.FromCache());
    EXPECT_TRUE(first.Missing().empty()) << first.Missing().front();

    // Every item's icon, every HUD and window sprite of the templates, every need.
    Engine engine;
    std::set<std::string> named;
    for (const auto& asset : engine.GetContent().Assets()) {
        const Json fields = asset->Type().Write(dynamic_cast<const void*>(asset.get()));
        if (auto icon = fields.find("Icon"); icon != fields.end() && icon->is_string()) named.insert(icon->get<std::string>());
    }
    for (const auto& entry : fs::directory_iterator(fs::path(FROSTPATH_SOURCE_CONTENT) / "templates")) {
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (size_t at = text.find("\"sprite\": \""); at != std::string::npos; at = text.find("\"sprite\": \"", at + 1)) {
            const size_t from = at + 11;
            named.insert(text.substr(from, text.find('"', from) - from));
        }
    }
    for (const char* need : {"Need_Health", "Need_Hunger", "Need_Thirst", "Need_Energy", "Need_Temperature"}) named.insert(need);
    EXPECT_GT(named.size(), 70u);
    for (const std::string& sprite : named) EXPECT_TRUE(first.Has(sprite)) << sprite << " has no icon";

    // An icon is drawn: its cell holds opaque and clear pixels both.
    const auto [min, max] = *first.Cell("Axe");
    int opaque = 0, clear = 0;
    for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y)
        for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
            const uint8_t a = first.Pixels()[(static_cast<size_t>(y) * first.Width() + x) * 4 + 3];
            opaque += a > 200;
            clear += a < 20;
        }
    EXPECT_GT(opaque, 300);
    EXPECT_GT(clear, 300);

    // The second start reads the same atlas back.
    IconAtlas second;
    ASSERT_TRUE(second.Build(source));
    EXPECT_TRUE(second.FromCache());
    EXPECT_EQ(second.Pixels(), first.Pixels());
    EXPECT_EQ(second.Count(), first.Count());
}

TEST_F(Icons, AnUnknownNameOrABrokenTableIsATileNotACrash) {
    source.table = source.cacheDir / "table.json";
    std::ofstream(source.table) << R"({"Axe": {"icon": "wood-axe"}, "Nonsense": {"icon": "no-such-icon"}, "Bad": 3})";
    IconAtlas atlas;
    ASSERT_TRUE(atlas.Build(source));
    EXPECT_TRUE(atlas.Has("Axe"));
    EXPECT_FALSE(atlas.Has("Nonsense"));
    EXPECT_FALSE(atlas.Has("Bad"));
    EXPECT_EQ(atlas.Missing(), std::vector<std::string>{"Nonsense"});

    std::ofstream(source.table, std::ios::trunc) << "{ not json";
    IconAtlas broken;
    EXPECT_FALSE(broken.Build(source));
    EXPECT_FALSE(broken.Has("Axe"));

    // An image naming a sprite with an icon draws the icon on its backing, one batch; one the
    // set lacks falls back to the initialled tile.
    Screen::SetSize(1920, 1080);
    Engine engine;
    engine.NewEmptyScene("ui");
    UiRenderer renderer;
    ASSERT_TRUE(renderer.Init("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", engine.GetContent()));
    source.table = fs::path(FROSTPATH_SOURCE_CONTENT) / "icons.json";
    ASSERT_TRUE(renderer.LoadIcons(source));
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (const char* sprite : {"Axe", "NoIconForThis"}) {
        GameObject* g = engine.CreateObject(sprite, &canvas->GetTransform());
        g->AddComponent<RectTransform>()->sizeDelta = {100, 100};
        g->AddComponent<Image>()->sprite = sprite;
    }
    engine.Step(1.0f / 60);
    renderer.Build(engine);
    const auto& b = renderer.Batches();
    ASSERT_GE(b.size(), 2u);
    EXPECT_EQ(b[0].source, UiBatch::Source::Icons);
    EXPECT_EQ(b[0].count, 12u); // backing and icon
    EXPECT_EQ(b[1].source, UiBatch::Source::Tile);
}

} // namespace
} // namespace fp
