// What the window backend draws, checked without a display: the built-in shapes, image fills,
// icon placeholders, text layout with the real font, the interface's draw order and alpha, and
// the particle simulation.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/desktop/FontAtlas.h"
#include "engine/desktop/NamedTexture.h"
#include "engine/desktop/ParticleSimulation.h"
#include "engine/desktop/PrimitiveMesh.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace fp {
namespace {

// An absolute path outside the repository. The font layout test and the placeholder tile test skip
// themselves when nothing could be loaded from it.
const std::filesystem::path kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Measures the bounding box of the generated vertices and compares it at each detail level, so a
// coarser form must still reach the full extents. Cylinder and Capsule are 2 units tall, twice the
// height of Box; Plane is 10 by 10 with no thickness.
TEST(PrimitiveMesh, EveryShapeHasItsDocumentedSizeAndUnitNormals) {
    struct Case { PrimitiveShape shape; Vector3 min, max; };
    const Case cases[] = {
        {PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}},
    };
    for (const Case& c : cases) for (int detail = 0; detail < kPrimitiveDetails; ++detail) {
        SCOPED_TRACE(std::string(EnumName(c.shape)) + " at detail " + std::to_string(detail));
        const MeshData m = BuildPrimitiveMesh(c.shape, detail);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Starts inside out, so the first vertex replaces both corners.
        Vector3 lo{1e9f}, hi{-1e9f};
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.min[a], 1e-4f);
            EXPECT_NEAR(hi[a], c.max[a], 1e-4f);
        }
        // An index equal to the vertex count would already read past the vertex array.
        for (uint32_t i : m.indices) EXPECT_LT(i, m.vertices.size());
    }
    // None yields an empty index list rather than falling back to some visible shape.
    EXPECT_TRUE(BuildPrimitiveMesh(PrimitiveShape::None).indices.empty());
}

TEST(PrimitiveMesh, EveryTriangleIsWoundToFaceOutward) {
    // The world pass skips back faces of closed shapes: a triangle wound the other way would
    // vanish from outside and show from inside.
    for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Capsule,
                                 PrimitiveShape::Cone, PrimitiveShape::Plane}) for (int detail = 0; detail < kPrimitiveDetails; ++detail) {
        SCOPED_TRACE(std::string(EnumName(shape)) + " at detail " + std::to_string(detail));
        const MeshData m = BuildPrimitiveMesh(shape, detail);
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
            // The cross product of two edges points to the side the winding faces: corners
            // (0,0,0), (0,0,1), (1,0,0) give (0,1,0), which is up. Swapping two corners flips it.
            const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-6f) continue; // the collapsed triangles at a sphere's poles draw nothing
            // On a curved surface no single corner normal equals the face's own direction, so the
            // three are summed as the outward reference. Zero counts as inward too, since an
            // edge-on match proves nothing.
            if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(PrimitiveMesh, FarFormsOfRoundShapesAreCoarserAndTheFlatOnesStayTheSame) {
    // The triangle counts are for detail 0 and are multiplied by three to compare with indices: a
    // Sphere's 256 triangles are 768 indices. Changing the tessellation means changing this table.
    struct Case { PrimitiveShape shape; size_t fullTriangles; bool round; };
    const Case cases[] = {{PrimitiveShape::Sphere, 256, true}, {PrimitiveShape::Cylinder, 64, true}, {PrimitiveShape::Capsule, 288, true},
                          {PrimitiveShape::Cone, 48, true}, {PrimitiveShape::Box, 12, false}, {PrimitiveShape::Plane, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.shape));
        EXPECT_EQ(BuildPrimitiveMesh(c.shape, 0).indices.size(), c.fullTriangles * 3);
        for (int detail = 1; detail < kPrimitiveDetails; ++detail) {
            // Each level is compared with the one just before it, so round shapes must shrink at
            // every step and not merely end up smaller than they began.
            const size_t finer = BuildPrimitiveMesh(c.shape, detail - 1).indices.size(), coarser = BuildPrimitiveMesh(c.shape, detail).indices.size();
            if (c.round) EXPECT_LT(coarser, finer) << "detail " << detail;
            else EXPECT_EQ(coarser, finer) << "detail " << detail;
        }
    }
    // A level past the coarsest is the coarsest, never an empty shape.
    EXPECT_EQ(BuildPrimitiveMesh(PrimitiveShape::Sphere, 99).indices, BuildPrimitiveMesh(PrimitiveShape::Sphere, kPrimitiveDetails - 1).indices);
}

