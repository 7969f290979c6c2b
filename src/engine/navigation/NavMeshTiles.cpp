// Frostpath engine: the mesh's tiles built from the tile cache's layers side by side. The tile
// cache builds one tile at a time and adds it to the mesh as it goes; a large scene's first
// frame spent most of its time there, even with every layer read from the cache file.
#include "engine/navigation/NavMeshInternal.h"

#include <DetourCommon.h>

#include <algorithm>
#include <memory>

namespace fp {
namespace {

using namespace nav_detail;

// A built tile in Detour's own allocation, ready to be handed to the mesh.
struct DetourFree {
    void operator()(unsigned char* p) const { dtFree(p); }
};
struct TileData {
    std::unique_ptr<unsigned char, DetourFree> data;
    int size = 0;
};

// The tile cache's own steps for a tile with no obstacle cut in: decompress the layer, regions,
// contours, polygons, then the mesh data. It reads only the tile cache's layer and settings, so
// tiles can be built on several threads at once.
TileData BuildTile(const dtTileCache& cache, dtTileCacheMeshProcess& process, dtCompressedTileRef ref) {
    const dtCompressedTile* tile = cache.getTileByRef(ref);
    if (!tile || !tile->header) return {};
    const dtTileCacheParams& p = *cache.getParams();
    dtTileCacheAlloc alloc;
    PlainCompressor compressor;
    const auto freeLayer = [&](dtTileCacheLayer* l) { dtFreeTileCacheLayer(&alloc, l); };
    const auto freeContours = [&](dtTileCacheContourSet* c) { dtFreeTileCacheContourSet(&alloc, c); };
    const auto freePolys = [&](dtTileCachePolyMesh* m) { dtFreeTileCachePolyMesh(&alloc, m); };

    dtTileCacheLayer* rawLayer = nullptr;
    if (dtStatusFailed(dtDecompressTileCacheLayer(&alloc, &compressor, tile->data, tile->dataSize, &rawLayer))) return {};
    const std::unique_ptr<dtTileCacheLayer, decltype(freeLayer)> layer(rawLayer, freeLayer);
    const int walkableClimb = static_cast<int>(p.walkableClimb / p.ch);
    if (dtStatusFailed(dtBuildTileCacheRegions(&alloc, *layer, walkableClimb))) return {};
    const std::unique_ptr<dtTileCacheContourSet, decltype(freeContours)> contours(dtAllocTileCacheContourSet(&alloc), freeContours);
    if (!contours || dtStatusFailed(dtBuildTileCacheContours(&alloc, *layer, walkableClimb, p.maxSimplificationError, *contours))) return {};
    const std::unique_ptr<dtTileCachePolyMesh, decltype(freePolys)> polys(dtAllocTileCachePolyMesh(&alloc), freePolys);
    if (!polys || dtStatusFailed(dtBuildTileCachePolyMesh(&alloc, *contours, *polys)) || polys->npolys == 0) return {};

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = DT_VERTS_PER_POLYGON;
    params.walkableHeight = p.walkableHeight;
    params.walkableRadius = p.walkableRadius;
    params.walkableClimb = p.walkableClimb;
    params.tileX = tile->header->tx;
    params.tileY = tile->header->ty;
    params.tileLayer = tile->header->tlayer;
    params.cs = p.cs;
    params.ch = p.ch;
    params.buildBvTree = false;
    dtVcopy(params.bmin, tile->header->bmin);
    dtVcopy(params.bmax, tile->header->bmax);
    process.process(&params, polys->areas, polys->flags);
    unsigned char* data = nullptr;
    TileData out;
    if (!dtCreateNavMeshData(&params, &data, &out.size)) return {};
    out.data.reset(data);
    return out;
}

// Hands a tile to the mesh in place of any at its location, as the tile cache does.
bool Join(dtNavMesh& mesh, TileData& t) {
    const auto* header = reinterpret_cast<const dtMeshHeader*>(t.data.get());
    mesh.removeTile(mesh.getTileRefAt(header->x, header->y, header->layer), nullptr, nullptr);
    if (dtStatusFailed(mesh.addTile(t.data.get(), t.size, DT_TILE_FREE_DATA, 0, nullptr))) return false;
    t.data.release(); // the mesh frees it
    return true;
}

} // namespace

void NavMeshSystem::Impl::BuildTiles(const Grid& grid, std::vector<MeshTile>* kept) {
    if (!tileCache || !mesh) return;
    // The tiles join the mesh in the order the tile cache would add them, location by location,
    // so every tile gets the same slot and the same polygon references as when built one by one.
    std::vector<dtCompressedTileRef> refs;
    constexpr int kMaxLayersAt = 32;
    dtCompressedTileRef at[kMaxLayersAt];
    for (int ty = 0; ty < grid.height; ++ty)
        for (int tx = 0; tx < grid.width; ++tx) {
            const int n = tileCache->getTilesAt(tx, ty, at, kMaxLayersAt);
            refs.insert(refs.end(), at, at + n);
        }
    std::vector<TileData> built(refs.size());
    ForEachOnWorkers(refs.size(), [&](size_t i) { built[i] = BuildTile(*tileCache, areaFlags, refs[i]); });
    for (TileData& t : built) {
        if (!t.data) continue;
        // The mesh writes its links into the tile's data: the copy is taken before.
        if (kept) kept->emplace_back(t.data.get(), t.data.get() + t.size);
        if (!Join(*mesh, t) && kept) kept->pop_back();
    }
}

void NavMeshSystem::Impl::AddTiles(const std::vector<MeshTile>& tiles) {
    if (!mesh) return;
    for (const MeshTile& tile : tiles) {
        TileData t;
        t.size = static_cast<int>(tile.size());
        t.data.reset(static_cast<unsigned char*>(dtAlloc(t.size, DT_ALLOC_PERM)));
        if (!t.data) return;
        std::copy(tile.begin(), tile.end(), t.data.get());
        Join(*mesh, t);
    }
}

} // namespace fp
