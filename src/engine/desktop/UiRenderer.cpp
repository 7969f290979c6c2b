/*
 * Turns the interface into one list of coloured, textured triangles in screen pixels and draws it
 * with OpenGL. Draw sets up the GL objects on first use, then has Build walk the canvases, gather
 * what is visible, sort it and append triangles; consecutive triangles with the same source and
 * clip share a batch. Nothing tests depth, so the order of the batches decides what covers what:
 * world texts first, then canvas items from low to high sort order. Textures for sprites, icons
 * and glyphs are made or refreshed when a batch first needs them, and stay until the destructor.
 * Particle simulations also live here between frames and move on only while their system is being
 * drawn.
 */
#include "engine/desktop/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/desktop/CameraView.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace fp {

namespace {

// An RGBA texture, smoothly filtered and clamped at its edges: sprites, the white pixel, the tile.
GLuint MakeTexture(int w, int h, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter expects mipmaps; none are uploaded, so without this line the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Positions arrive in pixels with y up, as OpenGL has it, so no flip is needed: on a screen 1920
// wide, x = 0 becomes -1, 960 becomes 0 and 1920 becomes 1.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program per kind of batch: a software renderer runs both sides of a branch for every
// pixel, and plain colour (backdrops, bars, panels) covers most of the screen.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Glyph sheets grow as texts need new glyphs, so their coordinates come in texels.
const char* kUiGlyphFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    float c = texture(uTexture, vUv / vec2(textureSize(uTexture, 0))).r;
    fragColor = vec4(vColor.rgb, vColor.a * c);
}
)";

const char* kUiSolidFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Side, in texels, of the two generated textures: the placeholder tile and the particle dot.
constexpr int kTileSize = 64;

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    Rect r{glm::max(a->min, b.min), glm::min(a->max, b.max)};
    r.max = glm::max(r.max, r.min);
    return r;
}

// Where a ray from p in direction d leaves the unit square.
Vector2 ExitPoint(Vector2 p, Vector2 d) {
    // The nearest side ahead wins. The small threshold matters when p lies on a side: at 90
    // degrees the float cosine is about -4e-8, and from x = 0 that would give a distance of 0 and
    // fold the triangle onto its pivot.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - p.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -p.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - p.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -p.y / d.y);
    return p + d * t;
}

// 32-bit FNV-1a. Unlike std::hash it gives the same value on every run and platform. The cast
// keeps bytes from 0x80 up from being sign-extended, which would change the hash where char is
// signed.
uint32_t Fnv(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

} // namespace

// Makes the letters for a placeholder tile. Words end at ASCII punctuation or spaces, and where a
// capital follows something that isn't one: "stone_axe" and "StoneAxe" both give "SA". A run of
// capitals stays together, so "HTTPIcon" is one word and gives "HT".
std::string PlaceholderInitials(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // Bytes from 0x80 up count as part of a word, so a UTF-8 character is not taken for a
        // separator.
        const bool separator = !std::isalnum(c) && c < 0x80;
        const bool wordStart = std::isupper(c) && !word.empty() && !std::isupper(static_cast<unsigned char>(word.back()));
        if (separator || wordStart) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        }
        if (!separator) word += static_cast<char>(c);
    }
    if (!word.empty()) words.push_back(word);
    std::string out;
    // An empty name, or one of separators only, still gets a mark on its tile.
    if (words.empty()) return "?";
    if (words.size() == 1) {
        // A single word gives its first two characters, with only the first made a capital: "axe"
        // becomes "Ax".
        out = words[0].substr(0, 2);
        if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
        return out;
    }
    for (size_t i = 0; i < 2; ++i) out += static_cast<char>(std::toupper(static_cast<unsigned char>(words[i][0])));
    return out;
}

// Picks a palette entry by the hash of the name, so a category keeps its colour from run to run
// without a table. Two categories may land on the same entry. Changing the length of the palette
// reshuffles them all.
Color CategoryColor(std::string_view category) {
    // Muted, well-separated colours that read on the dark inventory panels and on snow.
    static constexpr Color kPalette[] = {
        {0.80f, 0.42f, 0.30f, 1}, {0.36f, 0.62f, 0.40f, 1}, {0.32f, 0.52f, 0.78f, 1}, {0.78f, 0.66f, 0.30f, 1},
        {0.60f, 0.42f, 0.72f, 1}, {0.30f, 0.68f, 0.70f, 1}, {0.72f, 0.40f, 0.52f, 1}, {0.55f, 0.55f, 0.52f, 1},
    };
    // No category has its own blue-grey, which is not in the palette.
    if (category.empty()) return {0.45f, 0.50f, 0.58f, 1};
    return kPalette[Fnv(category) % std::size(kPalette)];
}

