// The game in a real window on a virtual display (Xvfb, Mesa's software renderer): it boots,
// answers the consent panel through the script, shows the first scene for two seconds, writes
// what the player saw as a PNG and exits cleanly.
#include "engine/core/Content.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::array<int, 3> At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Picture Load(const fs::path& file) {
    Picture p;
    int n = 0;
    if (uint8_t* data = stbi_load(file.c_str(), &p.width, &p.height, &n, 4)) {
        p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}

class DesktopWindow : public ::testing::Test {
protected:
    // A copy of the game's content whose first scene also carries a known panel and label in
    // the lower right corner, so the picture can be checked for a drawn widget whatever the
    // scene's own interface looks like.
    fs::path ContentWithMarker() {
        const fs::path content = root / "content";
        fs::copy(FROSTPATH_SOURCE_CONTENT, content, fs::copy_options::recursive);
        fp::Json scene = fp::Json::parse(Slurp(content / "scenes" / "SCENE_01.json"));
        scene["objects"].push_back(fp::Json::parse(R"({
          "name": "Marker Canvas",
          "components": [{"type": "Canvas", "fields": {"sortingOrder": 100}}],
          "children": [{
            "name": "Marker",
            "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                                   "anchoredPosition": [-40, 40], "sizeDelta": [360, 160]}},
              {"type": "Image", "fields": {"color": "#C03078FF"}}
            ],
            "children": [{
              "name": "Label",
              "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"text": "Frostpath", "fontSize": 56, "alignment": "MiddleCenter", "color": "#FFFFFFFF"}}
              ]
            }]
          }]
        })"));
        std::ofstream(content / "scenes" / "SCENE_01.json") << scene.dump(2);
        return content;
    }

    fp::test::TempFolder folder{"fp-window"};
    fs::path root = folder.Path();
};

TEST_F(DesktopWindow, FirstSceneShowsSkyGroundAndInterfaceAndExitsCleanly) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it); the window test needs a virtual display";
    const fs::path content = ContentWithMarker();
    std::ofstream(root / "consent.txt") << "wait 0.5\nclick \"UI/FTUE Panel/Accept Button\"\nwait 2.5\n";
    const fs::path shot = root / "shot.png";
    const std::string command = "cd '" + root.string() + "' && LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1920x1080x24' '" +
                                std::string(FROSTPATH_BINARY) + "' --log --no-tutorial --data-dir '" + (root / "data").string() + "' --content '" +
                                content.string() + "' --script consent.txt --screenshot '" + shot.string() + "' >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    const std::string err = Slurp(root / "err.txt");
    ASSERT_TRUE(WIFEXITED(status)) << err;
    ASSERT_EQ(WEXITSTATUS(status), 0) << err;
    ASSERT_EQ(err.find("running headless"), std::string::npos) << "no window was opened:\n" << err;

    const Picture p = Load(shot);
    ASSERT_EQ(p.width, 1280) << err;
    ASSERT_EQ(p.height, 720);

    // Sky above: the scene's blue, brighter in blue than in red. Ground below: lit snow, not sky,
    // sampled between the hands and above the hotbar.
    const auto sky = p.At(640, 10);
    EXPECT_GT(sky[2], sky[0] + 20) << "sky pixel " << sky[0] << "," << sky[1] << "," << sky[2];
    const auto ground = p.At(640, 560);
    EXPECT_GT(ground[0] + ground[1] + ground[2], 300) << "ground pixel " << ground[0] << "," << ground[1] << "," << ground[2];
    EXPECT_NE(ground, sky);

    // The marker panel: its colour at its edge (the label sits in the middle), and white label
    // pixels inside it. 1280x720 is two thirds of the 1920x1080 layout.
    const auto panel = p.At(1280 - 27 - 230, 720 - 27 - 8);
    EXPECT_NEAR(panel[0], 0xC0, 3);
    EXPECT_NEAR(panel[1], 0x30, 3);
    EXPECT_NEAR(panel[2], 0x78, 3);
    int labelPixels = 0;
    for (int y = 720 - 27 - 106; y < 720 - 27; ++y)
        for (int x = 1280 - 27 - 240; x < 1280 - 27; ++x)
            if (const auto c = p.At(x, y); c[0] > 230 && c[1] > 230 && c[2] > 230) ++labelPixels;
    EXPECT_GT(labelPixels, 200) << "the label's text is not drawn";

    std::set<uint32_t> colours;
    for (size_t i = 0; i < p.rgba.size(); i += 4 * 97) colours.insert(p.rgba[i] << 16 | p.rgba[i + 1] << 8 | p.rgba[i + 2]);
    EXPECT_GT(colours.size(), 20u);
}

} // namespace
