// Frostpath engine: turning the scene's static colliders into tile-cache layers, and the cache
// file (the layers and the mesh tiles built from them) that spares the second load of a scene the work.
#include "engine/navigation/NavMeshInternal.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/storage/AtomicFile.h"

#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace fp::nav_detail {
namespace {

// Raised whenever the layout of the cache file or of the bake changes.
constexpr uint32_t kCacheVersion = 3;
constexpr char kCacheMagic[8] = {'F', 'P', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr int kMaxLayersPerTile = 32;
// Counts the calling thread too, so at most seven helpers are started.
constexpr size_t kMaxWorkers = 8;

// Stores each triangle facing up, whatever its winding was. With a = (0,0,0), b = (1,0,0) and c =
// (0,0,1) the cross product is (0,-1,0), so it goes in as a, c, b. The undersides of boxes become
// floor this way as well, which the volumes from AddVolume take out again in BuildTile.
void AddTriangle(Geometry& g, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 n = glm::cross(b - a, c - a);
    // The length of n is twice the area, so this drops triangles of less than about 5e-7 square
    // units.
    if (glm::dot(n, n) < 1e-12f) return; // degenerate: nothing to stand on
    // Taken before the vertices go in. Vertices are not shared between triangles: the third
    // triangle has base 6 and the indices 6, 7, 8.
    const int base = static_cast<int>(g.verts.size() / 3);
    // Recast takes the same cross product as its normal; turn the triangle when it faces down.
    const bool down = n.y < 0;
    for (const Vector3& v : {a, down ? c : b, down ? b : c}) g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
    g.tris.insert(g.tris.end(), {base, base + 1, base + 2});
}

// The corners' outline seen from above (their convex hull on the ground plane).
void AddVolume(Geometry& g, const std::array<Vector3, 8>& corners) {
    std::vector<Vector2> pts;
    Geometry::Volume v;
    v.ymin = v.ymax = corners[0].y;
    for (const Vector3& c : corners) {
        pts.emplace_back(c.x, c.z);
        v.ymin = std::min(v.ymin, c.y);
        v.ymax = std::max(v.ymax, c.y);
    }
    // Monotone chain: the points are sorted by x, then by z (held in y). One pass forward builds
    // one side of the hull and one pass back builds the other.
    std::sort(pts.begin(), pts.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Above zero for a counter-clockwise turn, zero for points in line. Popping at zero too
    // removes the doubles an upright box gives, whose top and bottom corners coincide from above.
    auto turn = [](const Vector2& o, const Vector2& a, const Vector2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vector2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Starts at the last point but one, because the last already ends the first side; the lower
    // limit keeps this pass from popping that side's points.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The first point is in the hull twice, at the start and at the end. An upright box ends with
    // k = 5 and keeps four corners, a triangle with k = 4; a vertical sheet gets only to 3.
    if (k < 4) return; // flat from above: nothing inside
    hull.resize(k - 1);
    v.bmin[0] = v.bmax[0] = hull[0].x;
    v.bmin[1] = v.bmax[1] = hull[0].y;
    for (const Vector2& p : hull) {
        // The y of each point is the volume's ymin, which is how the base height gets into
        // GeometryHash. In bmin and bmax, index 0 is x and index 1 is z.
        v.footprint.insert(v.footprint.end(), {p.x, v.ymin, p.y});
        v.bmin[0] = std::min(v.bmin[0], p.x), v.bmax[0] = std::max(v.bmax[0], p.x);
        v.bmin[1] = std::min(v.bmin[1], p.y), v.bmax[1] = std::max(v.bmax[1], p.y);
    }
    g.volumes.push_back(std::move(v));
}

void AddBox(Geometry& g, const Matrix4& m, const Vector3& center, const Vector3& half) {
    std::array<Vector3, 8> c;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on x, y and z: corner 5 (binary 101) is at +x, -y, +z.
        // kFaces relies on this numbering.
        const Vector3 local = center + half * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        c[i] = Vector3(m * glm::vec4(local, 1));
    }
    AddVolume(g, c);
    // Each row walks round one face, so two triangles fanned from its first corner cover it; 2, 3,
    // 7, 6 is the +y face. The winding may differ between rows, as AddTriangle turns what faces
    // down.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : kFaces) {
        AddTriangle(g, c[f[0]], c[f[1]], c[f[2]]);
        AddTriangle(g, c[f[0]], c[f[2]], c[f[3]]);
    }
}

// Adds a collider in world space. Boxes, spheres and capsules go through AddBox and leave a volume
// besides their triangles; meshes and height fields leave triangles only, so nothing is blocked
// out beneath their surface.
void AddShape(Geometry& g, const Collider& collider) {
    const ShapeDesc d = collider.Shape();
    const Matrix4 m = collider.GetTransform().LocalToWorldMatrix();
    auto world = [&](const Vector3& local) { return Vector3(m * glm::vec4(local, 1)); };
    switch (d.kind) {
    case ShapeDesc::Kind::Box: AddBox(g, m, d.center, d.halfExtents); break;
    // Round shapes are rocks and posts to walk around: their boxes do.
    case ShapeDesc::Kind::Sphere: AddBox(g, m, d.center, Vector3(d.radius)); break;
    case ShapeDesc::Kind::Capsule: {
        Vector3 half(d.radius);
        // The half length never falls below the radius: radius 0.5 and height 2 give 1, while
        // height 0.6 gives 0.5 and not 0.3.
        half[std::clamp(d.axis, 0, 2)] = std::max(d.radius, d.height * 0.5f);
        AddBox(g, m, d.center, half);
        break;
    }
    case ShapeDesc::Kind::Mesh: {
        if (!d.vertices || !d.triangles) break;
        const auto& v = *d.vertices;
        const auto& t = *d.triangles;
        // Stops before an incomplete last triple. Adding to i, not subtracting from the unsigned
        // size, keeps an empty list from wrapping round.
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            AddTriangle(g, world(v[t[i]] + d.center), world(v[t[i + 1]] + d.center), world(v[t[i + 2]] + d.center));
        break;
    }
    case ShapeDesc::Kind::HeightField: {
        const int n = d.resolution;
        // at() divides by n - 1 and indexes n * n heights, so a smaller grid or a list of another
        // length adds nothing.
        if (!d.heights || n < 2 || static_cast<int>(d.heights->size()) != n * n) break;
        const auto& h = *d.heights;
        // The first sample lies at d.center and the rest run towards positive x and z, with n - 1
        // steps across the size. With n = 5 and a size of 100, samples are 25 apart and the last
        // is at 100.
        auto at = [&](int x, int z) {
            return world(d.center + Vector3(d.size.x * x / (n - 1), h[z * n + x], d.size.z * z / (n - 1)));
        };
        for (int z = 0; z + 1 < n; ++z)
            for (int x = 0; x + 1 < n; ++x) {
                AddTriangle(g, at(x, z), at(x + 1, z), at(x + 1, z + 1));
                AddTriangle(g, at(x, z), at(x + 1, z + 1), at(x, z + 1));
            }
        break;
    }
    }
}

bool Contributes(const Collider& c, int layerMask) {
    // Triggers block nobody, and what hangs on a rigidbody can move after the bake.
    if (c.IsTrigger() || c.AttachedRigidbody()) return false;
    // The mask keeps the shift inside 32 bits; layer 33 would test the same bit as layer 1.
    if (!(layerMask & (1 << (c.Layer() & 31)))) return false;
    // Obstacles carve their own hole and can go away; walkers must not walk on themselves.
    return !c.GetComponentInParent<NavMeshObstacle>() && !c.GetComponentInParent<NavMeshAgent>();
}

// FNV-1a over bytes, continuing from h so that several blocks can be chained into one hash. A size
// of zero returns h unchanged.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
constexpr uint64_t kFnvBasis = 14695981039346656037ull;

// The cache file's sum, taken a word at a time: the file is megabytes, and a byte at a time the
// sum took longer than the rest of reading the mesh back, in the scene's first frame. Each step
// is a bijection of the running value, so any one changed word changes the sum.
uint64_t FileSum(const char* data, size_t size) {
    uint64_t h = kFnvBasis;
    size_t i = 0;
    for (; i + sizeof h <= size; i += sizeof h) {
        uint64_t word;
        // Copied out, so the data needs no alignment for 64-bit reads.
        std::memcpy(&word, data + i, sizeof word);
        h = (h ^ word) * 1099511628211ull;
    }
    // The bytes that fill no whole word go in one at a time: 20 bytes are two words and then four
    // single bytes.
    return Fnv(h, data + i, size - i);
}

// Turns the world-unit settings into cells. cellSize and cellHeight must be above zero, as the
// counts divide by them.
rcConfig TileConfig(const NavMeshBakeSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the agent in cells is never smaller or
    // a better climber than the one asked for. With cells 0.25 high, a height of 1.8 needs 8 cells
    // and a climb of 0.4 allows 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Erosion eats inwards from whatever edge it sees, so each tile rasterises a margin wider than
    // the radius. A radius of 3 cells gives a border of 6, and a 48-cell tile becomes 60 cells
    // wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;
    return cfg;
}

// These return Recast's objects through its own free functions, on the early returns of BuildTile
// too.
struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct LayerSetDeleter { void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); } };