// Gives the filled part of an image as triangles in the unit square, (0, 0) at the bottom left,
// three points each. Callers stretch the points over their rectangle and derive picture
// coordinates from the same points, so a partial fill uncovers the picture instead of squeezing
// it. An amount of 0 or less gives an empty list.
std::vector<Vector2> FillTriangles(int method, int origin, bool clockwise, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    std::vector<Vector2> out;
    if (amount <= 0) return out;
    const auto quad = [&](Vector2 a, Vector2 b) {
        out.insert(out.end(), {a, {b.x, a.y}, b, a, b, {a.x, b.y}});
    };
    const auto fm = static_cast<FillMethod>(method);
    if (fm == FillMethod::Horizontal) {
        // Origin 1 fills from the right: an amount of 0.25 covers x from 0.75 to 1. Any other
        // origin fills from the left.
        if (origin == 1) quad({1 - amount, 0}, {1, 1});
        else quad({0, 0}, {amount, 1});
        return out;
    }
    if (fm == FillMethod::Vertical) {
        if (origin == 1) quad({0, 1 - amount}, {1, 1});
        else quad({0, 0}, {1, amount});
        return out;
    }
    Vector2 pivot{0.5f, 0.5f};
    float range = 360, ccwStart = 0;
    // Brings any origin into 0..3, since it indexes tables of four. The second step is for
    // negatives, whose remainder is negative in C++: -1 % 4 is -1, plus 4 gives 3.
    origin = ((origin % 4) + 4) % 4;
    if (fm == FillMethod::Radial90) {
        static constexpr Vector2 kPivots[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float kStarts[] = {0, -90, 180, 90};
        // The pivot is a corner, and the start is the angle from which a quarter turn
        // counter-clockwise stays inside the square: from the top left corner (0, 1) that is -90
        // to 0 degrees.
        pivot = kPivots[origin];
        ccwStart = kStarts[origin];
        range = 90;
    } else if (fm == FillMethod::Radial180) {
        static constexpr Vector2 kPivots[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float kStarts[] = {0, -90, 180, 90};
        // Here the pivot is the middle of a side and half a turn stays inside: from the left side
        // (0, 0.5) it runs from -90 to 90 degrees.
        pivot = kPivots[origin];
        ccwStart = kStarts[origin];
        range = 180;
    } else {
        static constexpr float kStarts[] = {-90, 180, 90, 0}; // bottom, left, top, right
        ccwStart = kStarts[origin];
    }
    // Radial fills with a full circle start where they are anchored and turn either way; the
    // partial ones end where a counter-clockwise fill would start.
    const float start = fm == FillMethod::Radial360 ? ccwStart : (clockwise ? ccwStart + range : ccwStart);
    // Clockwise sweeps are negative. A clockwise Radial90 from the bottom left at amount 0.5
    // starts at 90 and sweeps -45, so it ends at 45 degrees.
    const float sweep = (clockwise ? -1.0f : 1.0f) * range * amount;
    std::vector<float> angles;
    // Steps of at most 6 degrees: a sweep of 45 takes 8 steps of 5.625, a full circle 60.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / 6.0f)));
    for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
    // The corners inside the sweep, so the edge follows the square exactly.
    for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        const Vector2 d = corner - pivot;
        // In a quarter fill one corner is the pivot itself and has no direction.
        if (glm::length(d) < 1e-5f) continue;
        float a = std::atan2(d.y, d.x) * math::Rad2Deg;
        // atan2 answers within -180..180, while sweeps reach from -450 to 540 degrees, so each
        // corner is tried at several whole turns. The bottom left corner seen from the centre is
        // at -135; a counter-clockwise sweep from 180 to 540 meets it at 225.
        for (float turn : {-720.0f, -360.0f, 0.0f, 360.0f, 720.0f}) {
            const float x = a + turn;
            if ((sweep > 0 && x > start && x < start + sweep) || (sweep < 0 && x < start && x > start + sweep)) angles.push_back(x);
        }
    }
    // The corners were added behind the steps, and the fan below joins neighbours, so the angles
    // must be in order. Sorting upwards also gives clockwise fills the same winding as the others.
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const float a0 = angles[i] * math::Deg2Rad, a1 = angles[i + 1] * math::Deg2Rad;
        out.insert(out.end(), {pivot, ExitPoint(pivot, {std::cos(a0), std::sin(a0)}), ExitPoint(pivot, {std::cos(a1), std::sin(a1)})});
    }
    return out;
}

UiRenderer::UiRenderer() = default;