TEST(PrimitiveMesh, DrawnTrianglesLeaveOutOnlyThoseThatCoverNothing) {
    // Collapsed: a sphere's two pole rings, a capsule's two, a cone's tip; boxes have none.
    struct Case { PrimitiveShape shape; size_t collapsedAtFullDetail; };
    const Case cases[] = {{PrimitiveShape::Sphere, 32}, {PrimitiveShape::Capsule, 32}, {PrimitiveShape::Cone, 16},
                          {PrimitiveShape::Cylinder, 0}, {PrimitiveShape::Box, 0}};
    // Sums cross product lengths, which is twice the real area. The missing half does not matter
    // here, because sums are compared only with each other or with zero.
    const auto area = [](const MeshData& m, const std::vector<uint32_t>& indices) {
        float sum = 0;
        for (size_t i = 0; i < indices.size(); i += 3)
            sum += glm::length(glm::cross(m.vertices[indices[i + 1]].position - m.vertices[indices[i]].position,
                                          m.vertices[indices[i + 2]].position - m.vertices[indices[i]].position));
        return sum;
    };
    for (const Case& c : cases) for (int detail = 0; detail < kPrimitiveDetails; ++detail) {
        SCOPED_TRACE(std::string(EnumName(c.shape)) + " at detail " + std::to_string(detail));
        const MeshData m = BuildPrimitiveMesh(c.shape, detail);
        const std::vector<uint32_t> drawn = DrawnTriangles(m);
        if (detail == 0) {
            // For a Sphere, 32 collapsed triangles mean 96 of the 768 indices are gone. The exact
            // count is checked at detail 0 alone; coarser levels rely on the area checks below.
            EXPECT_EQ(m.indices.size() - drawn.size(), c.collapsedAtFullDetail * 3);
        }
        EXPECT_NEAR(area(m, drawn), area(m, m.indices), 1e-4f); // nothing that shows is lost
        // The other half of the rule: equal total area shows nothing visible was dropped, and this
        // shows nothing collapsed was kept.
        for (size_t i = 0; i < drawn.size(); i += 3)
            EXPECT_GT(area(m, {drawn[i], drawn[i + 1], drawn[i + 2]}), 0.0f);
    }
}

TEST(PrimitiveMesh, HeightFieldFollowsTheSamplesAndRejectsAMismatchedGrid) {
    // Three samples a side make two cells a side, so the spacing is 10/2 = 5 along x and 20/2 = 10
    // along z, and a sample is multiplied by the height 2. The grid starts at the origin instead
    // of being centred on it.
    const MeshData m = BuildHeightFieldMesh(3, {10, 2, 20}, {0, 0, 0, 0, 1, 0, 0, 0, 0});
    ASSERT_EQ(m.vertices.size(), 9u);
    // Two by two cells, each of two triangles, six indices a cell: 24 in all.
    EXPECT_EQ(m.indices.size(), 2u * 2u * 6u);
    EXPECT_EQ(m.vertices[4].position, Vector3(5, 2, 10)); // the middle sample, at its full height
    EXPECT_EQ(m.vertices[8].position, Vector3(10, 0, 20));
    // A side of 3 needs nine samples. With two, the result is an empty mesh, not a partly filled
    // one.
    EXPECT_TRUE(BuildHeightFieldMesh(3, {10, 2, 20}, {0, 1}).vertices.empty());
}

TEST(PrimitiveMesh, AFilterMeshKeepsItsGoodTrianglesAndGetsFaceNormals) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    // Four triangles, of which the last two are bad: index 9 is past the four vertices and -1 is
    // below zero. One bad corner drops its whole triangle, while the good ones keep their order
    // and numbering.
    mesh.triangles = {0, 1, 2, 0, 2, 3, 0, 2, 9, -1, 0, 1};
    const MeshData m = BuildFilterMesh(mesh);
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    for (const MeshVertex& v : m.vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f) << "the square faces up";
    // One normal per vertex, pointing sideways. The computed ones point up, so the next check can
    // tell which of the two were used.
    mesh.normals.assign(4, {1, 0, 0});
    EXPECT_EQ(BuildFilterMesh(mesh).vertices[2].normal, Vector3(1, 0, 0)) << "given normals are kept";
    EXPECT_TRUE(BuildFilterMesh(Mesh{}).indices.empty());
}