// The layers of one tile, from the triangles that reach into it.
void BuildTile(rcContext& ctx, const Geometry& g, const std::vector<int>& tris, const rcConfig& base, int tx, int ty, std::vector<Layer>& out) {
    rcConfig cfg = base;
    const float tileWorld = cfg.tileSize * cfg.cs;
    // The tile's square plus its border on x and z. With 48 cells of 0.25 and a border of 6, tile
    // 1 covers 12 to 24 from the scene's minimum and rasterises 10.5 to 25.5.
    cfg.bmin[0] = g.bmin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = g.bmin[1];
    cfg.bmin[2] = g.bmin[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = g.bmin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = g.bmax[1];
    cfg.bmax[2] = g.bmin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    // A failed step here or below leaves out as it was, so the tile simply has no layers.
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return;
    std::vector<int> local;
    local.reserve(tris.size() * 3);
    // Only the index triples are picked out; they still point into the whole vertex list, which is
    // passed along unchanged.
    for (int t : tris) local.insert(local.end(), {g.tris[t * 3], g.tris[t * 3 + 1], g.tris[t * 3 + 2]});
    const int nt = static_cast<int>(tris.size());
    // Triangles start as unwalkable and only those within the slope limit are marked. The steep
    // ones are still rasterised, so walls stand in the way.
    std::vector<unsigned char> areas(nt, RC_NULL_AREA);
    const int nv = static_cast<int>(g.verts.size() / 3);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, local.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, local.data(), areas.data(), nt, *solid, cfg.walkableClimb)) return;
    // This filter makes low spans next to walkable ones walkable again, so it must run before the
    // ledge filter, whose result it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return;
    // Not needed once the compact form exists; freed now because several workers hold tiles at the
    // same time.
    solid.reset();
    // The floor inside a solid, up to just below its top (which stays walkable where it is flat).
    const float climb = cfg.walkableClimb * cfg.ch;
    for (const Geometry::Volume& v : g.volumes) {
        if (v.bmax[0] < cfg.bmin[0] || v.bmin[0] > cfg.bmax[0] || v.bmax[1] < cfg.bmin[2] || v.bmin[1] > cfg.bmax[2]) continue;
        // The range starts a climb below the base, to catch the floor the solid stands on, and
        // ends two cells under the top. A box from 0 to 1 with cells 0.25 high and a climb of one
        // cell blocks -0.25 to 0.5, leaving its top at 1 walkable.
        rcMarkConvexPolyArea(&ctx, v.footprint.data(), static_cast<int>(v.footprint.size() / 3), v.ymin - climb,
                             v.ymax - cfg.ch * 2, RC_NULL_AREA, *chf);
    }
    // Comes after the volumes are marked, so that walkers keep their radius away from solids as
    // well as from walls and ledges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return;
    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
    if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) return;

    PlainCompressor comp;
    for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        std::copy(layer.bmin, layer.bmin + 3, header.bmin);
        std::copy(layer.bmax, layer.bmax + 3, header.bmax);
        // The header has one byte for each of these, so a tile can be at most 255 cells wide.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        // A layer that cannot be built is left out, and the tile's other floors are kept.
        if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &data, &size))) continue;
        // The bytes are copied so that the vector owns them; Detour's buffer goes back through
        // dtFree.
        out.emplace_back(data, data + size);
        dtFree(data);
    }
    if (lset->nlayers > kMaxLayersPerTile)
        Log::Warning("navigation: tile {},{} has {} floors; the highest beyond {} are left out", tx, ty, lset->nlayers, kMaxLayersPerTile);
}