// Must run while the GL context is current. If InitGl never finished there is nothing to delete
// and GL is not touched.
UiRenderer::~UiRenderer() {
    if (!_glReady) return;
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_buffer);
    glDeleteTextures(1, &_white);
    glDeleteTextures(1, &_tile);
    glDeleteTextures(1, &_dot);
    if (_iconTexture) glDeleteTextures(1, &_iconTexture);
    // A sprite that could not be read is stored as the white texture, so that name can come up
    // again here; glDeleteTextures ignores names already deleted.
    for (auto& [name, tex] : _spriteTextures)
        if (tex) glDeleteTextures(1, &tex);
    for (FontAtlas::Baked* b : _font.BakedAtlases())
        if (b->texture) glDeleteTextures(1, &b->texture);
}

bool UiRenderer::Init(const std::filesystem::path& fontPath, const Content& content, const std::vector<std::filesystem::path>& fallbackFonts) {
    // A missing font leaves texts out, with a logged line; the game still runs.
    if (_font.Load(fontPath))
        for (const auto& fallback : fallbackFonts) _font.AddFallback(fallback);
    _spriteFolder = content.Root() / "sprites";
    // Item icons name their sprite; the item's category colours its placeholder.
    for (const auto& asset : content.Assets()) {
        // The cast to const void* gives the address of the whole object, which can differ from the
        // address of its base part that the asset pointer holds.
        const Json fields = asset->Type().Write(dynamic_cast<const void*>(asset.get()));
        const auto icon = fields.find("Icon");
        const auto category = fields.find("ItemType");
        // Assets without both fields as strings are passed over. emplace keeps the first entry, so
        // when two items share an icon the earlier one decides its category.
        if (icon != fields.end() && icon->is_string() && category != fields.end() && category->is_string())
            _iconCategory.emplace(icon->get<std::string>(), category->get<std::string>());
    }
    return true;
}

bool UiRenderer::LoadIcons(const IconSource& source) { return _icons.Build(source); }

// Draws an image from the icon sheet. False means the sheet has no such icon, and AddImage goes on
// to its placeholder; true means the image is dealt with, even when its rectangle was empty and
// nothing was added.
bool UiRenderer::AddIcon(const Image& image, const std::optional<Rect>& clip, Vector2 bl, Vector2 u, Vector2 v, Color color) {
    const auto cell = _icons.Cell(image.sprite);
    if (!cell) return false;
    // Square, in the middle of the rectangle, so icons keep their shape.
    const float side = std::min(glm::length(u), glm::length(v));
    const Vector2 centre = bl + (u + v) * 0.5f;
    // Leaves before the divisions below, which need both edges to have a length.
    if (side <= 0) return true;
    // Dividing by the length keeps each edge's direction, so a rotated rectangle holds a rotated
    // icon. A 100 x 40 rectangle gives a 40 x 40 square around the same centre.
    u = u / glm::length(u) * side;
    v = v / glm::length(v) * side;
    bl = centre - (u + v) * 0.5f;
    const Vector2 size{static_cast<float>(_icons.Width()), static_cast<float>(_icons.Height())};
    // Lays points of the unit square over the parallelogram from origin along qu and qv, and over
    // the cell in the sheet. Vertically the two run opposite ways: p.y = 0, the bottom on screen,
    // takes the cell's second corner t1.y, and p.y = 1 takes t0.y.
    const auto quad = [&](std::pair<Vector2, Vector2> texels, Vector2 origin, Vector2 qu, Vector2 qv, Color c, const std::vector<Vector2>& unit) {
        std::vector<UiVertex> tris;
        const Vector2 t0 = texels.first / size, t1 = texels.second / size;
        for (const Vector2& p : unit)
            tris.push_back({origin + qu * p.x + qv * p.y, {t0.x + (t1.x - t0.x) * p.x, t1.y - (t1.y - t0.y) * p.y}, c});
        return tris;
    };
    static const std::vector<Vector2> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    UiBatch kind;
    kind.source = UiBatch::Source::Icons;
    kind.clip = clip;
    const auto category = _iconCategory.find(image.sprite);
    if (image.type == ImageType::Filled) {
        // A filler shows only as far as it is filled, and has no backing.
        AddTriangles(kind, quad(*cell, bl, u, v, color,
                                FillTriangles(static_cast<int>(image.fillMethod), image.fillOrigin, image.fillClockwise, image.FillAmount())));
        return true;
    }
    // Items on their category's colour, buttons on a dark backing: either reads on snow.
    Color back{0.10f, 0.14f, 0.20f, 0.62f * color.a};
    // The backing fades with the image's alpha but takes none of its tint.
    if (category != _iconCategory.end()) {
        const Color c = CategoryColor(category->second);
        back = {c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, 0.92f * color.a};
    }
    // Added first, so it lies under the icon. The tile comes from the same sheet, so both go into
    // one batch.
    if (_icons.Backed(image.sprite)) AddTriangles(kind, quad(_icons.TileCell(), bl, u, v, back, kSquare));
    // 8 percent is left free on each side and 84 remains for the icon: on a 50 pixel square, a
    // margin of 4 and an icon of 42.
    const Vector2 inset = (u + v) * 0.08f;
    AddTriangles(kind, quad(*cell, bl + inset, u * 0.84f, v * 0.84f, color, kSquare));
    return true;
}