TEST(NamedTexture, EightWaterFramesThatDifferAndNothingElse) {
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 8; ++i) {
        const auto t = BuildNamedTexture("Water_0" + std::to_string(i));
        ASSERT_TRUE(t) << i;
        // Four bytes per pixel, with no padding at the end of a row.
        ASSERT_EQ(t->rgba.size(), static_cast<size_t>(t->width) * t->height * 4);
        // Compared with all earlier frames, not just the last one, so a sequence that returns to
        // an old picture fails too.
        for (const auto& earlier : frames) EXPECT_NE(earlier, t->rgba) << "frame " << i << " repeats one before it";
        frames.push_back(t->rgba);
    }
    // Near misses of the accepted pattern: a number past the last frame, an extra word, a single
    // digit, and a letter in place of a digit. Each must give no texture rather than a default
    // one.
    for (const char* name : {"Water_08", "Water_Normal_00", "Water_0", "Water_0x", "", "Snow"})
        EXPECT_FALSE(BuildNamedTexture(name)) << name;
}

// Takes a flat list of points, three to a triangle. The absolute value makes winding irrelevant,
// and overlapping triangles count twice, so a fill that drew over itself would show up as too
// large. The rectangle being filled is the unit square, which makes the area directly the filled
// share.
float Area(const std::vector<Vector2>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

// Each side value tells which side of an edge the point is on. The point is outside a triangle
// only when the three have mixed signs, so both windings work and a point exactly on an edge
// counts as covered.
bool Covers(const std::vector<Vector2>& tris, Vector2 p) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const auto side = [&](Vector2 a, Vector2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        const float d1 = side(tris[i], tris[i + 1]), d2 = side(tris[i + 1], tris[i + 2]), d3 = side(tris[i + 2], tris[i]);
        if (!((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0))) return true;
    }
    return false;
}

TEST(ImageFill, TheFilledShareGrowsWithTheAmountFromItsOrigin) {
    // Bars fill by length, so their area is the amount; radial fills go by angle, so only the
    // empty, half and full marks are exact, and more never shows less.
    for (int method = 0; method < 5; ++method)
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false}) {
                // Below any possible area, so the empty fill's 0 passes the strict comparison. The
                // amounts must stay in ascending order for that comparison to mean anything.
                float previous = -1;
                for (float amount : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
                    SCOPED_TRACE(testing::Message() << "method " << method << " origin " << origin << " cw " << clockwise << " amount " << amount);
                    const float area = Area(FillTriangles(method, origin, clockwise, amount));
                    // For instance, the clock-face fill at 0.1 sweeps 36 degrees and covers 0.5 *
                    // 0.5 * tan(36°) / 2, about 0.091, which is outside the tolerance around 0.1.
                    if (method < 2 || amount == 0.0f || amount == 0.5f || amount == 1.0f) {
                        EXPECT_NEAR(area, amount, 2e-3f);
                    }
                    EXPECT_GT(area, previous);
                    previous = area;
                }
            }
    // Where the fill starts: a horizontal bar from the left, from the right with origin 1; a
    // clockwise clock-face fill from the top shows its upper right first.
    EXPECT_TRUE(Covers(FillTriangles(0, 0, true, 0.3f), {0.1f, 0.5f}));
    // At 0.3 the bar spans x from 0 to 0.3; with origin 1 it spans 0.7 to 1.
    EXPECT_FALSE(Covers(FillTriangles(0, 0, true, 0.3f), {0.9f, 0.5f}));
    EXPECT_TRUE(Covers(FillTriangles(0, 1, true, 0.3f), {0.9f, 0.5f}));
    // A quarter of the full turn is one quadrant. Here y grows upward, so {0.7, 0.8} is upper
    // right and {0.3, 0.8} its mirror image, which the counter-clockwise fill reaches first.
    EXPECT_TRUE(Covers(FillTriangles(4, 2, true, 0.25f), {0.7f, 0.8f}));
    EXPECT_FALSE(Covers(FillTriangles(4, 2, true, 0.25f), {0.3f, 0.8f}));
    EXPECT_TRUE(Covers(FillTriangles(4, 2, false, 0.25f), {0.3f, 0.8f}));
    // Out-of-range amounts are clamped, not drawn past the rectangle.
    EXPECT_NEAR(Area(FillTriangles(4, 0, true, 7.0f)), 1.0f, 2e-3f);
    EXPECT_TRUE(FillTriangles(1, 0, true, -1.0f).empty());
}