// The bytes a mesh tile's header says it holds, laid out as the mesh reads them: a stored tile
// of any other size would send the mesh reading past its end.
uint64_t MeshTileSize(const dtMeshHeader& h) {
    // Each section is padded to a multiple of four bytes: 5 becomes 8, and 8 stays 8.
    const auto part = [](uint64_t bytes) { return (bytes + 3) & ~uint64_t(3); };
    // Widened to 64 bits before multiplying, so a huge count from a bad file cannot wrap into a
    // plausible size.
    const auto count = [](int n) { return static_cast<uint64_t>(n); };
    // Zero matches no stored tile, since the reader has already required at least a header's worth
    // of bytes.
    if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 || h.detailTriCount < 0 ||
        h.bvNodeCount < 0 || h.offMeshConCount < 0)
        return 0;
    return part(sizeof(dtMeshHeader)) + part(sizeof(float) * 3 * count(h.vertCount)) + part(sizeof(dtPoly) * count(h.polyCount)) +
           part(sizeof(dtLink) * count(h.maxLinkCount)) + part(sizeof(dtPolyDetail) * count(h.detailMeshCount)) +
           part(sizeof(float) * 3 * count(h.detailVertCount)) + part(4 * count(h.detailTriCount)) + part(sizeof(dtBVNode) * count(h.bvNodeCount)) +
           part(sizeof(dtOffMeshConnection) * count(h.offMeshConCount));
}