// Remembers both answers, since AddImage asks for each sprite every frame. A file added or removed
// while the game runs is therefore not noticed. The error code turns a missing folder into a plain
// "no" instead of an exception.
bool UiRenderer::SpriteFileExists(const std::string& name) {
    auto it = _spriteExists.find(name);
    if (it == _spriteExists.end()) {
        std::error_code ec;
        it = _spriteExists.emplace(name, std::filesystem::is_regular_file(_spriteFolder / (name + ".png"), ec)).first;
    }
    return it->second;
}

void UiRenderer::AddTriangles(const UiBatch& kind, const std::vector<UiVertex>& triangles) {
    if (triangles.empty()) return;
    // Only the last batch may be extended. Joining an earlier one would move the triangles beneath
    // whatever was added in between, so tile, text, tile makes three batches.
    const bool same = !_batches.empty() && _batches.back().source == kind.source && _batches.back().atlas == kind.atlas &&
                      _batches.back().sprite == kind.sprite && _batches.back().clip == kind.clip;
    if (!same) {
        UiBatch b = kind;
        // Both first and count are in vertices, as glDrawArrays takes them; the values in kind are
        // ignored.
        b.first = _vertices.size();
        b.count = 0;
        _batches.push_back(std::move(b));
    }
    _vertices.insert(_vertices.end(), triangles.begin(), triangles.end());
    _batches.back().count += triangles.size();
}

// Adds one image. A named sprite is looked for as a file, then in the icon sheet, and failing both
// becomes a tile with initials; without a name the rectangle is filled with the image's colour.
void UiRenderer::AddImage(const Image& image, const std::optional<Rect>& clip) {
    const RectTransform* rect = image.GetRectTransform();
    if (!rect) return;
    const Color color = image.DrawnColor();
    if (color.a <= 0.001f) return;
    const auto corners = rect->GetWorldCorners(); // bottom left, top left, top right, bottom right
    // The rectangle is kept as a corner and two edge vectors, so rotation and scale carry over to
    // every point placed as bl + u * x + v * y.
    Vector2 bl{corners[0]}, u{Vector2(corners[3]) - Vector2(corners[0])}, v{Vector2(corners[1]) - Vector2(corners[0])};

    UiBatch kind;
    kind.clip = clip;
    bool placeholder = false;
    if (!image.sprite.empty()) {
        if (!SpriteFileExists(image.sprite) && AddIcon(image, clip, bl, u, v, color)) return;
        if (SpriteFileExists(image.sprite)) {
            kind.source = UiBatch::Source::Sprite;
            kind.sprite = image.sprite;
        } else {
            kind.source = UiBatch::Source::Tile;
            placeholder = true;
            // A square tile in the middle of the rectangle, so icons keep their shape.
            const float side = std::min(glm::length(u), glm::length(v));
            const Vector2 centre = bl + (u + v) * 0.5f;
            // An edge without length is left as it is, which avoids dividing by zero.
            u = glm::length(u) > 0 ? u / glm::length(u) * side : u;
            v = glm::length(v) > 0 ? v / glm::length(v) * side : v;
            bl = centre - (u + v) * 0.5f;
        }
    }
    Color tint = color;
    if (placeholder) {
        auto cat = _iconCategory.find(image.sprite);
        const Color c = CategoryColor(cat == _iconCategory.end() ? std::string_view{} : std::string_view(cat->second));
        // The category colour is multiplied by the image's own, so tints still show; alpha comes
        // from the image alone.
        tint = {c.r * color.r, c.g * color.g, c.b * color.b, color.a};
    }
    std::vector<Vector2> unit = image.type == ImageType::Filled
                                    ? FillTriangles(static_cast<int>(image.fillMethod), image.fillOrigin, image.fillClockwise, image.FillAmount())
                                    : std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    std::vector<UiVertex> tris;
    tris.reserve(unit.size());
    // stb_image stores the top row first, so the picture's v runs against the screen's y: the top
    // of the rectangle, p.y = 1, reads v = 0.
    for (const Vector2& p : unit) tris.push_back({bl + u * p.x + v * p.y, {p.x, 1.0f - p.y}, tint});
    AddTriangles(kind, tris);

    if (placeholder && _font.Loaded()) {
        const float side = glm::length(u);
        // On a tile of 50 pixels the initials are 19 high.
        const float size = side * 0.38f;
        const Rect box{bl, bl + u + v};
        FontAtlas::Baked& atlas = _font.ForSize(size);
        UiBatch glyphs;
        glyphs.source = UiBatch::Source::Glyphs;
        glyphs.atlas = &atlas;
        glyphs.clip = clip;
        std::vector<UiVertex> text;
        const Color ink{1, 1, 1, color.a * 0.95f};
        for (const GlyphQuad& q : _font.Layout(PlaceholderInitials(image.sprite), size, box, TextAnchor::MiddleCenter, 1.0f)) {
            // The glyph sheet also has its top row first: the lower corners of the quad take
            // uvMax.y and the upper ones uvMin.y.
            const UiVertex a{q.min, {q.uvMin.x, q.uvMax.y}, ink}, b{{q.max.x, q.min.y}, q.uvMax, ink}, c{q.max, {q.uvMax.x, q.uvMin.y}, ink},
                d{{q.min.x, q.max.y}, q.uvMin, ink};
            text.insert(text.end(), {a, b, c, a, c, d});
        }
        AddTriangles(glyphs, text);
    }
}