// Names with several words, split at an underscore, a space or an inner capital, give the first
// letter of two words in upper case. A single word gives its first two characters as written, so
// "Stone" is "St". With no letters to take, the result is "?".
TEST(IconPlaceholder, InitialsAndCategoryColours) {
    const std::pair<const char*, const char*> cases[] = {
        {"TinderFungus", "TF"}, {"tinder_fungus", "TF"}, {"Stone", "St"}, {"MRE", "MR"}, {"Hat4", "Ha"}, {"", "?"}, {"__", "?"}, {"wolf pelt", "WP"},
    };
    for (const auto& [name, initials] : cases) EXPECT_EQ(PlaceholderInitials(name), initials) << name;
    EXPECT_EQ(CategoryColor("Food"), CategoryColor("Food"));
    int distinct = 0;
    for (const char* c : {"Tool", "Clothes", "Weapon", "Other", "Medicine"}) distinct += !(CategoryColor(c) == CategoryColor("Food"));
    // Categories may share a colour; it is enough that three of the five differ from Food's.
    EXPECT_GE(distinct, 3);
}

// The first string mixes sequences of one, two and three bytes: C3 A7 joins the low bits 3 and
// 0x27 into 3 * 64 + 39 = 0xE7.
TEST(Utf8, BrokenSequencesNeverReadPastTheEnd) {
    EXPECT_EQ(DecodeUtf8("A\xC3\xA7\xD0\x96\xE2\x82\xAC"), (std::vector<uint32_t>{'A', 0xE7, 0x416, 0x20AC}));
    // A three-byte sequence cut after two. Decoding resumes at the very next byte, so the lead and
    // the leftover byte each become a replacement character.
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    // The good character after a bad byte survives. In the literal, "x" ends the hex escape; a
    // letter from a to f there would be read as part of it.
    EXPECT_EQ(DecodeUtf8("\xFFx"), (std::vector<uint32_t>{0xFFFD, 'x'}));
}

TEST(FontLayout, WrapsAtSpacesAndAlignsInTheRectangle) {
    FontAtlas font;
    if (!font.Load(kFont)) GTEST_SKIP() << "the DejaVu font is not installed (fonts-dejavu-core)";
    const Rect box{{100, 100}, {300, 400}};
    // The union of the glyph quads. It starts inside out, so an empty list would return an
    // inverted rectangle.
    const auto bounds = [](const std::vector<GlyphQuad>& q) {
        Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const GlyphQuad& g : q) r = {glm::min(r.min, g.min), glm::max(r.max, g.max)};
        return r;
    };
    const auto oneLine = font.Layout("Snow", 32, box, TextAnchor::MiddleCenter, 1.0f);
    ASSERT_EQ(oneLine.size(), 4u);
    // The box is 200 by 300 and its middle is (200, 250). The vertical tolerance is wider because
    // the letters do not fill their line evenly above and below.
    EXPECT_NEAR(bounds(oneLine).Center().x, 200, 4);
    EXPECT_NEAR(bounds(oneLine).Center().y, 250, 8);
    const auto upperLeft = font.Layout("Snow", 32, box, TextAnchor::UpperLeft, 1.0f);
    EXPECT_NEAR(bounds(upperLeft).min.x, 100, 4);
    EXPECT_LE(bounds(upperLeft).max.y, 400.5f);
    // y grows upward here: the top of the box is 400, and the first line has to hang within 20
    // pixels of it.
    EXPECT_GT(bounds(upperLeft).max.y, 380);

    // Too wide for one line: broken at spaces, every glyph inside the width.
    const auto wrapped = font.Layout("cold wind over the frozen lake", 32, box, TextAnchor::UpperLeft, 1.0f);
    const Rect w = bounds(wrapped);
    EXPECT_LE(w.max.x, 300.5f);
    EXPECT_LT(w.min.y, 400 - 2 * 32); // three lines or more
    EXPECT_EQ(wrapped.size(), 25u);   // letters only: spaces draw nothing

    // A character the font lacks shows as '?', and sizes between the baked steps scale.
    EXPECT_EQ(font.Layout("\xE0\xB8\x81", 20, box, TextAnchor::UpperLeft, 1.0f).size(), 1u);
    EXPECT_NEAR(font.LineWidth("Snow", 40), font.LineWidth("Snow", 20) * 2, 0.5f);
}

