// Frostpath desktop: the interface font, rasterised with stb_truetype into one atlas per size
// step (16, 24, 32, 48, 64 pixels) when a text first needs it, and text laid out into glyph
// quads: lines broken at new lines and wrapped at spaces to the rectangle's width, aligned by
// the text's anchor. Latin (with Turkish), Greek and Cyrillic are baked; other characters show
// as '?'.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fp {

struct GlyphQuad {
    Vector2 min, max;     // screen pixels, y up
    Vector2 uvMin, uvMax; // in the atlas; uvMin is the glyph's top left
};

class FontAtlas {
public:
    struct Glyph {
        float x0, y0, x1, y1; // box from the pen at the baked size, y down as the font has it
        Vector2 uvMin, uvMax;
        float advance;
    };
    struct Baked {
        int pixelSize = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> bitmap; // one coverage byte a pixel
        std::unordered_map<uint32_t, Glyph> glyphs;
        float ascent = 0, descent = 0, lineGap = 0; // at the baked size
        uint32_t texture = 0;                       // the GL texture, set by the renderer
    };

    FontAtlas();
    ~FontAtlas();

    // False (logged) when the file is missing or not a font.
    bool Load(const std::filesystem::path& file);
    bool Loaded() const { return !_data.empty(); }

    // The atlas to draw text of this pixel size with: the smallest step at or above it.
    Baked& ForSize(float pixelSize);
    std::vector<Baked*> BakedAtlases();

    // Glyph quads of UTF-8 text inside rect, at pixelSize.
    std::vector<GlyphQuad> Layout(std::string_view text, float pixelSize, const Rect& rect, TextAnchor anchor, float lineSpacing);
    // The width of one line of text at pixelSize.
    float LineWidth(std::string_view text, float pixelSize);

private:
    std::unique_ptr<Baked> Bake(int pixelSize);
    std::vector<uint8_t> _data;
    std::map<int, std::unique_ptr<Baked>> _baked;
};

// UTF-8 to code points; a broken sequence reads as U+FFFD, never past the end.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

} // namespace fp