namespace {
// Two triangles, six vertices, for each glyph. The coordinates stay in texels; the glyph shader
// divides by the size of the sheet at the time of drawing, so quads laid out before it grew stay
// right.
std::vector<UiVertex> GlyphTriangles(const std::vector<GlyphQuad>& quads, const Color& color) {
    std::vector<UiVertex> tris;
    tris.reserve(quads.size() * 6);
    for (const GlyphQuad& q : quads) {
        const UiVertex a{q.min, {q.uvMin.x, q.uvMax.y}, color}, b{{q.max.x, q.min.y}, q.uvMax, color}, c{q.max, {q.uvMax.x, q.uvMin.y}, color},
            d{{q.min.x, q.max.y}, q.uvMin, color};
        tris.insert(tris.end(), {a, b, c, a, c, d});
    }
    return tris;
}
} // namespace

void UiRenderer::AddText(const Text& text, const std::optional<Rect>& clip) {
    if (text.text.empty() || !_font.Loaded()) return;
    const RectTransform* rect = text.GetRectTransform();
    if (!rect) return;
    const Color color = text.DrawnColor();
    if (color.a <= 0.001f) return;
    const float scale = text.GetTransform().LossyScale().x;
    // The size in pixels follows the horizontal scale: font size 20 at scale 1.5 is laid out at
    // 30. A zero or negative scale counts as 1.
    const float size = static_cast<float>(text.fontSize) * (scale > 0 ? scale : 1.0f);
    if (size < 1.0f) return;
    FontAtlas::Baked& atlas = _font.ForSize(size);
    UiBatch kind;
    kind.source = UiBatch::Source::Glyphs;
    kind.atlas = &atlas;
    kind.clip = clip;
    const std::vector<GlyphQuad> quads = _font.Layout(text.text, size, rect->ScreenRect(), text.alignment, text.lineSpacing);
    if (text.backing.a > 0.001f && !quads.empty()) {
        // The backing hugs the laid-out lines with a margin of a third of the size.
        Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        // The box starts inside out, so the first glyph sets all four sides and the others widen
        // it.
        for (const GlyphQuad& q : quads) box = {glm::min(box.min, q.min), glm::max(box.max, q.max)};
        // At size 20 this adds 9 pixels left and right and 5 above and below.
        const Vector2 margin{size * 0.45f, size * 0.25f};
        box = {box.min - margin, box.max + margin};
        const Color c{text.backing.r, text.backing.g, text.backing.b, text.backing.a * color.a};
        UiBatch solid;
        solid.clip = clip;
        // Goes in before the glyphs, so the text lies on top of it.
        AddTriangles(solid, {{box.min, {0, 0}, c}, {{box.max.x, box.min.y}, {1, 0}, c}, {box.max, {1, 1}, c},
                             {box.min, {0, 0}, c}, {box.max, {1, 1}, c}, {{box.min.x, box.max.y}, {0, 1}, c}});
    }
    AddTriangles(kind, GlyphTriangles(quads, color));
}