// Drives a real engine scene through UiRenderer without a window, then reads back the vertices and
// batches. An unclipped panel is six vertices of two triangles, which is what the counts and index
// steps in these tests rest on.
class UiBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is shared state outside the fixture, and some tests halve it. Setting it
        // here and restoring it in TearDown keeps one test's size out of the next.
        Screen::SetSize(1920, 1080);
        engine.NewEmptyScene("ui");
        // A fatal failure here stops the test body from running. The test that needs glyphs asks
        // separately whether the font was loaded.
        ASSERT_TRUE(renderer.Init(kFont, engine.GetContent()));
    }
    void TearDown() override { Screen::SetSize(1920, 1080); }

    // The trailing underscore matters: a member named Canvas would hide the component type of that
    // name inside the fixture.
    GameObject* Canvas_(const char* name, int order) {
        GameObject* g = engine.CreateObject(name);
        g->AddComponent<Canvas>()->sortingOrder = order;
        return g;
    }
    // Siblings are drawn in the order they are created, so the order of Panel calls in a test
    // decides what covers what. No sprite is set, which leaves a plain coloured rectangle.
    Image* Panel(GameObject* parent, const char* name, Color c, Vector2 position, Vector2 size) {
        GameObject* g = engine.CreateObject(name, &parent->GetTransform());
        auto* rect = g->AddComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        auto* image = g->AddComponent<Image>();
        image->color = c;
        return image;
    }
    // The scene steps first so that Build sees its current state. Build replaces the previous
    // vertices, and a test that holds a reference to the list sees the new contents.
    void Frame() {
        engine.Step(1.0f / 60);
        renderer.Build(engine);
    }

    Engine engine;
    UiRenderer renderer;
};

TEST_F(UiBuild, CanvasesDrawBySortOrderWidgetsInHierarchyOrderWithGroupAlpha) {
    GameObject* top = Canvas_("Top", 5);
    GameObject* bottom = Canvas_("Bottom", -1);
    Panel(top, "Red", {1, 0, 0, 1}, {0, 0}, {100, 100});
    Image* green = Panel(bottom, "Green", {0, 1, 0, 1}, {0, 0}, {100, 100});
    Panel(bottom, "Blue", {0, 0, 1, 1}, {0, 0}, {100, 100});
    // Group alpha is multiplied into the vertex colours, 1 * 0.5 here, so it needs no draw state
    // of its own and does not split the batch.
    green->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Frame();
    const auto& v = renderer.Vertices();
    // Three panels of six vertices: Green at 0, Blue at 6, Red at 12. Red was created first but
    // its canvas has the higher sorting order.
    ASSERT_EQ(v.size(), 18u);
    EXPECT_EQ(v[0].color, Color(0, 1, 0, 0.5f));
    EXPECT_EQ(v[6].color, Color(0, 0, 1, 1));
    EXPECT_EQ(v[12].color, Color(1, 0, 0, 1));
    // All solid and unclipped: one batch, one draw.
    EXPECT_EQ(renderer.Batches().size(), 1u);
    // Centred on the screen at the 1920x1080 reference: 100 px squares around (960, 540).
    EXPECT_NEAR(v[0].position.x, 910, 0.01f);
    // 960 - 50 and 540 - 50: the first vertex is the corner with the smallest x and y. Later width
    // checks rely on this, taking vertex 1 as the next corner along x.
    EXPECT_NEAR(v[0].position.y, 490, 0.01f);

    // A disabled canvas hides its tree; an inactive widget is not drawn either.
    bottom->GetComponent<Canvas>()->SetEnabled(false);
    top->GetTransform().Children()[0]->GetGameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(renderer.Vertices().empty());
}