void LogDamaged(const std::filesystem::path& file) { Log::Warning("navigation: the cached mesh {} is damaged; baking again", file.string()); }

// Writes the value's bytes as they lie in memory, so it suits plain values without pointers, and
// Take must read the same type in the same order.
template <class T> void Put(std::string& out, const T& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
template <class T> bool Take(std::string_view in, size_t& at, T& v) {
    // at never passes the end, so the subtraction cannot wrap. On failure neither at nor v
    // changes.
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

} // namespace

// Copies without compressing: blocks are larger, but packing and unpacking cost one memcpy.
// Nothing is written when the target is too small.
dtStatus PlainCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed, const int maxCompressedSize, int* compressedSize) {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, bufferSize);
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus PlainCompressor::decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, compressedSize);
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

void AreaFlags::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        // Must come before the flag is made: Recast's walkable area is 63, which would give bit
        // 15, while area 0 gives flag 1.
        if (polyAreas[i] == RC_WALKABLE_AREA) polyAreas[i] = NavMesh::WalkableArea;
        // There are 16 flag bits, so the area is cut to 0 to 15; area 17 would share the bit of
        // area 1.
        polyFlags[i] = static_cast<unsigned short>(1u << (polyAreas[i] & 15));
    }
}

// Runs job once for each index below count, in no fixed order, and returns when all threads are
// done. Workers draw indices from a shared counter, so a slow job does not hold up the rest. If
// jobs throw, the first exception caught is thrown again on the calling thread.
void ForEachOnWorkers(size_t count, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            for (size_t i = next++; i < count; i = next++) job(i);
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure) failure = std::current_exception();
            // Moves the counter to the end so that no further job starts; those already running
            // still finish.
            next = count;
        }
    };
    // hardware_concurrency may be 0 when unknown, hence the floor of one. Three jobs on 16 cores
    // use three workers: two helpers and the caller.
    const size_t workers = std::min<size_t>({count, kMaxWorkers, std::max(1u, std::thread::hardware_concurrency())});
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < workers; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no thread to be had: fewer hands do the same work
        }
    }
    work();
    // The helpers use this function's locals by reference, so they must all end before it returns
    // or throws. After this, failure can be read without the lock.
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}