// Adds the texts that stand in the world, sized by their distance and always facing the screen.
// Build calls this before any canvas, so the interface covers them; with no depth test, nothing in
// the world hides them. The height must not be zero, as the aspect ratio divides by it.
void UiRenderer::AddWorldTexts(int width, int height) {
    const CameraView camera = CameraView::Active(static_cast<float>(width) / static_cast<float>(height));
    for (const Handle<TextMesh>& handle : TextMesh::EnabledTexts()) {
        const TextMesh* mesh = handle.Get();
        if (!mesh->IsActiveAndEnabled() || mesh->Text().empty()) continue;
        const Color color = mesh->GetColor();
        if (color.a <= 0.001f) continue;
        const Transform& t = mesh->GetTransform();
        const Vector3 at = t.Position();
        const float rowHeight = mesh->FontSize() * mesh->CharacterSize() * std::abs(t.LossyScale().y);
        const auto centre = camera.ToScreen(at, width, height);
        // A second point one row higher along the camera's up is projected too; the distance
        // between the two on screen is the text's size in pixels, whichever way the object is
        // turned.
        const auto top = camera.ToScreen(at + camera.up * rowHeight, width, height);
        if (!centre || !top) continue;
        const float size = glm::length(*top - *centre);
        if (size < 6.0f || size > static_cast<float>(height)) continue; // unreadable far off, or the camera is inside it
        FontAtlas::Baked& atlas = _font.ForSize(size);
        UiBatch kind;
        kind.source = UiBatch::Source::Glyphs;
        kind.atlas = &atlas;
        // The box reaches a full screen width to either side, and the text is centred in it on the
        // projected point.
        const Rect box{{centre->x - static_cast<float>(width), centre->y - size}, {centre->x + static_cast<float>(width), centre->y + size}};
        AddTriangles(kind, GlyphTriangles(_font.Layout(mesh->Text(), size, box, TextAnchor::MiddleCenter, 1.0f), color));
    }
}

// Advances one emitter by dt and adds its particles as squares. Since stepping happens here, a
// system that is hidden gets no time.
void UiRenderer::AddParticles(const ParticleSystem& system, float dt, const std::optional<Rect>& clip) {
    if (const RectTransform* rect = system.GetComponent<RectTransform>()) rect->Sync();
    const Matrix4 emitter = system.GetTransform().LocalToWorldMatrix();
    // Each emitter's stream comes from the run's seed, as in the world: how often the interface
    // is drawn must not change what the run rolls.
    const uint64_t id = system.InstanceId();
    // Creates the simulation the first time the system is drawn; later calls find the running one
    // and leave it as it is.
    auto [it, fresh] = _simulations.try_emplace(id, static_cast<uint32_t>(Random::Run().Derive(id)));
    it->second.Step(system, emitter, dt);
    // Build drops the simulations of systems missing from this list.
    _liveSystems.push_back(id);
    // Sizes and speeds are in the emitter's units, so a panel's scale (its pop) scales them too.
    const float scale = glm::length(Vector3(emitter * Vector4(1, 0, 0, 0)));
    std::vector<UiVertex> quads;
    quads.reserve(it->second.Particles().size() * 6);
    for (const Particle& p : it->second.Particles()) {
        Color c = system.GetColor();
        c.a *= ParticleSimulation::Fade(p) * UiState::Of(system.GetGameObject()).alpha;
        if (c.a <= 0.001f) continue;
        // World-space particles already have their final position; the others are stored relative
        // to the emitter and pass through its matrix, with w = 1 so that its translation counts.
        const Vector2 centre{system._worldSpace ? p.position : Vector3(emitter * Vector4(p.position, 1.0f))};
        const float h = p.size * scale * 0.5f;
        const UiVertex bl{centre + Vector2{-h, -h}, {0, 0}, c}, tl{centre + Vector2{-h, h}, {0, 1}, c};
        const UiVertex tr{centre + Vector2{h, h}, {1, 1}, c}, br{centre + Vector2{h, -h}, {1, 0}, c};
        quads.insert(quads.end(), {bl, tl, tr, bl, tr, br});
    }
    UiBatch kind;
    kind.source = UiBatch::Source::Dot;
    kind.clip = clip;
    AddTriangles(kind, quads);
}

