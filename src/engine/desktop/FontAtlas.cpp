/*
 * Shapes UTF-8 text with HarfBuzz, draws its glyphs with FreeType into sheets that fill on demand,
 * and returns placed quads. Load starts the font chain and AddFallback extends it. Shape cuts text
 * into runs by font and measures for one pixel of size, so its result can be multiplied by the
 * size wanted. Layout shapes each paragraph, wraps it into lines, takes a sheet from ForSize and
 * has Rasterise add the glyphs that sheet lacks. LineWidth and MissingGlyphs go through the same
 * Shape, so they see the glyphs Layout would place.
 */
#include "engine/desktop/FontAtlas.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace fp {

namespace {

// Must stay ascending: ForSize takes the first entry that is large enough, and the last one for
// bigger texts.
constexpr int kSizes[] = {16, 24, 32, 48, 64};
// Sheets start 256 rows high and double, so this limit is reached after five doublings.
constexpr int kMaxSheetHeight = 8192;

// Scripts written without spaces between words: a line may break between any two clusters.
bool WrapsAnywhere(uint32_t cp) {
    return (cp >= 0x0E00 && cp <= 0x0E7F)      // Thai
           || (cp >= 0x3000 && cp <= 0x30FF)   // CJK punctuation, Hiragana, Katakana
           || (cp >= 0x3400 && cp <= 0x9FFF)   // CJK ideographs
           || (cp >= 0xF900 && cp <= 0xFAFF)   // compatibility ideographs
           || (cp >= 0xFF00 && cp <= 0xFFEF);  // full-width forms
}

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }

} // namespace

// FreeType and HarfBuzz both read the font file from data without copying it, so data must stay
// unchanged as long as face and hb exist. The destructor body releases them before the members go.
struct FontAtlas::Font {
    std::filesystem::path file;
    std::vector<uint8_t> data;
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    int unitsPerEm = 1000;

    ~Font() {
        if (hb) hb_font_destroy(hb);
        if (face) FT_Done_Face(face);
    }
    bool Has(uint32_t cp) const { return FT_Get_Char_Index(face, cp) != 0; }
};

// Advances and offsets are multiplied by the text size when used: an advance of 0.5 is 10 pixels
// at size 20.
struct FontAtlas::ShapedGlyph {
    int font = 0;
    uint32_t glyph = 0;
    uint32_t cluster = 0;   // byte offset of the cluster's first character in the text
    uint32_t codepoint = 0; // that character
    float advance = 0, xOffset = 0, yOffset = 0; // in pixels at one pixel of size
};

// A byte that starts no complete sequence gives one U+FFFD and decoding resumes at the very next
// byte, so malformed input still moves forward and later characters survive.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        // Keeps the payload bits of the lead byte. For E0 B8 81, extra is 2 and the mask 0x0F,
        // leaving 0; the following bytes add 0x38 and 0x01, which gives U+0E01.
        uint32_t cp = extra > 0 ? (c & (0x3Fu >> extra)) : c;
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) ok = false;
            else cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::vector<std::filesystem::path> DefaultFallbackFonts() {
    return {
        // Thai: fonts-thai-tlwg, or Noto from fonts-noto-core.
        "/usr/share/fonts/truetype/tlwg/Loma.ttf",
        "/usr/share/fonts/truetype/tlwg/Garuda.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
        // Japanese: fonts-vlgothic, or fonts-ipafont-gothic.
        "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf",
        "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
        "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    };
}

FontAtlas::FontAtlas() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) Log::Error("FreeType could not start; texts are not drawn");
    _library = lib;
}