Geometry CollectGeometry(int layerMask) {
    Geometry g;
    // Every collider of a large scene, in the scene's first frame: by type, not by cast.
    for (Collider* c : match::FindAll<Collider>())
        if (Contributes(*c, layerMask)) AddShape(g, *c);
    // Without vertices there are no bounds to calculate, so a caller has to check for empty
    // geometry before relying on them.
    if (g.verts.empty()) return g;
    rcCalcBounds(g.verts.data(), static_cast<int>(g.verts.size() / 3), g.bmin, g.bmax);
    g.bmax[1] += 1.0f; // room above the highest floor for the agents standing on it
    return g;
}

// Identifies a bake by its settings and geometry. The order of the triangles counts as well, so
// the same colliders gathered in another order give another hash and a new bake.
uint64_t GeometryHash(const Geometry& g, const NavMeshBakeSettings& s) {
    uint64_t h = Fnv(kFnvBasis, &kCacheVersion, sizeof kCacheVersion);
    // All as floats, so the array has no padding bytes that could change the hash from run to run.
    const float fields[] = {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, float(s.tileSize)};
    h = Fnv(h, fields, sizeof fields);
    h = Fnv(h, g.verts.data(), g.verts.size() * sizeof(float));
    for (const Geometry::Volume& v : g.volumes) h = Fnv(h, v.footprint.data(), v.footprint.size() * sizeof(float));
    return Fnv(h, g.tris.data(), g.tris.size() * sizeof(int));
}

Grid TileGrid(const Geometry& g, const NavMeshBakeSettings& s) {
    const float tileWorld = s.tileSize * s.cellSize;
    Grid grid;
    // Rounded up so the last part-filled tile is included: 100 units over tiles of 12 need 9. At
    // least one tile, even when the scene has no extent on that axis.
    grid.width = std::max(1, static_cast<int>(std::ceil((g.bmax[0] - g.bmin[0]) / tileWorld)));
    grid.height = std::max(1, static_cast<int>(std::ceil((g.bmax[2] - g.bmin[2]) / tileWorld)));
    return grid;
}