// Rebuilds vertices and batches from scratch. Items are gathered first and turned into triangles
// only after sorting, because batches are formed in the order triangles arrive. A dt of 0 redraws
// without dropping hidden particle effects.
void UiRenderer::Build(const Engine& engine, int width, int height, float dt) {
    _vertices.clear();
    _batches.clear();
    _liveSystems.clear();
    if (width > 0 && height > 0 && _font.Loaded()) AddWorldTexts(width, height);
    // One thing to draw: either a graphic or a particle system, the other pointer being null.
    struct Item {
        int sort;
        size_t seq;
        const Graphic* graphic;
        std::optional<Rect> clip;
        const ParticleSystem* particles = nullptr;
    };
    std::vector<Item> items;
    // Walks a branch from parent to children, so children land on top at equal sort order. Sort
    // and clip are passed by value: what a canvas or mask changes holds for its own object and
    // those below, not for siblings. An inactive object or a disabled canvas cuts off its whole
    // branch.
    const std::function<void(GameObject&, int, std::optional<Rect>)> visit = [&](GameObject& g, int sort, std::optional<Rect> clip) {
        if (!g.ActiveInHierarchy()) return;
        if (auto* canvas = g.GetComponent<Canvas>()) {
            if (!canvas->Enabled()) return;
            if (canvas->overrideSorting) sort = canvas->sortingOrder;
        }
        // Set before the object's own graphics are listed, so a mask clips those as well. Nested
        // masks intersect.
        if (auto* mask = g.GetComponent<RectMask2D>(); mask && mask->Enabled())
            if (auto* rect = g.GetComponent<RectTransform>()) clip = Intersect(clip, rect->ScreenRect());
        for (Graphic* graphic : g.GetComponents<Graphic>())
            if (graphic->Enabled()) items.push_back({sort, items.size(), graphic, clip});
        if (auto* particles = g.GetComponent<ParticleSystem>(); particles && particles->Enabled())
            items.push_back({sort, items.size(), nullptr, clip, particles});
        for (Transform* child : g.GetTransform().Children()) visit(child->GetGameObject(), sort, clip);
    };
    // The search for canvases walks every object; it is done again only when a canvas comes or goes.
    if (_canvasEngine != &engine || _canvasRevision != Canvas::EnabledRevision()) {
        _canvases.clear();
        // Kept as handles, since a canvas may be destroyed before the list is next refreshed; the
        // loop below checks for null.
        for (Canvas* canvas : engine.FindAll<Canvas>()) _canvases.emplace_back(canvas);
        _canvasEngine = &engine;
        _canvasRevision = Canvas::EnabledRevision();
    }
    for (const Handle<Canvas>& handle : _canvases) {
        Canvas* canvas = handle.Get();
        // Nested canvases are reached through their root. Starting from them too would draw their
        // content twice.
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        canvas->GetComponent<RectTransform>() ? canvas->GetComponent<RectTransform>()->Sync() : void();
        visit(canvas->GetGameObject(), canvas->SortOrder(), std::nullopt);
    }
    // Must be stable: items with equal sort order keep the order of the walk, on which parents
    // under children depends.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.sort < b.sort; });
    for (const Item& item : items) {
        if (item.particles) AddParticles(*item.particles, dt, item.clip);
        else if (auto* image = dynamic_cast<const Image*>(item.graphic)) AddImage(*image, item.clip);
        else if (auto* text = dynamic_cast<const Text*>(item.graphic)) AddText(*text, item.clip);
    }
    // A hidden effect starts afresh when it shows again; a rebuild without time keeps them all.
    if (dt > 0)
        std::erase_if(_simulations, [&](const auto& entry) { return std::find(_liveSystems.begin(), _liveSystems.end(), entry.first) == _liveSystems.end(); });
}

// Builds the shaders, the vertex layout and the fixed textures. On failure _glReady stays false,
// so Draw shows nothing and tries again next frame.
bool UiRenderer::InitGl() {
    if (!_program.Build("interface", kUiVertex, kUiFragment) || !_glyphProgram.Build("interface glyphs", kUiVertex, kUiGlyphFragment) ||
        !_solidProgram.Build("interface colour", kUiVertex, kUiSolidFragment))
        return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glEnableVertexAttribArray(0);
    // The vertex array remembers this layout and the buffer it reads. The numbers 0, 1 and 2 must
    // match the locations in kUiVertex, and the component counts the types in UiVertex.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    _white = MakeTexture(1, 1, white);
    // The placeholder tile: a rounded square, its edge smoothed over a pixel.
    std::vector<uint8_t> tile(static_cast<size_t>(kTileSize) * kTileSize * 4, 255);
    const float radius = kTileSize * 0.2f, half = kTileSize * 0.5f;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            // How far the texel's centre lies outside an inner square reaching 18.2 from the
            // middle (32 - 12.8 - 1); zero inside it. Adding the radius of 12.8 puts the edge at
            // 31, one texel short of the border.
            const float qx = std::max(std::abs(x + 0.5f - half) - (half - radius - 1), 0.0f);
            const float qy = std::max(std::abs(y + 0.5f - half) - (half - radius - 1), 0.0f);
            const float d = std::sqrt(qx * qx + qy * qy) - radius;
            // On the middle row, x = 62 is 30.5 from the centre, so d is -0.5 and the texel is
            // full; x = 63 gives d = 0.5 and is clear. That empty rim lets the filter soften the
            // straight sides too.
            tile[(static_cast<size_t>(y) * kTileSize + x) * 4 + 3] = static_cast<uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255);
        }
    }
    _tile = MakeTexture(kTileSize, kTileSize, tile.data());
    // A spark: full in the middle and fading to nothing at its rim, so it reads as light, not a chip.
    std::vector<uint8_t> dot(static_cast<size_t>(kTileSize) * kTileSize * 4, 255);
    for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x) {
            const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            // Halfway out, r = 0.5 gives 0.75, or 191 of 255. Corners have r above 1 and are held
            // at 0.
            dot[(static_cast<size_t>(y) * kTileSize + x) * 4 + 3] = static_cast<uint8_t>(std::clamp(1.0f - r * r, 0.0f, 1.0f) * 255);
        }
    _dot = MakeTexture(kTileSize, kTileSize, dot.data());
    _glReady = true;
    return true;
}