TEST_F(UiBuild, WidgetsScaleWithTheWindowAndMasksClip) {
    Screen::SetSize(960, 540);
    GameObject* canvas = Canvas_("Canvas", 0);
    Image* viewport = Panel(canvas, "Viewport", {1, 1, 1, 1}, {0, 0}, {400, 200});
    viewport->GetGameObject().AddComponent<RectMask2D>();
    Panel(&viewport->GetGameObject(), "Row", {1, 0, 0, 1}, {0, 0}, {600, 50});
    Frame();
    const auto& v = renderer.Vertices();
    ASSERT_EQ(v.size(), 12u);
    // Half the reference resolution: a 400-wide panel is 200 pixels wide.
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 200, 0.01f);
    // The row is wider than its viewport: both are drawn clipped to the viewport's pixels.
    ASSERT_EQ(renderer.Batches().size(), 1u);
    // The mask sits on the viewport object itself, and a single batch holds both quads, so the
    // viewport's own image carries the same clip as its child.
    ASSERT_TRUE(renderer.Batches()[0].clip.has_value());
    EXPECT_NEAR(renderer.Batches()[0].clip->Width(), 200, 0.01f);
    EXPECT_NEAR(renderer.Batches()[0].clip->Height(), 100, 0.01f);
    // Clipping is left to the batch's rectangle: the row's quad keeps its full 600 * 0.5 = 300
    // pixels and is not cut down to 200.
    EXPECT_NEAR(v[7].position.x - v[6].position.x, 300, 0.01f);
}

TEST_F(UiBuild, MissingSpritesBecomeInitialledTilesAndTextsUseTheFont) {
    if (!renderer.Font().Loaded()) GTEST_SKIP() << "the DejaVu font is not installed (fonts-dejavu-core)";
    GameObject* canvas = Canvas_("Canvas", 0);
    Image* icon = Panel(canvas, "Icon", {1, 1, 1, 1}, {0, 0}, {200, 100});
    icon->sprite = "TinderFungus";
    GameObject* label = engine.CreateObject("Label", &canvas->GetTransform());
    label->AddComponent<RectTransform>()->sizeDelta = {400, 100};
    auto* text = label->AddComponent<Text>();
    text->text = "Hi";
    text->fontSize = 40;
    text->color = {1, 1, 0, 1};
    Frame();
    const auto& b = renderer.Batches();
    ASSERT_EQ(b.size(), 2u); // the tile, then the initials and the label in one glyph batch
    EXPECT_EQ(b[0].source, UiBatch::Source::Tile);
    EXPECT_EQ(b[0].count, 6u);
    EXPECT_EQ(b[1].source, UiBatch::Source::Glyphs);
    // Glyphs from different widgets share one batch because nothing from another source is drawn
    // between them.
    EXPECT_EQ(b[1].count, 4u * 6u); // "TF" and "Hi"
    // The tile is square, in the middle of the wide rectangle.
    const auto& v = renderer.Vertices();
    // The tile's side is the shorter edge, 100 of 200 by 100, so it starts at 960 - 50 = 910 and
    // not at the rectangle's own left edge, 860.
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 100, 0.01f);
    EXPECT_NEAR(v[0].position.x, 910, 0.01f);
    EXPECT_EQ(renderer.Vertices().back().color, Color(1, 1, 0, 1));
}

