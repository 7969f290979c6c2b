// Frostpath engine: what the navigation sources share (Recast/Detour types; never included
// outside src/engine/navigation).
#pragma once

#include "engine/navigation/NavMeshSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <vector>

namespace fp::nav_detail {

// The bake's input: triangles in world space, every one facing up (ground seen from below is
// ground all the same; Recast judges walkability by the normal alone).
struct Geometry {
    std::vector<float> verts; // x, y, z per vertex
    std::vector<int> tris;    // index triples
    // Recast sees surfaces, not solids: the ground inside a box would stay walkable under its
    // lid. Every box-like collider also clears the floor inside its footprint.
    struct Volume {
        std::vector<float> footprint; // convex, x, y, z per corner
        float ymin = 0, ymax = 0;
        float bmin[2] = {0, 0}, bmax[2] = {0, 0}; // x and z bounds
    };
    std::vector<Volume> volumes;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    int TriangleCount() const { return static_cast<int>(tris.size() / 3); }
};

Geometry CollectGeometry(int layerMask);
uint64_t GeometryHash(const Geometry& geometry, const NavMeshBakeSettings& settings);

// The tile grid over the geometry's bounds.
struct Grid {
    int width = 0, height = 0; // tiles along x and z
};
Grid TileGrid(const Geometry& geometry, const NavMeshBakeSettings& settings);

// One compressed tile-cache layer as the tile cache stores it.
using Layer = std::vector<unsigned char>;
std::vector<Layer> BuildLayers(const Geometry& geometry, const NavMeshBakeSettings& settings, const Grid& grid);

// Calls job(i) for every i below count, spread over a few threads (the caller's among them), and
// returns when all are done; the first exception a job throws is thrown again here.
void ForEachOnWorkers(size_t count, const std::function<void(size_t)>& job);

// One tile of the mesh as dtCreateNavMeshData made it (before the mesh links it to the others).
using MeshTile = std::vector<unsigned char>;

// The cache file: the layers, and the mesh tiles built from them with no obstacle, in the order
// they joined the mesh. False or nothing when it is missing, damaged, of an earlier layout or of
// other geometry.
struct CacheContents {
    std::vector<Layer> layers;
    std::vector<MeshTile> tiles;
};
bool WriteCache(const std::filesystem::path& file, uint64_t hash, const std::vector<Layer>& layers, const std::vector<MeshTile>& tiles);
std::optional<CacheContents> ReadCache(const std::filesystem::path& file, uint64_t hash, const Grid& grid);
// ReadCache in two steps: what needs no scene (reading, the sum, each block's kind and size),
// which may run on another thread and logs nothing, then matching the geometry's hash and tile
// grid (logging a damaged file). Nothing when the file is missing or of an earlier layout.
struct CacheFile {
    std::filesystem::path path;
    bool damaged = false;
    uint64_t hash = 0;
    CacheContents contents;
};
std::optional<CacheFile> LoadCacheFile(const std::filesystem::path& file);
std::optional<CacheContents> MatchCache(std::optional<CacheFile> file, uint64_t hash, const Grid& grid);

// Layers are stored as they are: they are small, and the cache lives on the local disk.
struct PlainCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed, const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer, const int maxBufferSize, int* bufferSize) override;
};

// Walkable polygons get area 0 and flag bit 0, so the query filters (which reject flags 0) pass them.
struct AreaFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

} // namespace fp::nav_detail

namespace fp {

struct NavMeshSystem::Impl {
    ~Impl() { Clear(); }
    void Clear();
    // An empty mesh with its query and crowd, and a tile cache reading the layers (kept here).
    // False (and nothing set up) when Detour refuses.
    bool Create(const nav_detail::Geometry& geometry, const NavMeshBakeSettings& settings, std::vector<nav_detail::Layer> source);
    // Every layer's tile of the mesh, as the tile cache builds it with no obstacle cut in; a copy
    // of each tile the mesh took goes to `kept` when given, in the order they joined.
    void BuildTiles(const nav_detail::Grid& grid, std::vector<nav_detail::MeshTile>* kept = nullptr);
    // Tiles BuildTiles gave before, in the same order: the same mesh without building again.
    void AddTiles(const std::vector<nav_detail::MeshTile>& tiles);
    // The cache file of these layers and tiles, written on another thread; Clear waits for it.
    void WriteCacheLater(std::filesystem::path file, uint64_t hash, std::vector<nav_detail::MeshTile> tiles);
    void FinishCacheWrite();

    nav_detail::PlainCompressor compressor;
    nav_detail::AreaFlags areaFlags;
    dtTileCacheAlloc alloc;
    dtTileCache* tileCache = nullptr;
    // What the tile cache reads its layers from (it does not own them).
    std::vector<nav_detail::Layer> layers;
    // The loaded scene's cache file, read on another thread while the scene starts.
    std::future<std::optional<nav_detail::CacheFile>> cacheRead;
    std::filesystem::path cacheReadPath;
    std::future<void> cacheWrite;
    std::vector<nav_detail::MeshTile> writtenTiles;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int tiles = 0;

    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
    // The crowd's query filters, by area mask: index = the crowd's filter type.
    std::vector<int> filterMasks;

    int FilterFor(int areaMask);
    dtQueryFilter Filter(int areaMask) const;
    // The polygon nearest to p within the box, and the point on it; 0 when none.
    dtPolyRef Nearest(const Vector3& p, const Vector3& halfExtents, int areaMask, Vector3* onMesh) const;
};

} // namespace fp
