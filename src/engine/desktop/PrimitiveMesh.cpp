/*
 * Builds triangle meshes in code: the primitive shapes, height fields and meshes given as plain
 * vertex and triangle lists. Round shapes describe their outline as a profile that Lathe sweeps
 * around y, and Disc closes flat ends; box and plane are made of quads. These helpers append to a
 * mesh and number their indices from the vertices already there, so parts combine in one mesh.
 * Primitives and height fields wind each triangle so that the cross product of its first two edges
 * points to the visible side, and a new shape has to do the same.
 */
#include "engine/desktop/PrimitiveMesh.h"

#include "engine/render/MeshFilter.h"

#include <cmath>

namespace fp {

namespace {

// Around the round shapes at full detail; each coarser level halves both. A multiple of 4 keeps
// their widths exact.
constexpr int kSegments = 16;
constexpr int kRings = 8;

struct Detail {
    int segments, rings;
};

// Levels outside the range take the nearest valid one. One step down from full detail has 8
// segments and 4 rings.
Detail DetailAt(int level) {
    level = level < 0 ? 0 : (level >= kPrimitiveDetails ? kPrimitiveDetails - 1 : level);
    return {kSegments >> level, kRings >> level};
}

// The corners go around the quad, which is split along a to c. Each quad has four vertices of its
// own, so neighbouring faces keep their own flat normals and a box has sharp edges.
void AddQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const Vector2 uvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    int corner = 0;
    for (const Vector3& p : {a, b, c, d}) m.vertices.push_back({p, n, uvs[corner++]});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // Each face wound so its normal points out, in this left-handed world seen from outside.
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    return m;
}

// A surface of revolution around y from a profile of (radius, y, normal radius, normal y) points.
void Lathe(MeshData& m, const std::vector<Vector4>& profile, int segments) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (size_t r = 0; r < profile.size(); ++r) {
        const Vector4& p = profile[r];
        // Spaced by row number, not by length along the profile; a single row would divide by zero
        // and gets 0.
        const float v = profile.size() > 1 ? static_cast<float>(r) / static_cast<float>(profile.size() - 1) : 0.0f;
        // One vertex more than segments: the last repeats the first position with u = 1, so the
        // texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * math::Pi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), si = std::sin(a);
            // The profile's x and y place the point, its z and w turn into the normal.
            m.vertices.push_back({{p.x * c, p.y, p.x * si}, math::Normalized({p.z * c, p.w, p.z * si}), {static_cast<float>(s) / static_cast<float>(segments), v}});
        }
    }
    const auto row = static_cast<uint32_t>(segments) + 1;
    for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s + 1 < row; ++s) {
            // Here a and b lie on the lower row, c and d above them. With 16 segments a row has 17
            // vertices, so r = 1, s = 0 gives a = 17, b = 18, c = 34 and d = 35 from base.
            const uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            // Rows go up the shape; this order faces outward in the left-handed frame.
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    }
}