TEST_F(UiBuild, WorldTextIsLaidOverThePictureAtItsPointUnderTheCanvases) {
    GameObject* eye = engine.CreateObject("Eye");
    eye->AddComponent<Camera>(); // at the origin, looking along +z
    GameObject* sign = engine.CreateObject("Sign");
    sign->GetTransform().SetPosition({0, 0, 5});
    auto* text = sign->AddComponent<TextMesh>();
    text->SetText("~01:30");
    text->SetFontSize(32);
    text->SetCharacterSize(0.01f);
    Panel(Canvas_("HUD", 0), "Bar", {1, 0, 0, 1}, {0, 0}, {10, 10});

    engine.Step(1.0f / 60);
    // The picture size passed here differs from the 1920x1080 screen, so the expected centre (640,
    // 360) shows that world text is projected with the size given to Build.
    renderer.Build(engine, 1280, 720);
    ASSERT_GE(renderer.Batches().size(), 2u);
    EXPECT_EQ(renderer.Batches().front().source, UiBatch::Source::Glyphs) << "world text first, so the HUD covers it";
    Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    // World text comes first, so the front batch's vertices start at index 0.
    for (size_t i = 0; i < renderer.Batches().front().count; ++i) {
        box.min = glm::min(box.min, renderer.Vertices()[i].position);
        box.max = glm::max(box.max, renderer.Vertices()[i].position);
    }
    EXPECT_NEAR((box.min.x + box.max.x) / 2, 640, 6) << "centred on the projected point";
    EXPECT_NEAR((box.min.y + box.max.y) / 2, 360, 20);
    const float nearHeight = box.max.y - box.min.y;

    // Twice as far, half as tall; behind the viewer, transparent, or built without a screen: nothing.
    sign->GetTransform().SetPosition({0, 0, 10});
    renderer.Build(engine, 1280, 720);
    float farHeight = 0;
    for (size_t i = 0; i < renderer.Batches().front().count; ++i) farHeight = std::max(farHeight, renderer.Vertices()[i].position.y);
    EXPECT_LT(farHeight - 360, nearHeight * 0.6f);
    // The unary plus turns each captureless lambda into a plain function pointer; without it the
    // two would have different types and could not share this list.
    for (auto hide : {+[](GameObject* g, TextMesh*) { g->GetTransform().SetPosition({0, 0, -5}); },
                      +[](GameObject*, TextMesh* t) { t->SetColor({1, 1, 1, 0}); }}) {
        hide(sign, text);
        renderer.Build(engine, 1280, 720);
        // The HUD bar is still drawn, so there is a front batch to look at even when the sign is
        // gone.
        EXPECT_NE(renderer.Batches().front().source, UiBatch::Source::Glyphs);
    }
    // The sign is made visible again first, so that in the last build only the absent picture size
    // can keep it from being drawn.
    text->SetColor(Color::White());
    sign->GetTransform().SetPosition({0, 0, 5});
    renderer.Build(engine);
    EXPECT_NE(renderer.Batches().front().source, UiBatch::Source::Glyphs);
}