std::vector<Layer> BuildLayers(const Geometry& g, const NavMeshBakeSettings& s, const Grid& grid) {
    const rcConfig cfg = TileConfig(s);
    const float tileWorld = s.tileSize * s.cellSize;
    const float border = cfg.borderSize * cfg.cs;
    // Each triangle goes to the tiles its bounds reach (with the border every tile rasterises).
    std::vector<std::vector<int>> buckets(static_cast<size_t>(grid.width) * grid.height);
    for (int t = 0; t < g.TriangleCount(); ++t) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.verts[g.tris[t * 3 + k] * 3];
            lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
        }
        // Widening by the border also gives a triangle to the neighbours that rasterise it. With
        // tiles of 12 and a border of 1.5, one from 12.5 to 14 goes to tiles 0 and 1. The clamp
        // catches what the border pushes off the grid.
        const int x0 = std::clamp(static_cast<int>(std::floor((lo[0] - border - g.bmin[0]) / tileWorld)), 0, grid.width - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((hi[0] + border - g.bmin[0]) / tileWorld)), 0, grid.width - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((lo[1] - border - g.bmin[2]) / tileWorld)), 0, grid.height - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((hi[1] + border - g.bmin[2]) / tileWorld)), 0, grid.height - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z) * grid.width + x].push_back(t);
    }
    // A scene's first bake is the slowest frame a player meets (no cache yet): the tiles are
    // independent, and the layers join in tile order, giving the same mesh whichever worker built
    // which tile.
    std::vector<size_t> busy;
    for (size_t i = 0; i < buckets.size(); ++i)
        if (!buckets[i].empty()) busy.push_back(i);
    // Sized before the workers start: each job writes only its own slot, so no lock is needed.
    std::vector<std::vector<Layer>> perTile(buckets.size());
    ForEachOnWorkers(busy.size(), [&](size_t job) {
        const size_t i = busy[job];
        // One context per job, so workers share none; false turns its log and timers off.
        rcContext ctx(false);
        // Undoes the bucket index: on a grid 9 wide, bucket 20 is x 2, z 2.
        BuildTile(ctx, g, buckets[i], cfg, static_cast<int>(i % grid.width), static_cast<int>(i / grid.width), perTile[i]);
    });
    std::vector<Layer> layers;
    for (std::vector<Layer>& tile : perTile)
        for (Layer& layer : tile) layers.push_back(std::move(layer));
    return layers;
}

// Layout: magic, version, hash, then the layers and the mesh tiles, each as a count followed by
// size and bytes per block, and last the sum. LoadCacheFile reads in this order, so a change here
// needs one there and a new kCacheVersion.
bool WriteCache(const std::filesystem::path& file, uint64_t hash, const std::vector<Layer>& layers, const std::vector<MeshTile>& tiles) {
    std::string out(kCacheMagic, sizeof kCacheMagic);
    Put(out, kCacheVersion);
    Put(out, hash);
    for (const std::vector<std::vector<unsigned char>>* blocks : {&layers, &tiles}) {
        Put(out, static_cast<uint32_t>(blocks->size()));
        for (const std::vector<unsigned char>& b : *blocks) {
            Put(out, static_cast<uint32_t>(b.size()));
            out.append(reinterpret_cast<const char*>(b.data()), b.size());
        }
    }
    // The sum is worked out before it is appended, so it covers everything but itself.
    Put(out, FileSum(out.data(), out.size()));
    return WriteFileAtomic(file, out);
}

