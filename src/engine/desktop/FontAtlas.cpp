#include "engine/desktop/FontAtlas.h"

#include "engine/core/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace fp {

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64};
struct Range { uint32_t first, last; };
constexpr Range kRanges[] = {{32, 126}, {160, 383}, {0x370, 0x3FF}, {0x400, 0x4FF}, {0x2010, 0x2027}, {0x20AC, 0x20AC}};

} // namespace

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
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

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || stbtt_GetNumberOfFonts(data.data()) < 1 || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Warning("the interface font {} could not be read; texts are drawn as blocks", file.string());
        return false;
    }
    _data = std::move(data);
    _baked.clear();
    return true;
}

std::unique_ptr<FontAtlas::Baked> FontAtlas::Bake(int pixelSize) {
    auto baked = std::make_unique<Baked>();
    baked->pixelSize = pixelSize;
    stbtt_fontinfo info;
    stbtt_InitFont(&info, _data.data(), stbtt_GetFontOffsetForIndex(_data.data(), 0));
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    baked->ascent = ascent * scale;
    baked->descent = descent * scale;
    baked->lineGap = gap * scale;

    for (int side = 512; side <= 4096; side *= 2) {
        baked->width = baked->height = side;
        baked->bitmap.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, baked->bitmap.data(), side, side, 0, 1, nullptr)) break;
        bool ok = true;
        std::vector<std::vector<stbtt_packedchar>> chars;
        for (const Range& r : kRanges) {
            chars.emplace_back(r.last - r.first + 1);
            if (!stbtt_PackFontRange(&pack, _data.data(), 0, static_cast<float>(pixelSize), static_cast<int>(r.first), static_cast<int>(chars.back().size()), chars.back().data()))
                ok = false;
        }
        stbtt_PackEnd(&pack);
        if (!ok) continue; // did not fit: a bigger sheet
        for (size_t ri = 0; ri < std::size(kRanges); ++ri) {
            for (size_t k = 0; k < chars[ri].size(); ++k) {
                const stbtt_packedchar& pc = chars[ri][k];
                Glyph g{pc.xoff, pc.yoff, pc.xoff2, pc.yoff2,
                        {pc.x0 / static_cast<float>(side), pc.y0 / static_cast<float>(side)},
                        {pc.x1 / static_cast<float>(side), pc.y1 / static_cast<float>(side)}, pc.xadvance};
                baked->glyphs[kRanges[ri].first + static_cast<uint32_t>(k)] = g;
            }
        }
        return baked;
    }
    Log::Warning("the interface font could not be baked at {} px", pixelSize);
    baked->glyphs.clear();
    return baked;
}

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

namespace {

const FontAtlas::Glyph* Find(const FontAtlas::Baked& b, uint32_t cp) {
    if (auto it = b.glyphs.find(cp); it != b.glyphs.end()) return &it->second;
    if (auto it = b.glyphs.find('?'); it != b.glyphs.end()) return &it->second;
    return nullptr;
}

float Advance(const FontAtlas::Baked& b, uint32_t cp, float k) {
    const FontAtlas::Glyph* g = Find(b, cp);
    return g ? g->advance * k : 0.0f;
}

} // namespace

float FontAtlas::LineWidth(std::string_view text, float pixelSize) {
    Baked& b = ForSize(pixelSize);
    if (b.pixelSize == 0) return 0;
    const float k = pixelSize / static_cast<float>(b.pixelSize);
    float w = 0;
    for (uint32_t cp : DecodeUtf8(text)) w += Advance(b, cp, k);
    return w;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, float pixelSize, const Rect& rect, TextAnchor anchor, float lineSpacing) {
    std::vector<GlyphQuad> quads;
    if (!(pixelSize > 0) || text.empty()) return quads;
    Baked& b = ForSize(pixelSize);
    if (b.glyphs.empty()) return quads;
    const float k = pixelSize / static_cast<float>(b.pixelSize);
    const std::vector<uint32_t> cps = DecodeUtf8(text);

    // Lines as ranges of code points, wrapped at the last space that fits.
    std::vector<std::pair<size_t, size_t>> lines;
    const float maxWidth = rect.Width();
    size_t start = 0;
    while (start <= cps.size()) {
        size_t end = start, lastSpace = std::string_view::npos;
        float width = 0;
        while (end < cps.size() && cps[end] != '\n') {
            const float a = Advance(b, cps[end], k);
            if (cps[end] == ' ') lastSpace = end;
            if (width + a > maxWidth + 0.5f && end > start && maxWidth > 0) {
                if (lastSpace != std::string_view::npos && lastSpace > start) end = lastSpace;
                break;
            }
            width += a;
            ++end;
        }
        lines.emplace_back(start, end);
        if (end >= cps.size()) break;
        start = (cps[end] == '\n' || cps[end] == ' ') ? end + 1 : end;
    }

    const float lineHeight = (b.ascent - b.descent + b.lineGap) * k * lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    float top = rect.max.y;
    if (row == 1) top = rect.Center().y + blockHeight * 0.5f;
    else if (row == 2) top = rect.min.y + blockHeight;
    float baseline = top - b.ascent * k;
    for (const auto& [from, to] : lines) {
        float width = 0;
        for (size_t i = from; i < to; ++i) width += Advance(b, cps[i], k);
        float x = rect.min.x;
        if (column == 1) x = rect.Center().x - width * 0.5f;
        else if (column == 2) x = rect.max.x - width;
        for (size_t i = from; i < to; ++i) {
            const Glyph* g = Find(b, cps[i]);
            if (!g) continue;
            if (g->x1 > g->x0 && cps[i] != ' ')
                quads.push_back({{x + g->x0 * k, baseline - g->y1 * k}, {x + g->x1 * k, baseline - g->y0 * k}, g->uvMin, g->uvMax});
            x += g->advance * k;
        }
        baseline -= lineHeight;
    }
    return quads;
}

} // namespace fp