// Loads a sprite the first time a batch needs it. Failures are stored too, as the white texture,
// so the file is tried and the warning logged only once.
uint32_t UiRenderer::SpriteTexture(const std::string& name) {
    auto it = _spriteTextures.find(name);
    if (it != _spriteTextures.end()) return it->second;
    int w = 0, h = 0, n = 0;
    const std::string file = (_spriteFolder / (name + ".png")).string();
    // The 4 asks for RGBA whatever the file holds, which is what MakeTexture uploads.
    uint8_t* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    GLuint tex = 0;
    if (pixels) {
        tex = MakeTexture(w, h, pixels);
        stbi_image_free(pixels);
    } else {
        Log::Warning("sprite {} could not be read; drawn as a plain rectangle", file);
    }
    _spriteTextures.emplace(name, tex ? tex : _white);
    return tex ? tex : _white;
}

void UiRenderer::Draw(const Engine& engine, int width, int height, float dt) {
    _drawCalls = 0;
    if (!_glReady && !InitGl()) return;
    // Has to come before the upload and the batch loop: it lays out the texts, which can add
    // glyphs to the sheets that are uploaded further down.
    Build(engine, width, height, dt);
    if (_vertices.empty() || width <= 0 || height <= 0) return;
    glDisable(GL_DEPTH_TEST);
    // Mirrored rectangles turn their triangles the other way round; culling would drop them.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const GlProgram* program : {&_program, &_glyphProgram, &_solidProgram}) {
        program->Use();
        glUniform2f(program->Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(program->Uniform("uTexture"), 0);
    }
    // Has to name the last program of the loop above, the one still bound; otherwise the first
    // batch could skip its switch and draw with the wrong shader.
    const GlProgram* used = &_solidProgram;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // The whole frame goes up in one call; each batch then draws its own range of it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(UiVertex)), _vertices.data(), GL_STREAM_DRAW);
    for (const UiBatch& b : _batches) {
        GLuint texture = _white;
        if (b.source == UiBatch::Source::Tile) texture = _tile;
        else if (b.source == UiBatch::Source::Dot) texture = _dot;
        else if (b.source == UiBatch::Source::Sprite) texture = SpriteTexture(b.sprite);
        else if (b.source == UiBatch::Source::Icons) {
            // Made once, from the sheet as it is at the first icon drawn, so icons must be loaded
            // before that. While the sheet is empty the white texture stands in.
            if (!_iconTexture && _icons.Width() > 0) _iconTexture = MakeTexture(_icons.Width(), _icons.Height(), _icons.Pixels().data());
            texture = _iconTexture ? _iconTexture : _white;
        }
        else if (b.source == UiBatch::Source::Glyphs) {
            // The batch only refers to the atlas, which belongs to the font; its texture name and
            // upload state are kept there and have to be written.
            auto* atlas = const_cast<FontAtlas::Baked*>(b.atlas);
            if (!atlas->texture) {
                glGenTextures(1, &atlas->texture);
                glBindTexture(GL_TEXTURE_2D, atlas->texture);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                // A value the version does not reach in practice, so the check below uploads the
                // new texture at once.
                atlas->uploaded = ~uint64_t{0};
            }
            // The sheet is sent again, whole, only when its version has moved since the last
            // upload. Layout is finished by now, so that is at most once a frame for each atlas.
            if (atlas->uploaded != atlas->version) {
                glBindTexture(GL_TEXTURE_2D, atlas->texture);
                // Rows are one byte per texel, and with the default alignment of 4 a width that
                // isn't a multiple of 4 would come out skewed.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->width, atlas->height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas->bitmap.data());
                atlas->uploaded = atlas->version;
            }
            texture = atlas->texture;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        // A solid batch samples the white texture, which changes nothing: it skips the sampling.
        const GlProgram* program = b.source == UiBatch::Source::Glyphs ? &_glyphProgram
                                   : b.source == UiBatch::Source::Solid ? &_solidProgram
                                                                        : &_program;
        if (program != used) program->Use(), used = program;
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            // The scissor counts pixels from the bottom left, as the clip does, so no flip is
            // needed. A clip from x = 10.5 with width 20.2 becomes 10 and 21.
            glScissor(static_cast<GLint>(std::floor(b.clip->min.x)), static_cast<GLint>(std::floor(b.clip->min.y)),
                      static_cast<GLsizei>(std::ceil(b.clip->Width())), static_cast<GLsizei>(std::ceil(b.clip->Height())));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++_drawCalls;
    }
    // A scissor left on would also cut off later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace fp