TEST_F(UiBuild, AnInterfaceBurstSpreadsFromItsWidgetBetweenThePanelsAndDiesOut) {
    Screen::SetSize(960, 540); // half the reference: pixels are half the canvas units
    GameObject* canvas = Canvas_("Canvas", 0);
    Panel(canvas, "Panel", {0, 0, 1, 1}, {0, 0}, {400, 400});
    GameObject* burst = engine.CreateObject("Burst", &canvas->GetTransform());
    burst->AddComponent<RectTransform>()->anchoredPosition = {200, 0};
    auto* ps = burst->AddComponent<ParticleSystem>();
    // Without this the burst could start with the scene, and the check below for only two panels
    // would not hold.
    ps->_playOnAwake = false;
    ps->_loop = false;
    // 600 a second for 0.05 seconds is about 30 sparks, each living 0.5 seconds, so the whole
    // burst is over about 0.55 seconds after Play.
    ps->_duration = 0.05f;
    ps->_emissionRate = 600;
    ps->_startLifetime = 0.5f;
    ps->_startSpeed = 400;
    ps->_startSize = 20;
    ps->_shape = EmitterShape::Sphere;
    ps->_shapeSize = {1, 1, 1};
    ps->_worldSpace = false;
    ps->SetColor({1, 1, 0, 1});
    Panel(canvas, "Cover", {1, 0, 0, 1}, {0, 300}, {10, 10});

    // The same time step goes to the engine and to Build, which needs it to move the interface's
    // particles. The two zeros mean no picture size.
    const auto build = [&](float dt) {
        engine.Step(dt);
        renderer.Build(engine, 0, 0, dt);
    };
    build(1.0f / 60);
    EXPECT_EQ(renderer.Vertices().size(), 12u) << "not playing: nothing but the two panels";

    ps->Play();
    const Vector2 emitter{480 + 100, 270}; // 200 units right of the centre, in pixels
    float reach = 0;
    for (int frame = 0; frame < 6; ++frame) build(1.0f / 60);
    const auto& v = renderer.Vertices();
    ASSERT_GT(v.size(), 12u + 6u);
    ASSERT_EQ((v.size() - 12u) % 6u, 0u);
    EXPECT_EQ(v.front().color, Color(0, 0, 1, 1)) << "the panel under the burst comes first";
    EXPECT_EQ(v.back().color, Color(1, 0, 0, 1)) << "the widget after it covers it";
    // The burst sits between the two panels in the hierarchy, so their solid quads cannot be
    // merged: solid, dots, solid.
    ASSERT_EQ(renderer.Batches().size(), 3u);
    EXPECT_EQ(renderer.Batches()[1].source, UiBatch::Source::Dot) << "sparks are round, not placeholder tiles";
    // Steps over the sparks alone: it starts after Panel's six vertices, and the condition stops
    // before Cover's last six.
    for (size_t i = 6; i + 6 < v.size(); i += 6) {
        EXPECT_EQ(v[i].color.r, 1.0f);
        EXPECT_NEAR(v[i + 2].position.x - v[i].position.x, 10, 0.01f) << "a 20-unit spark is 10 pixels wide";
        const Vector2 centre = (v[i].position + v[i + 2].position) * 0.5f;
        reach = std::max(reach, glm::length(centre - emitter));
        // 400 units a second at half scale for 6/60 of a second is 20 pixels. The extra pixel
        // allows for sparks that start slightly off the centre.
        EXPECT_LT(glm::length(centre - emitter), 400 * 0.5f * 6 / 60.0f + 1) << "no faster than its speed, in pixels";
    }
    EXPECT_GT(reach, 10) << "the sparks fly apart";

    // Another 40 frames bring the total to 46/60, about 0.77 seconds, well past the last spark's
    // end.
    for (int frame = 0; frame < 40; ++frame) build(1.0f / 60);
    EXPECT_EQ(renderer.Vertices().size(), 12u) << "a burst that ended leaves nothing behind";
}

TEST(Particles, EmitAtTheRateUpToTheMaximumFallAndDie) {
    Engine engine;
    engine.NewEmptyScene("p");
    GameObject* g = engine.CreateObject("Snow");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->SetEmissionRate(100);
    ps->_maxParticles = 30;
    ps->_startLifetime = 1.0f;
    ps->_startSpeed = 0;
    ps->_gravity = 1;
    ps->_shape = EmitterShape::Box;
    // Zero height puts every new particle at the emitter's y of 20, and a width of 10 keeps x
    // within 5 of the centre.
    ps->_shapeSize = {10, 0, 10};
    ps->Play();
    g->GetTransform().SetPosition({0, 20, 0});
    ParticleSimulation sim;
    // Taken after the object is moved to y = 20; an earlier matrix would emit at the old place.
    const Matrix4 m = g->GetTransform().LocalToWorldMatrix();
    sim.Step(*ps, m, 0.1f);
    // 100 a second for 0.1 seconds.
    EXPECT_EQ(sim.Particles().size(), 10u);
    for (const Particle& p : sim.Particles()) {
        EXPECT_NEAR(p.position.y, 20, 1e-4f);
        EXPECT_LE(std::abs(p.position.x), 5.0f);
    }
    sim.Step(*ps, m, 0.5f);
    // Half a second at this rate would add 50 to the 10 already there; the maximum of 30 holds it
    // back.
    EXPECT_EQ(sim.Particles().size(), 30u); // capped
    EXPECT_LT(sim.Particles().front().position.y, 20.0f); // gravity pulls them down
    ps->Stop();
    // Longer than the one second lifetime, so even the newest particle expires in this step.
    sim.Step(*ps, m, 1.1f);
    EXPECT_TRUE(sim.Particles().empty());
    sim.Step(*ps, m, 1.0f);
    EXPECT_TRUE(sim.Particles().empty()); // stopped: nothing new
}

} // namespace
} // namespace fp