// The rim gets vertices of its own although a side wall may have the same positions: its normals
// point along y, and sharing them would shade the edge round.
void Disc(MeshData& m, float y, float radius, bool up, int segments) {
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    const Vector3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * math::Pi * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(a), si = std::sin(a);
        m.vertices.push_back({{radius * c, y, radius * si}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * si}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        const uint32_t a = centre + 1 + s, b = a + 1;
        // Angles grow from x towards z, so the upper side needs b before a; the lower side is the
        // mirror case.
        if (up) m.indices.insert(m.indices.end(), {centre, b, a});
        else m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

// Half-sphere rings from the equator towards a pole, offset in y.
void Cap(std::vector<Vector4>& profile, float radius, float yOffset, bool top, int rings) {
    // With 8 rings each cap takes 4 steps and has 5 points.
    const int half = rings / 2;
    for (int r = 0; r <= half; ++r) {
        // The bottom cap counts down from the pole to the equator and the top cap up from it, so a
        // profile joined from both rises all the way, as Lathe's winding needs.
        const int i = top ? r : half - r;
        const float a = static_cast<float>(i) / static_cast<float>(half) * (math::Pi / 2);
        const float sign = top ? 1.0f : -1.0f;
        // The pole exactly on the axis (cos(pi/2) is not quite 0 in floats), so its triangles collapse.
        const float c = i == half ? 0.0f : std::cos(a), si = i == half ? 1.0f : std::sin(a);
        profile.push_back({radius * c, yOffset + sign * radius * si, c, sign * si});
    }
}

MeshData Sphere(Detail d) {
    MeshData m;
    std::vector<Vector4> profile;
    // Goes from the bottom pole to the top: 8 rings make 9 rows, 22.5 degrees apart.
    for (int r = 0; r <= d.rings; ++r) {
        const float a = -math::Pi / 2 + math::Pi * static_cast<float>(r) / static_cast<float>(d.rings);
        const bool pole = r == 0 || r == d.rings; // exactly on the axis, as in Cap
        const float c = pole ? 0.0f : std::cos(a), si = pole ? (r == 0 ? -1.0f : 1.0f) : std::sin(a);
        profile.push_back({0.5f * c, 0.5f * si, c, si});
    }
    Lathe(m, profile, d.segments);
    return m;
}

MeshData Cylinder(Detail d) {
    MeshData m;
    // The two rows have level normals and the same radius, giving a straight wall 2 high and 1
    // across.
    Lathe(m, {{0.5f, -1.0f, 1, 0}, {0.5f, 1.0f, 1, 0}}, d.segments);
    Disc(m, 1.0f, 0.5f, true, d.segments);
    Disc(m, -1.0f, 0.5f, false, d.segments);
    return m;
}

MeshData Capsule(Detail d) {
    MeshData m;
    std::vector<Vector4> profile;
    // Bottom first. Each cap contributes its own equator, at y -0.5 and 0.5, and the strip Lathe
    // makes between them is the straight side; the whole is 2 high.
    Cap(profile, 0.5f, -0.5f, false, d.rings);
    Cap(profile, 0.5f, 0.5f, true, d.rings);
    Lathe(m, profile, d.segments);
    return m;
}

MeshData Cone(Detail d) {
    MeshData m;
    // The slanted side's normal: out by the height, up by the radius.
    const Vector3 n = math::Normalized({1.0f, 0.5f, 0});
    // The tip is a full row of vertices at one point, each with the normal of its own direction,
    // so the shading goes round up to the tip. Half of this strip's triangles collapse there.
    Lathe(m, {{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}}, d.segments);
    Disc(m, -0.5f, 0.5f, false, d.segments);
    return m;
}

MeshData Plane() {
    MeshData m;
    AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return m;
}

} // namespace

// Box and plane look the same at each level, so only the round shapes use the detail.
MeshData BuildPrimitiveMesh(PrimitiveShape shape, int detail) {
    const Detail d = DetailAt(detail);
    switch (shape) {
    case PrimitiveShape::Box: return Box();
    case PrimitiveShape::Sphere: return Sphere(d);
    case PrimitiveShape::Cylinder: return Cylinder(d);
    case PrimitiveShape::Capsule: return Capsule(d);
    case PrimitiveShape::Cone: return Cone(d);
    case PrimitiveShape::Plane: return Plane();
    // A height field cannot be made from a shape alone; it needs samples, which
    // BuildHeightFieldMesh takes. Both cases give an empty mesh.
    case PrimitiveShape::None:
    case PrimitiveShape::HeightField: break;
    }
    return {};
}

// Leaves out triangles that have collapsed to a line or a point, as at the poles. The kept indices
// still refer to the mesh's own vertices. A full-detail sphere has 256 triangles, and 16 collapse
// at each pole, so 224 remain.
std::vector<uint32_t> DrawnTriangles(const MeshData& mesh) {
    std::vector<uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector3 &a = mesh.vertices[mesh.indices[i]].position, &b = mesh.vertices[mesh.indices[i + 1]].position,
                      &c = mesh.vertices[mesh.indices[i + 2]].position;
        // Compares positions, since the collapsed corners are different vertices. Exact equality
        // is enough because the poles are put exactly on the axis.
        if (a == b || b == c || c == a) continue;
        kept.insert(kept.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    }
    return kept;
}

MeshData BuildHeightFieldMesh(int resolution, const Vector3& size, const std::vector<float>& heights) {
    MeshData m;
    // One sample a side would make the spacing below divide by zero, and a wrong count would read
    // past the heights.
    if (resolution < 2 || heights.size() != static_cast<size_t>(resolution) * resolution) return m;
    // There is one gap fewer than samples: 5 samples over a width of 8 lie 2 apart.
    const float sx = size.x / (resolution - 1), sz = size.z / (resolution - 1);
    // Takes the nearest edge sample for positions outside the grid, so the normals can ask for
    // neighbours at the border.
    const auto h = [&](int x, int z) {
        x = x < 0 ? 0 : (x >= resolution ? resolution - 1 : x);
        z = z < 0 ? 0 : (z >= resolution ? resolution - 1 : z);
        return heights[static_cast<size_t>(z) * resolution + x] * size.y;
    };
    for (int z = 0; z < resolution; ++z) {
        for (int x = 0; x < resolution; ++x) {
            // Built from the height difference of the neighbours on both sides. Inside the grid,
            // ground rising 1 for each 1 along x gives (-1, 1, 0) before normalising, leaning away
            // from the rise.
            const Vector3 n = math::Normalized({(h(x - 1, z) - h(x + 1, z)) / (2 * sx), 1.0f, (h(x, z - 1) - h(x, z + 1)) / (2 * sz)});
            const Vector2 uv{static_cast<float>(x) / (resolution - 1), static_cast<float>(z) / (resolution - 1)};
            // The grid starts at the origin and extends to positive x and z; it is not centred.
            m.vertices.push_back({{x * sx, h(x, z), z * sz}, n, uv});
        }
    }
    for (int z = 0; z + 1 < resolution; ++z) {
        for (int x = 0; x + 1 < resolution; ++x) {
            // Samples are stored row by row along x. At resolution 3, x = 1 and z = 1 give a = 4,
            // b = 5, c = 7 and d = 8.
            const auto a = static_cast<uint32_t>(z * resolution + x), b = a + 1, c = a + resolution, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    }
    return m;
}

// Copies the vertices in their order and lays the texture over them from above, by x and z.
MeshData BuildFilterMesh(const Mesh& mesh) {
    MeshData m;
    const auto n = static_cast<uint32_t>(mesh.vertices.size());
    // Given normals count only when there is one for each vertex; otherwise all of them are worked
    // out from the faces.
    const bool withNormals = mesh.normals.size() == mesh.vertices.size();
    for (uint32_t i = 0; i < n; ++i) {
        const Vector3& p = mesh.vertices[i];
        m.vertices.push_back({p, withNormals ? mesh.normals[i] : Vector3{0}, {p.x, p.z}});
    }
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        // A triangle that names a vertex outside the list is dropped whole, before its corners are
        // read. Vertices are not removed, so the other indices stay valid.
        if (a < 0 || b < 0 || c < 0 || static_cast<uint32_t>(a) >= n || static_cast<uint32_t>(b) >= n || static_cast<uint32_t>(c) >= n) continue;
        m.indices.insert(m.indices.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
        if (withNormals) continue;
        // Unnormalised, so a large face weighs more than a sliver beside it.
        const Vector3 face = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        for (int k : {a, b, c}) m.vertices[static_cast<size_t>(k)].normal += face;
    }
    // The sums become unit length only after the last triangle. A vertex no triangle uses, or
    // whose faces cancel out, has a zero sum that cannot be normalised and points up instead.
    if (!withNormals)
        for (MeshVertex& v : m.vertices) v.normal = glm::length(v.normal) > 0 ? math::Normalized(v.normal) : Vector3{0, 1, 0};
    return m;
}

} // namespace fp
