// Frostpath desktop: the interface font. Text is shaped with HarfBuzz (so Thai marks sit on
// their consonants and pairs are kerned) and its glyphs rasterised with FreeType into one
// coverage atlas per size step (16, 24, 32, 48, 64 pixels), each glyph when a text first needs
// it. Fonts form a fallback chain chosen per character: the first font of the chain that has a
// character draws it, so DejaVu Sans carries the Latin, Greek and Cyrillic texts and a Thai and
// a Japanese font the rest. Lines break at new lines and wrap at spaces; scripts written without
// spaces (Thai, Japanese) wrap between the shaper's clusters.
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
    Vector2 uvMin, uvMax; // atlas pixels (the sheet grows, so never normalised); uvMin is the top left
};

class FontAtlas {
public:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // box from the pen at the baked size, y down
        Vector2 uvMin, uvMax;                 // atlas pixels
    };
    struct Baked {
        int pixelSize = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> bitmap; // one coverage byte a pixel, rows from the top
        std::unordered_map<uint64_t, Glyph> glyphs; // by font index << 32 | glyph id
        float ascent = 0, descent = 0, lineGap = 0; // of the first font, at the baked size
        uint64_t version = 0;  // grows with every glyph added; the renderer uploads on change
        uint32_t texture = 0;  // the GL texture, set by the renderer
        uint64_t uploaded = 0; // the version the texture holds
        int shelfX = 1, shelfY = 1, shelfHeight = 0;
    };

    FontAtlas();
    ~FontAtlas();

    // The first font of the chain. False (logged) when the file is missing or not a font.
    bool Load(const std::filesystem::path& file);
    // A font tried for characters the ones before it lack. Missing files are skipped, logged.
    bool AddFallback(const std::filesystem::path& file);
    bool Loaded() const { return !_fonts.empty(); }
    size_t FontCount() const { return _fonts.size(); }

    // The atlas to draw text of this pixel size with: the smallest step at or above it.
    Baked& ForSize(float pixelSize);
    std::vector<Baked*> BakedAtlases();

    // Glyph quads of UTF-8 text inside rect, at pixelSize.
    std::vector<GlyphQuad> Layout(std::string_view text, float pixelSize, const Rect& rect, TextAnchor anchor, float lineSpacing);
    // The width of one line of text at pixelSize.
    float LineWidth(std::string_view text, float pixelSize);
    // Characters no font of the chain has (they would draw as the missing-glyph box).
    int MissingGlyphs(std::string_view text);

    struct Font;
    struct ShapedGlyph;

private:
    std::vector<ShapedGlyph> Shape(std::string_view text);
    const Glyph* Rasterise(Baked& baked, const ShapedGlyph& g);
    std::unique_ptr<Baked> Bake(int pixelSize);
    float Scale() const; // font units of the first font to pixels at one pixel of size

    std::vector<std::unique_ptr<Font>> _fonts;
    std::map<int, std::unique_ptr<Baked>> _baked;
    void* _library = nullptr; // FT_Library
};

// UTF-8 to code points; a broken sequence reads as U+FFFD, never past the end.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

// The Debian font files tried after the interface font, in order: Thai, then Japanese.
std::vector<std::filesystem::path> DefaultFallbackFonts();

} // namespace fp