FontAtlas::~FontAtlas() {
    // Faces belong to the library, so they have to be released before it is.
    _fonts.clear();
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

// Appends to the end of the chain, so a font added earlier wins for a character both have. On
// failure the chain is left as it was.
bool FontAtlas::AddFallback(const std::filesystem::path& file) {
    if (!_library) return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    auto font = std::make_unique<Font>();
    font->file = file;
    std::ifstream in(file, std::ios::binary);
    font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (font->data.empty() ||
        FT_New_Memory_Face(static_cast<FT_Library>(_library), font->data.data(), static_cast<FT_Long>(font->data.size()), 0, &font->face) != 0) {
        font->face = nullptr;
        Log::Warning("the font {} could not be read; left out of the chain", file.string());
        return false;
    }
    font->unitsPerEm = font->face->units_per_EM > 0 ? font->face->units_per_EM : 1000;
    // HarfBuzz reads the font's own tables (not FreeType's sized face) and shapes in font
    // units, unhinted: advances scale exactly with the size.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font->data.data()), static_cast<unsigned>(font->data.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    font->hb = hb_font_create(face);
    // The HarfBuzz font holds its own reference to the face, and the face to the blob, so dropping
    // ours here leaves them alive until hb_font_destroy.
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    hb_font_set_scale(font->hb, font->unitsPerEm, font->unitsPerEm);
    _fonts.push_back(std::move(font));
    // Discards the sheets, among them the blank ones ForSize stores while no font is loaded.
    // References from ForSize and pointers from BakedAtlases are dead after this.
    _baked.clear();
    return true;
}

// Empties the whole chain first, so fallbacks must be added after Load, not before. The file
// loaded here becomes font 0, which sets the scale and line metrics for the others.
bool FontAtlas::Load(const std::filesystem::path& file) {
    _fonts.clear();
    _baked.clear();
    if (!AddFallback(file)) {
        Log::Warning("the interface font {} could not be read; texts are left out", file.string());
        return false;
    }
    return true;
}

// Pixels per unit of the first font at a text size of one pixel; needs a loaded font. The
// descender is normally negative: 900 and -300 give a height of 1200 and a scale of 1/1200.
float FontAtlas::Scale() const {
    // A text's size is the first font's full height (ascender to descender), as the interface
    // was laid out with; the other fonts are drawn at the same em size.
    const FT_Face f = _fonts[0]->face;
    const float height = static_cast<float>(f->ascender - f->descender);
    return height > 0 ? 1.0f / height : 1.0f / static_cast<float>(_fonts[0]->unitsPerEm);
}

// Cuts the text into runs of one font, shapes each run by itself and appends the glyphs run by
// run. Clusters are byte offsets into the text passed in, which for Layout is a single paragraph.
std::vector<FontAtlas::ShapedGlyph> FontAtlas::Shape(std::string_view text) {
    std::vector<ShapedGlyph> out;
    if (_fonts.empty() || text.empty()) return out;
    // Each character's font: the first of the chain that has it. Spaces and marks stay with the
    // run they are in, so a Thai tone mark is shaped with its consonant.
    struct Char { uint32_t cp; uint32_t offset; int font; };
    std::vector<Char> chars;
    size_t offset = 0;
    for (uint32_t cp : DecodeUtf8(text)) {
        const size_t len = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        int font = -1;
        const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
        const bool joins = IsSpace(cp) || category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
                           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || cp == 0x200B || cp == 0x200D;
        if (joins && !chars.empty() && _fonts[static_cast<size_t>(chars.back().font)]->Has(cp)) font = chars.back().font;
        for (size_t i = 0; font < 0 && i < _fonts.size(); ++i)
            if (_fonts[i]->Has(cp)) font = static_cast<int>(i);
        if (font < 0) font = chars.empty() ? 0 : chars.back().font; // nobody has it: the missing-glyph box
        chars.push_back({cp, static_cast<uint32_t>(offset), font});
        offset += cp == 0xFFFD && len == 3 ? 1 : len; // a broken byte read as U+FFFD was one byte
    }
    // With 1000 units per em and a scale of 1/1200 this is 0.833. Dividing it by each font's own
    // units per em below gives a 2048-unit fallback the same em size.
    const float base = Scale() * static_cast<float>(_fonts[0]->unitsPerEm); // em size at one pixel of size
    hb_buffer_t* buffer = hb_buffer_create();
    for (size_t runStart = 0; runStart < chars.size();) {
        size_t runEnd = runStart + 1;
        while (runEnd < chars.size() && chars[runEnd].font == chars[runStart].font) ++runEnd;
        const Font& font = *_fonts[static_cast<size_t>(chars[runStart].font)];
        const uint32_t from = chars[runStart].offset;
        const uint32_t to = runEnd < chars.size() ? chars[runEnd].offset : static_cast<uint32_t>(text.size());
        hb_buffer_clear_contents(buffer);
        // Passing the whole text with a range, not just the run's bytes, lets HarfBuzz see the
        // neighbouring characters and keeps cluster values relative to the whole text, as the
        // lookup below needs.
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), from, static_cast<int>(to - from));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font.hb, buffer, nullptr, 0);
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
        const float k = base / static_cast<float>(font.unitsPerEm);
        for (unsigned i = 0; i < n; ++i) {
            ShapedGlyph g;
            g.font = chars[runStart].font;
            g.glyph = info[i].codepoint;
            g.cluster = info[i].cluster;
            // Offsets in chars rise steadily, so a binary search finds the character that starts
            // the cluster. For a ligature that is its first character.
            auto c = std::lower_bound(chars.begin(), chars.end(), g.cluster, [](const Char& ch, uint32_t o) { return ch.offset < o; });
            g.codepoint = c != chars.end() ? c->cp : 0;
            g.advance = static_cast<float>(pos[i].x_advance) * k;
            g.xOffset = static_cast<float>(pos[i].x_offset) * k;
            g.yOffset = static_cast<float>(pos[i].y_offset) * k;
            out.push_back(g);
        }
        runStart = runEnd;
    }
    hb_buffer_destroy(buffer);
    return out;
}

