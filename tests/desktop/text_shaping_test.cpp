// Interface text in all the game's languages: shaped with the real fonts of the fallback chain,
// every text of the table has a glyph for every character, Thai marks stack on their consonant
// and texts without spaces wrap inside their rectangle.
#include "engine/desktop/FontAtlas.h"
#include "engine/localization/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fp {
namespace {

const std::filesystem::path kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Shaping : public ::testing::Test {
protected:
    void SetUp() override {
        if (!font.Load(kFont)) GTEST_SKIP() << "the DejaVu font is not installed (fonts-dejavu-core)";
        for (const auto& f : DefaultFallbackFonts()) font.AddFallback(f);
    }
    static Rect Bounds(const std::vector<GlyphQuad>& q) {
        Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const GlyphQuad& g : q) r = {glm::min(r.min, g.min), glm::max(r.max, g.max)};
        return r;
    }
    FontAtlas font;
};

TEST_F(Shaping, EveryTextOfEveryLanguageHasAllItsGlyphs) {
    Localization table;
    ASSERT_TRUE(table.LoadCsv(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv"));
    ASSERT_EQ(table.Languages().size(), 9u);
    ASSERT_GE(font.FontCount(), 3u) << "a Thai and a Japanese font are needed (scripts/setup installs them)";
    // The table's keys, read back from the file's first column.
    std::vector<std::string> keys;
    {
        std::ifstream in(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv");
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
            if (auto comma = line.find(','); comma != std::string::npos && comma > 0) keys.push_back(line.substr(0, comma));
    }
    for (const std::string& language : table.Languages()) {
        std::string longest;
        for (const std::string& key : keys) {
            const std::string text(table.TextIn(key, language));
            EXPECT_EQ(font.MissingGlyphs(text), 0) << language << " " << key << ": " << text;
            if (text.size() > longest.size()) longest = text;
        }
        // The longest text laid out in a HUD-sized box: drawn, and inside the box's width.
        const Rect box{{0, 0}, {600, 400}};
        const auto quads = font.Layout(longest, 24, box, TextAnchor::UpperLeft, 1.0f);
        EXPECT_FALSE(quads.empty()) << language;
        EXPECT_LE(Bounds(quads).max.x, 601) << language << ": " << longest;
    }
}

TEST_F(Shaping, ThaiMarksSitAboveTheirConsonantAndCjkWrapsWithoutSpaces) {
    // "ที่" (tho thahan, sara ii, mai ek): three characters, one column: the vowel and the tone
    // mark are positioned over the consonant rather than beside it.
    const Rect box{{0, 0}, {1000, 200}};
    const auto thai = font.Layout("\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88", 48, box, TextAnchor::UpperLeft, 1.0f);
    ASSERT_EQ(thai.size(), 3u);
    const float consonantTop = thai[0].max.y;
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_GT(thai[i].min.y, consonantTop - 6) << "mark " << i << " sits beside the consonant, not above it";
        EXPECT_LT(thai[i].min.x, thai[0].max.x) << "mark " << i;
    }
    EXPECT_GT(thai[2].min.y, thai[1].min.y - 2) << "the tone mark stacks on the vowel";
    EXPECT_NEAR(font.LineWidth("\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88", 48), font.LineWidth("\xE0\xB8\x97", 48), 0.5f);

    // Japanese and Thai sentences have no spaces: they still wrap inside a narrow box.
    const Rect narrow{{0, 0}, {150, 600}};
    for (const char* text : {"\xE7\x9F\xB3\xE3\x81\xAE\xE7\x9F\xA2\xE3\x81\x98\xE3\x82\x8A\xE3\x81\x8C\xE4\xBB\x98\xE3\x81\x84\xE3\x81\x9F\xE6\x9C\xA8\xE3\x81\xAE\xE7\x9F\xA2",
                             "\xE0\xB8\xA5\xE0\xB8\xB9\xE0\xB8\x81\xE0\xB8\x98\xE0\xB8\x99\xE0\xB8\xB9\xE0\xB9\x84\xE0\xB8\xA1\xE0\xB9\x89\xE0\xB8\x9B\xE0\xB8\xA5\xE0\xB8\xB2\xE0\xB8\xA2\xE0\xB8\xAB\xE0\xB8\xB4\xE0\xB8\x99"}) {
        const auto quads = font.Layout(text, 32, narrow, TextAnchor::UpperLeft, 1.0f);
        const Rect r = Bounds(quads);
        EXPECT_LE(r.max.x, 151) << text;
        EXPECT_LT(r.min.y, 600 - 1.5f * 32) << "more than one line: " << text;
        EXPECT_EQ(font.MissingGlyphs(text), 0) << text;
    }
    // A character no font has is counted as missing.
    EXPECT_EQ(font.MissingGlyphs("a\xEE\x84\xA3" "b"), 1);
}

} // namespace
} // namespace fp