// Gives nothing when there is no readable file or its version differs, a result marked damaged
// when the content fails a check, and otherwise the blocks. The hash is only read here; MatchCache
// compares it.
std::optional<CacheFile> LoadCacheFile(const std::filesystem::path& file) {
    const std::optional<std::string> in = ReadFile(file);
    if (!in) return std::nullopt;
    CacheFile out;
    out.path = file;
    // Told by the bake, on the main thread: this may run on another.
    const auto damaged = [&] {
        out.damaged = true;
        // Drops the blocks read before the fault, so a damaged result never carries half a mesh.
        out.contents = {};
        return std::optional<CacheFile>(std::move(out));
    };
    uint64_t sum = 0;
    uint32_t version = 0;
    // At least 8 + 4 + 8 = 20 bytes, which the reads and the subtraction of the sum's size below
    // depend on.
    if (in->size() < sizeof kCacheMagic + sizeof version + sizeof sum || std::memcmp(in->data(), kCacheMagic, sizeof kCacheMagic) != 0)
        return damaged();
    // A file of an earlier layout is summed another way: it is replaced, not reported.
    std::memcpy(&version, in->data() + sizeof kCacheMagic, sizeof version);
    if (version != kCacheVersion) return std::nullopt;
    const std::string_view body(in->data(), in->size() - sizeof sum);
    std::memcpy(&sum, body.data() + body.size(), sizeof sum);
    if (FileSum(body.data(), body.size()) != sum) return damaged();
    size_t at = sizeof kCacheMagic + sizeof version;
    if (!Take(body, at, out.hash)) return damaged();
    // Each block is a size and its bytes, checked by what it must start with.
    const auto readBlocks = [&](std::vector<std::vector<unsigned char>>& blocks, size_t headerSize, auto&& plausible) {
        uint32_t count = 0;
        if (!Take(body, at, count)) return false;
        // The count is not used to reserve memory: a false one just runs out of bytes at the next
        // Take.
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t size = 0;
            // The size is checked against the header before plausible runs, since that copies a
            // whole header from the block.
            if (!Take(body, at, size) || size < headerSize || body.size() - at < size) return false;
            // Read as the block's own byte type: a copy between equal types is sure to be one block move.
            const auto* block = reinterpret_cast<const unsigned char*>(body.data() + at);
            if (!plausible(block, size)) return false;
            blocks.emplace_back(block, block + size);
            at += size;
        }
        return true;
    };
    const auto layerFits = [](const unsigned char* block, uint32_t) {
        dtTileCacheLayerHeader header;
        std::memcpy(&header, block, sizeof header);
        return header.magic == DT_TILECACHE_MAGIC && header.version == DT_TILECACHE_VERSION;
    };
    const auto tileFits = [](const unsigned char* block, uint32_t size) {
        dtMeshHeader header;
        // Copied because a block can start at any offset in the file, while the struct needs
        // alignment.
        std::memcpy(&header, block, sizeof header);
        return header.magic == DT_NAVMESH_MAGIC && header.version == DT_NAVMESH_VERSION && header.layer >= 0 && MeshTileSize(header) == size;
    };
    // Bytes left over after the last block count as damage too.
    if (!readBlocks(out.contents.layers, sizeof(dtTileCacheLayerHeader), layerFits) ||
        !readBlocks(out.contents.tiles, sizeof(dtMeshHeader), tileFits) || at != body.size())
        return damaged();
    return out;
}

// Decides on the calling thread whether a loaded file serves this scene, and logs damage that
// LoadCacheFile could only mark. A different hash is no damage, so it leads to a bake without a
// warning. The blocks are moved out, not copied.
std::optional<CacheContents> MatchCache(std::optional<CacheFile> file, uint64_t hash, const Grid& grid) {
    if (file && file->damaged) LogDamaged(file->path);
    if (!file || file->damaged || file->hash != hash) return std::nullopt; // none, or other geometry: bake
    // Blocks must name a tile of the grid worked out from the present geometry; a single one
    // outside it rejects the whole file.
    const auto onGrid = [&](int x, int y) { return x >= 0 && x < grid.width && y >= 0 && y < grid.height; };
    // Both kinds of block were checked to hold at least their header.
    const bool fits = std::all_of(file->contents.layers.begin(), file->contents.layers.end(), [&](const Layer& layer) {
        const auto* header = reinterpret_cast<const dtTileCacheLayerHeader*>(layer.data());
        return onGrid(header->tx, header->ty);
    }) && std::all_of(file->contents.tiles.begin(), file->contents.tiles.end(), [&](const MeshTile& tile) {
        const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data());
        return onGrid(header->x, header->y);
    });
    if (!fits) {
        LogDamaged(file->path);
        return std::nullopt;
    }
    return std::move(file->contents);
}

// Loads and matches in one go, for a caller that has not loaded the file beforehand.
std::optional<CacheContents> ReadCache(const std::filesystem::path& file, uint64_t hash, const Grid& grid) {
    return MatchCache(LoadCacheFile(file), hash, grid);
}

} // namespace fp::nav_detail