// Prepares metrics and a blank sheet only; Rasterise fills in glyphs as texts need them. Needs a
// loaded font.
std::unique_ptr<FontAtlas::Baked> FontAtlas::Bake(int pixelSize) {
    auto baked = std::make_unique<Baked>();
    baked->pixelSize = pixelSize;
    const FT_Face f = _fonts[0]->face;
    const float k = Scale() * static_cast<float>(pixelSize);
    baked->ascent = static_cast<float>(f->ascender) * k;
    baked->descent = static_cast<float>(f->descender) * k;
    // The font's line height already includes ascender and descender, so only the rest is the gap.
    // It is held at 0 when the font asks for less than its own height.
    baked->lineGap = std::max(0.0f, static_cast<float>(f->height - (f->ascender - f->descender)) * k);
    baked->width = pixelSize <= 32 ? 1024 : 2048;
    baked->height = 256;
    baked->bitmap.assign(static_cast<size_t>(baked->width) * baked->height, 0);
    return baked;
}

// Returns null only when the sheet is full, and that result is not remembered. A glyph with no
// pixels, or one FreeType fails on, is stored as an empty box, so it is not rendered again.
const FontAtlas::Glyph* FontAtlas::Rasterise(Baked& b, const ShapedGlyph& sg) {
    // Glyph numbers repeat between fonts, so the font index fills the upper 32 bits.
    const uint64_t key = static_cast<uint64_t>(sg.font) << 32 | sg.glyph;
    if (auto it = b.glyphs.find(key); it != b.glyphs.end()) return &it->second;
    const Font& font = *_fonts[static_cast<size_t>(sg.font)];
    const float em = Scale() * static_cast<float>(_fonts[0]->unitsPerEm) * static_cast<float>(b.pixelSize);
    Glyph g;
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel. A 24 pixel sheet
    // with an em factor of 0.833 has an em of 20 pixels, passed as 1280.
    if (FT_Set_Char_Size(font.face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72) == 0 &&
        FT_Load_Glyph(font.face, sg.glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
        FT_Render_Glyph(font.face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = font.face->glyph->bitmap;
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        if (w > 0 && h > 0) {
            // Shelves left to right, a pixel apart so filtering never bleeds a neighbour in.
            if (b.shelfX + w + 1 > b.width) {
                b.shelfX = 1;
                b.shelfY += b.shelfHeight + 1;
                b.shelfHeight = 0;
            }
            while (b.shelfY + h + 1 > b.height) {
                if (b.height * 2 > kMaxSheetHeight) {
                    Log::Warning("the {} px glyph sheet is full; a glyph is left out", b.pixelSize);
                    return nullptr;
                }
                b.height *= 2; // rows are appended below, so glyphs already placed keep their place
                b.bitmap.resize(static_cast<size_t>(b.width) * b.height, 0);
            }
            // Copied row by row because the rendered bitmap's pitch can differ from its width, and
            // the sheet's rows are longer than the glyph's.
            for (int y = 0; y < h; ++y)
                std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, w,
                            b.bitmap.begin() + static_cast<ptrdiff_t>((b.shelfY + y) * b.width + b.shelfX));
            g.x0 = static_cast<float>(font.face->glyph->bitmap_left);
            // Box coordinates run downwards from the baseline, as the bitmap does. A top of 15
            // with 18 rows gives y0 = -15 and y1 = 3, three pixels below the baseline.
            g.y0 = -static_cast<float>(font.face->glyph->bitmap_top);
            g.x1 = g.x0 + static_cast<float>(w);
            g.y1 = g.y0 + static_cast<float>(h);
            // Kept in sheet pixels, not fractions of the sheet, so quads already handed out stay
            // right when the height doubles.
            g.uvMin = {static_cast<float>(b.shelfX), static_cast<float>(b.shelfY)};
            g.uvMax = {static_cast<float>(b.shelfX + w), static_cast<float>(b.shelfY + h)};
            b.shelfX += w + 1;
            b.shelfHeight = std::max(b.shelfHeight, h);
            // Moves on only when pixels were added, so a copy of the sheet can be checked for
            // being out of date.
            ++b.version;
        }
    }
    return &b.glyphs.emplace(key, g).first->second;
}

// Prefers shrinking to enlarging: 20 uses the 24 pixel sheet, while 100 has to enlarge the 64
// pixel one. Without a font the sheet is blank, with no glyphs.
FontAtlas::Baked& FontAtlas::ForSize(float pixelSize) {
    int size = kSizes[std::size(kSizes) - 1];
    for (int s : kSizes)
        if (s >= pixelSize) { size = s; break; }
    auto& slot = _baked[size];
    if (!slot) slot = Loaded() ? Bake(size) : std::make_unique<Baked>();
    return *slot;
}

std::vector<FontAtlas::Baked*> FontAtlas::BakedAtlases() {
    std::vector<Baked*> out;
    for (auto& [size, b] : _baked) out.push_back(b.get());
    return out;
}

// Measures the text as one line. Trailing spaces count here, whereas Layout leaves them out of a
// line's width.
float FontAtlas::LineWidth(std::string_view text, float pixelSize) {
    float w = 0;
    for (const ShapedGlyph& g : Shape(text)) w += g.advance;
    return w * pixelSize;
}

int FontAtlas::MissingGlyphs(std::string_view text) {
    int missing = 0;
    // Glyph 0 is the font's missing-glyph box. Control characters are passed over, since fonts
    // seldom have glyphs for them.
    for (const ShapedGlyph& g : Shape(text))
        if (g.glyph == 0 && g.codepoint >= 0x20 && g.codepoint != 0x7F) ++missing;
    return missing;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, float pixelSize, const Rect& rect, TextAnchor anchor, float lineSpacing) {
    std::vector<GlyphQuad> quads;
    // Written as a negated comparison so that a NaN size is turned away as well.
    if (!(pixelSize > 0) || text.empty() || !Loaded()) return quads;
    Baked& b = ForSize(pixelSize);
    // Applies to measures taken from the sheet, such as glyph boxes and ascent: size 20 on the 24
    // pixel sheet gives 0.833. Shaped advances are multiplied by pixelSize instead.
    const float k = pixelSize / static_cast<float>(b.pixelSize);
    const float maxWidth = rect.Width();

    // Lines as ranges of shaped glyphs, one paragraph at a time.
    struct Line { std::vector<ShapedGlyph>* glyphs; size_t from, to; float width; };
    // Filled completely before any Line is made, because lines point at its elements and a later
    // push_back could move them.
    std::vector<std::vector<ShapedGlyph>> paragraphs;
    for (size_t start = 0;;) {
        const size_t nl = text.find('\n', start);
        paragraphs.push_back(Shape(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start)));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    std::vector<Line> lines;
    for (auto& p : paragraphs) {
        const auto newCluster = [&](size_t i) { return i == 0 || p[i].cluster != p[i - 1].cluster; };
        // A break goes before the first visible glyph after a space, or next to a character of a
        // script without spaces. It never falls inside a cluster, which would part a mark from its
        // letter.
        const auto mayBreakBefore = [&](size_t i) {
            return i > 0 && newCluster(i) && !IsSpace(p[i].codepoint) &&
                   (IsSpace(p[i - 1].codepoint) || WrapsAnywhere(p[i].codepoint) || WrapsAnywhere(p[i - 1].codepoint));
        };
        const auto width = [&](size_t from, size_t to) {
            while (to > from && IsSpace(p[to - 1].codepoint)) --to; // trailing spaces hang past the edge
            float w = 0;
            for (size_t i = from; i < to; ++i) w += p[i].advance * pixelSize;
            return w;
        };
        size_t start = 0;
        // An empty paragraph still takes a line, so blank lines keep their height.
        if (p.empty()) lines.push_back({&p, 0, 0, 0});
        while (start < p.size()) {
            size_t end = start, lastBreak = 0;
            float w = 0;
            for (; end < p.size(); ++end) {
                if (end > start && mayBreakBefore(end)) lastBreak = end;
                const float a = p[end].advance * pixelSize;
                // A width of 0 or less turns wrapping off. Half a pixel of slack keeps rounding
                // from wrapping text that just fits, and a space never starts a wrap by itself.
                if (maxWidth > 0 && end > start && !IsSpace(p[end].codepoint) && w + a > maxWidth + 0.5f) {
                    // With 10 pixel glyphs and a width of 35, "ab cd" overflows at c, since 40
                    // exceeds 35.5. The break noted before c ends the line there, and its width is
                    // 20 without the space.
                    if (lastBreak > start) end = lastBreak;
                    else {
                        // No place to break: cut between clusters, never inside one.
                        while (end > start && !newCluster(end)) --end;
                        // The first cluster alone is too wide, so it is taken whole. The line must
                        // hold at least one glyph, or start would not advance and the loop would
                        // not end.
                        if (end == start)
                            for (end = start + 1; end < p.size() && !newCluster(end);) ++end;
                    }
                    break;
                }
                w += a;
            }
            lines.push_back({&p, start, end, width(start, end)});
            start = end;
            while (start < p.size() && IsSpace(p[start].codepoint)) ++start;
        }
    }

    const float lineHeight = (b.ascent - b.descent + b.lineGap) * k * lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Anchors count left to right, then top to bottom: 5 gives column 2 and row 1, the right edge
    // at middle height.
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    float top = rect.max.y;
    if (row == 1) top = rect.Center().y + blockHeight * 0.5f;
    else if (row == 2) top = rect.min.y + blockHeight;
    // y runs upwards here, so the first baseline lies one ascent below the top of the block and
    // later ones go down by subtraction.
    float baseline = top - b.ascent * k;
    for (const Line& line : lines) {
        float x = rect.min.x;
        if (column == 1) x = rect.Center().x - line.width * 0.5f;
        else if (column == 2) x = rect.max.x - line.width;
        for (size_t i = line.from; i < line.to; ++i) {
            const ShapedGlyph& sg = (*line.glyphs)[i];
            if (!IsSpace(sg.codepoint))
                if (const Glyph* g = Rasterise(b, sg); g && g->x1 > g->x0) {
                    const float gx = x + sg.xOffset * pixelSize, gy = baseline + sg.yOffset * pixelSize;
                    // Turns the box over from y down to y up: y0 = -15 and y1 = 3 at scale 1 span
                    // from 3 below the baseline to 15 above it.
                    quads.push_back({{gx + g->x0 * k, gy - g->y1 * k}, {gx + g->x1 * k, gy - g->y0 * k}, g->uvMin, g->uvMax});
                }
            // The pen moves on for spaces and left-out glyphs too, so a missing glyph leaves a gap
            // and its neighbours stay in place.
            x += sg.advance * pixelSize;
        }
        baseline -= lineHeight;
    }
    return quads;
}

} // namespace fp
