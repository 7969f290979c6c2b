/*
 * Owns the navigation mesh of the active scene: loads it from a cache file or bakes it on first
 * need, answers position and path queries on it, and drives agents through a Detour crowd. Loading
 * a scene only marks a bake as due; EnsureBaked runs it later, from a query, a new agent or
 * AfterUpdate. Each frame then cuts changed obstacles into the tiles, advances the crowd and
 * copies its positions back to the transforms. Agents and obstacles register themselves and stay
 * listed when the mesh is dropped, so the next bake can place them again. An agent's _crowdIndex
 * of -1 means it is not in the crowd.
 */
#include "engine/navigation/NavMeshSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshInternal.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/runner/Services.h"
#include "engine/storage/DataFolder.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

namespace fp {
namespace {

using namespace nav_detail;

constexpr float kMaxAgentRadius = 1.5f;
// Size of the query's search node pool; a search that exhausts it returns a partial path.
constexpr int kQueryNodes = 8192;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// How far from a wanted destination the mesh may lie for an agent to head there.
const Vector3 kDestinationExtents{4, 8, 4};
// Obstacles moved less than this stay where they were cut in.
constexpr float kObstacleMoveTolerance = 0.05f;
// Tiles rebuilt per frame at most (each rebuild is one tile cache update).
constexpr int kMaxTileRebuildsPerFrame = 256;
// Beyond this the bake would run for minutes (a ground collider scaled twice over reaches
// kilometres); animals never roam that far from a scene's middle.
constexpr float kMaxBakeExtent = 1024;

// Relies on x, y and z lying next to each other as floats. The pointer is good only as long as v
// itself.
const float* F(const Vector3& v) { return &v.x; }
Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

// Half extents of the box searched when an agent is put on the mesh. Radius 0.3 gives 1 m to each
// side (the minimum), radius 0.8 gives 1.6 m.
Vector3 PlacementExtents(const NavMeshAgent& agent) {
    const float side = std::max(1.0f, agent.Radius() * 2);
    return {side, std::max(2.0f, agent.Height()), side};
}

// Different scenes may share a file name: "Ice Lake" and "Ice_Lake" both give Ice_Lake.navmesh,
// and the geometry hash handed to MatchCache has to tell them apart. The cast matters because
// isalnum is undefined for negative char values.
std::string CacheName(const std::string& scene) {
    std::string out;
    for (char c : scene) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return (out.empty() ? "scene" : out) + ".navmesh";
}

// Empty without a cache folder.
std::filesystem::path SceneCacheFile(const std::filesystem::path& folder, const std::string& scene) {
    // An empty path means no caching; Bake and OnSceneLoaded test for it before they read or
    // write.
    return folder.empty() ? folder : folder / CacheName(scene);
}

} // namespace

// Drops the mesh but keeps the registered agents and obstacles, reset to "not placed". Works on a
// half-built or empty state too, as the dtFree functions accept null, so Create can call it after
// any failure.
void NavMeshSystem::Impl::Clear() {
    FinishCacheWrite(); // it reads the layers
    // The crowd and the query point into the mesh, so they go before it; the tile cache points
    // into the layers, so those are cleared after it.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    dtFreeTileCache(tileCache);
    layers.clear();
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    tileCache = nullptr;
    tiles = 0;
    filterMasks.clear();
    // An index into the old crowd would name some other agent's slot in the next one.
    for (NavMeshAgent* a : agents) a->_crowdIndex = -1;
    for (NavMeshObstacle* o : obstacles) {
        o->_ref = 0;
        o->_dirty = true;
    }
}

// The write reads layers and writtenTiles through this, on another thread. Neither may change
// until FinishCacheWrite has returned, which is why it is called before writtenTiles is replaced.
void NavMeshSystem::Impl::WriteCacheLater(std::filesystem::path file, uint64_t hash, std::vector<MeshTile> tiles) {
    FinishCacheWrite();
    writtenTiles = std::move(tiles);
    // A scene's first bake is the slowest frame a player meets; waiting there for the disk to
    // take the file (megabytes, flushed) added tens of milliseconds to it.
    const auto write = [this, file, hash] {
        // Caught here because the future would otherwise throw it again from get(), which the
        // destructor reaches through Clear.
        try {
            WriteCache(file, hash, layers, writtenTiles);
        } catch (const std::exception& e) {
            Log::Error("navigation: the mesh cache {} could not be written ({})", file.string(), e.what());
        }
    };
    try {
        cacheWrite = std::async(std::launch::async, write);
    } catch (const std::system_error&) {
        write(); // no thread to be had
    }
}

// Blocks until a running write is done, then frees the tile copies. get() leaves the future
// invalid, so a second call does not wait.
void NavMeshSystem::Impl::FinishCacheWrite() {
    if (cacheWrite.valid()) cacheWrite.get();
    writtenTiles.clear();
}

// Builds the empty structures and hands the layers to the tile cache; the mesh has no tiles until
// BuildTiles or AddTiles runs. Takes over source, and any earlier mesh is gone even when this
// fails.
bool NavMeshSystem::Impl::Create(const Geometry& geometry, const NavMeshBakeSettings& settings, std::vector<Layer> source) {
    Clear();
    // Detour packs tile and polygon numbers into one reference, so slots are a power of two. 300
    // layers give 512 slots and 9 tile bits.
    const int slots = static_cast<int>(dtNextPow2(static_cast<unsigned>(std::max<size_t>(1, source.size()))));
    const int tileBits = static_cast<int>(dtIlog2(static_cast<unsigned>(slots)));
    dtTileCacheParams tcp{};
    // The tile cache and the mesh must agree on origin and tile size, or a rebuilt tile would land
    // in the wrong place.
    dtVcopy(tcp.orig, geometry.bmin);
    tcp.cs = settings.cellSize;
    tcp.ch = settings.cellHeight;
    tcp.width = settings.tileSize;
    tcp.height = settings.tileSize;
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.agentMaxClimb;
    tcp.maxSimplificationError = 1.3f;
    tcp.maxTiles = slots;
    tcp.maxObstacles = settings.maxObstacles;
    dtNavMeshParams np{};
    dtVcopy(np.orig, geometry.bmin);
    np.tileWidth = settings.tileSize * settings.cellSize;
    np.tileHeight = np.tileWidth;
    np.maxTiles = slots;
    // Tile and polygon bits share 22 bits, leaving 10 of a 32-bit reference for the salt that
    // exposes stale references. 9 tile bits leave 13, so 8192 polygons per tile; 64 slots or fewer
    // reach the cap of 16 bits.
    np.maxPolys = 1 << std::min(16, 22 - tileBits);

    tileCache = dtAllocTileCache();
    mesh = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    crowd = dtAllocCrowd();
    // The tile cache keeps pointers to alloc, compressor and areaFlags, which is why they are
    // members of Impl.
    if (!tileCache || dtStatusFailed(tileCache->init(&tcp, &alloc, &compressor, &areaFlags)) || !mesh || dtStatusFailed(mesh->init(&np)) ||
        !query || dtStatusFailed(query->init(mesh, kQueryNodes)) || !crowd || !crowd->init(settings.maxAgents, kMaxAgentRadius, mesh)) {
        Clear();
        return false;
    }
    // The tile cache only ever reads a layer (each rebuild decompresses a copy): it reads them
    // where they are, which spares the first frame copying the cache file's megabytes again.
    layers = std::move(source);
    // Flags of 0 leave the bytes owned by layers, so no layer may be resized or freed while the
    // tile cache lives.
    for (Layer& layer : layers) tileCache->addTile(layer.data(), static_cast<int>(layer.size()), 0, nullptr);
    return true;
}

// Only the low 16 bits count, as Detour's polygon flags are that wide; a mask of -1 becomes 0xffff
// and passes every polygon with a flag set.
dtQueryFilter NavMeshSystem::Impl::Filter(int areaMask) const {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    return filter;
}

// Gives each distinct mask a filter slot in order of first use, kept until Clear. The whole int is
// compared, so -1 and 0xffff take two slots although they filter alike. Needs a crowd.
int NavMeshSystem::Impl::FilterFor(int areaMask) {
    for (size_t i = 0; i < filterMasks.size(); ++i)
        if (filterMasks[i] == areaMask) return static_cast<int>(i);
    if (filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Log::Warning("navigation: more than {} different area masks; mask {} walks with the first", DT_CROWD_MAX_QUERY_FILTER_TYPE, areaMask);
        return 0;
    }
    filterMasks.push_back(areaMask);
    const int index = static_cast<int>(filterMasks.size() - 1);
    *crowd->getEditableFilter(index) = Filter(areaMask);
    return index;
}

// Also returns 0 before there is a mesh, which spares callers a check of query. onMesh is left
// untouched whenever the result is 0.
dtPolyRef NavMeshSystem::Impl::Nearest(const Vector3& p, const Vector3& halfExtents, int areaMask, Vector3* onMesh) const {
    if (!query) return 0;
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef ref = 0;
    float nearest[3];
    // Success with a zero reference means nothing was in the box.
    if (dtStatusFailed(query->findNearestPoly(F(p), F(halfExtents), &filter, &ref, nearest)) || !ref) return 0;
    if (onMesh) *onMesh = V(nearest);
    return ref;
}

NavMeshSystem::NavMeshSystem() : _impl(std::make_unique<Impl>()) {}

// Components that outlive the system must not call back into it. They are still listed when Impl's
// destructor runs Clear, which writes to them, so a component has to leave the lists before it
// dies.
NavMeshSystem::~NavMeshSystem() {
    for (NavMeshAgent* a : _impl->agents) a->_system = nullptr;
    for (NavMeshObstacle* o : _impl->obstacles) o->_system = nullptr;
}

NavMeshSystem& NavMeshSystem::Get() { return Engine::Current().GetOrAddSystem<NavMeshSystem>(); }

// Unlike Get, never creates the system.
NavMeshSystem* NavMeshSystem::TryGet() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<NavMeshSystem>() : nullptr;
}

std::filesystem::path NavMeshSystem::CacheFolder() const {
    // A folder that was set wins even when empty, which switches the cache off.
    if (_cacheFolderSet) return _cacheFolder;
    if (Services::Installed()) return Services::DataFolder() / "cache" / "navmesh";
    return {};
}

bool NavMeshSystem::HasMesh() const { return _impl->tiles > 0; }
int NavMeshSystem::TileCount() const { return _impl->tiles; }

// Replaces the mesh, from the cache file if it matches the geometry and from a fresh build
// otherwise, then places all registered agents and obstacles. False when no walkable mesh came
// out.
bool NavMeshSystem::Bake() {
    Impl& m = *_impl;
    m.Clear();
    // Cleared before any work: AgentWarp below calls EnsureBaked, which would start this bake
    // again. It also keeps a failed bake from being repeated by every query.
    _bakeDue = false;
    _lastSource = BakeSource::None;
    // A read begun when the scene loaded serves the bake that follows it, and no later one.
    std::future<std::optional<CacheFile>> early = std::move(m.cacheRead);
    Geometry geometry = CollectGeometry(BakeLayerMask);
    Scene* scene = Engine::Current().ActiveScene();
    const std::string sceneName = scene ? scene->Name() : std::string("scene");
    if (geometry.tris.empty()) {
        Log::Info("navigation: '{}' has no static ground; animals there cannot walk", sceneName);
        return false;
    }
    // Only the bounds are cut, not the triangles, and this comes before the grid and hash are
    // computed from the geometry. Bounds of -1500 to 2500 have their middle at 500 and become -12
    // to 1012.
    for (int axis : {0, 2}) {
        const float extent = geometry.bmax[axis] - geometry.bmin[axis];
        if (extent <= kMaxBakeExtent) continue;
        Log::Warning("navigation: '{}' reaches {:.0f} m across; only the middle {:.0f} m are walkable", sceneName, extent, kMaxBakeExtent);
        const float middle = (geometry.bmax[axis] + geometry.bmin[axis]) / 2;
        geometry.bmin[axis] = middle - kMaxBakeExtent / 2;
        geometry.bmax[axis] = middle + kMaxBakeExtent / 2;
    }
    const Grid grid = TileGrid(geometry, settings);
    const uint64_t hash = GeometryHash(geometry, settings);
    const std::filesystem::path folder = CacheFolder();
    const std::filesystem::path file = SceneCacheFile(folder, sceneName);

    std::optional<CacheFile> read;
    // The paths differ when the cache folder changed after the scene loaded; the early result is
    // then dropped. get() waits if the read is still running.
    const bool readAlready = early.valid() && m.cacheReadPath == file;
    if (readAlready) read = early.get();
    else if (!file.empty()) read = LoadCacheFile(file);

    std::vector<Layer> layers;
    std::vector<MeshTile> tiles;
    if (auto cached = MatchCache(std::move(read), hash, grid)) {
        layers = std::move(cached->layers);
        tiles = std::move(cached->tiles);
        _lastSource = BakeSource::Cache;
    } else {
        layers = BuildLayers(geometry, settings, grid);
        _lastSource = BakeSource::Baked;
    }
    // Counted now, because the move into Create empties the vector.
    const size_t layerCount = layers.size();
    if (!m.Create(geometry, settings, std::move(layers))) {
        Log::Error("navigation: could not set up the mesh of '{}' ({} tiles)", sceneName, layerCount);
        return false;
    }
    if (_lastSource == BakeSource::Cache) {
        m.AddTiles(tiles);
    } else {
        // Tile copies are made only if a file will take them. They are taken before
        // UpdateObstacles runs, so no obstacle is baked into the cache.
        m.BuildTiles(grid, file.empty() ? nullptr : &tiles);
        if (!file.empty() && EnsureFolder(folder)) m.WriteCacheLater(file, hash, std::move(tiles));
    }
    // Counts layers; it stays 0 after an early return, since Clear zeroed it.
    m.tiles = static_cast<int>(layerCount);

    // Moves each agent's transform onto the mesh and drops its destination. An agent with no
    // ground near keeps index -1 and is skipped by Step.
    for (NavMeshAgent* a : m.agents) AgentWarp(*a, a->GetTransform().Position());
    UpdateObstacles();
    return m.tiles > 0;
}

// While the scene is loading the bake stays due, so callers must cope with a missing mesh.
void NavMeshSystem::EnsureBaked() {
    if (_bakeDue && !Engine::Current().Loading()) Bake();
}

void NavMeshSystem::FinishCacheWrite() { _impl->FinishCacheWrite(); }

void NavMeshSystem::OnSceneLoaded(Scene& scene) {
    _bakeDue = true;
    // The scene's first frame bakes: reading a large scene's cache file and checking its sum
    // takes milliseconds, done meanwhile on another thread while the scene's objects start.
    Impl& m = *_impl;
    // Assigning over a future from std::async waits for its thread, so at most one early read
    // runs. The pending write is finished next because it may be writing the very file about to be
    // read.
    m.cacheRead = {};
    m.FinishCacheWrite();
    m.cacheReadPath = SceneCacheFile(CacheFolder(), scene.Name());
    if (m.cacheReadPath.empty()) return;
    try {
        // The path is captured by copy, so the thread touches no member of the system.
        m.cacheRead = std::async(std::launch::async, [file = m.cacheReadPath] { return LoadCacheFile(file); });
    } catch (const std::system_error&) {
        // No thread to be had: the bake reads the file itself.
    }
}

void NavMeshSystem::OnSceneUnloading(Scene&) {
    _impl->Clear();
    _impl->cacheRead = {};
    _bakeDue = true;
}

// A negative maxDistance finds nothing. hit may be null; otherwise it is overwritten on a miss
// too.
bool NavMeshSystem::SamplePosition(const Vector3& source, NavMeshHit* hit, float maxDistance, int areaMask) {
    EnsureBaked();
    NavMeshHit result;
    Vector3 p;
    if (maxDistance >= 0 && _impl->Nearest(source, Vector3(maxDistance), areaMask, &p)) {
        // The search box is a cube, whose corners lie farther away than maxDistance: for 2 m, up
        // to about 3.46 m.
        const float d = glm::distance(source, p);
        if (d <= maxDistance) result = {p, d, true};
    }
    if (hit) *hit = result;
    return result.hit;
}

// Corners are added only once every step has succeeded. Both ends must lie near the mesh: within 1
// m sideways and 2 m up or down.
bool NavMeshSystem::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    EnsureBaked();
    path.ClearCorners();
    const Impl& m = *_impl;
    const Vector3 extents(1, 2, 1);
    Vector3 start, end;
    const dtPolyRef startRef = m.Nearest(source, extents, areaMask, &start);
    const dtPolyRef endRef = m.Nearest(target, extents, areaMask, &end);
    if (!startRef || !endRef) return false;
    const dtQueryFilter filter = m.Filter(areaMask);
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    const dtStatus status = m.query->findPath(startRef, endRef, F(start), F(end), &filter, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // A path cut short by the polygon buffer does not carry the partial flag, but its last polygon
    // is not the target's.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    // A partial path ends at the reachable point nearest the target.
    Vector3 last = end;
    if (partial && dtStatusFailed(m.query->closestPointOnPoly(polys[count - 1], F(end), &last.x, nullptr))) return false;
    std::vector<float> corners(kMaxCorners * 3);
    int cornerCount = 0;
    if (dtStatusFailed(m.query->findStraightPath(F(start), F(last), polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount, kMaxCorners)))
        return false;
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(V(&corners[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Brings the tile cache in line with the obstacles. Detour only queues additions and removals, so
// a changed obstacle is first removed, then added anew, and either step may have to wait for a
// later frame.
void NavMeshSystem::UpdateObstacles() {
    Impl& m = *_impl;
    if (!m.tileCache) return;
    for (NavMeshObstacle* o : m.obstacles) {
        const Transform& t = o->GetTransform();
        // Mirrored objects have negative scale, which would turn the cylinder inside out.
        const Vector3 scale = glm::abs(t.LossyScale());
        const float height = o->_height * scale.y;
        const Vector3 base = t.TransformPoint(o->_center) - Vector3(0, height * 0.5f, 0);
        // Measured from where it was cut in, not from the last frame, so slow drift adds up until
        // it counts.
        const bool moved = glm::distance(base, o->_placedPosition) > kObstacleMoveTolerance;
        if (o->_ref && (o->_dirty || moved)) {
            if (dtStatusFailed(m.tileCache->removeObstacle(o->_ref))) continue; // the queue is full: next frame
            o->_ref = 0;
            // If the queue fills before the add below, the obstacle is left dirty without a
            // reference, and the next frame goes straight to adding it.
            o->_dirty = true;
        }
        if (!o->_dirty) continue;
        // Walkers keep their own radius from the cut, as from walls.
        const float radius = o->_radius * std::max(scale.x, scale.z) + settings.agentRadius;
        dtObstacleRef ref = 0;
        const dtStatus status = m.tileCache->addObstacle(F(base), radius, height, &ref);
        // Tested before the general failure, as a full queue is a failure too but passes by
        // itself.
        if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) continue; // the queue is full: next frame
        if (dtStatusFailed(status)) Log::Warning("navigation: no room for the obstacle on '{}'; walkers pass through it", o->GetGameObject().Path());
        o->_ref = ref;
        o->_dirty = false;
        o->_placedPosition = base;
    }
    bool upToDate = false;
    // Stops early once no request or tile is waiting; what is left after the last round goes on
    // next frame.
    for (int i = 0; i < kMaxTileRebuildsPerFrame && !upToDate; ++i) m.tileCache->update(0, m.mesh, &upToDate);
}

void NavMeshSystem::AfterUpdate() {
    // A scene without agents or obstacles is not baked here; its first query does it.
    if (_bakeDue && (!_impl->agents.empty() || !_impl->obstacles.empty())) EnsureBaked();
    Step(Engine::Current().GetClock().deltaTime);
}

// Obstacles go first, so the crowd walks on the current mesh. With dt 0 they are still updated,
// but nobody moves.
void NavMeshSystem::Step(float dt) {
    Impl& m = *_impl;
    if (!m.crowd) return;
    UpdateObstacles();
    if (dt > 0) m.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : m.agents) {
        if (a->_crowdIndex < 0) continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(a->_crowdIndex);
        if (!ag || !ag->active) continue;
        Transform& t = a->GetTransform();
        const Vector3 p = V(ag->npos);
        // The crowd decides the position: a transform moved from elsewhere is overwritten here
        // unless AgentWarp moved the crowd's agent too.
        t.SetPosition(p);
        a->_lastPosition = p;
        const Vector3 v = V(ag->vel);
        // 1e-4 is the square of 0.01 m/s; slower than that, the direction is noise. Height is left
        // out so the object stays upright.
        if (a->updateRotation && v.x * v.x + v.z * v.z > 1e-4f)
            t.SetForward(Vector3(v.x, 0, v.z));
        // ArriveDistance is the floor, so an agent with stopping distance 0 still arrives.
        // Clearing _hasTarget makes the remaining distance read 0 from then on.
        if (a->_hasTarget && !AgentPathPending(*a) &&
            AgentRemainingDistance(*a) <= std::max(a->_stoppingDistance, NavMeshAgent::ArriveDistance)) {
            m.crowd->resetMoveTarget(a->_crowdIndex);
            a->_hasTarget = false;
        }
    }
}

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
    agent._system = this;
    // Listed before EnsureBaked, so a bake started there places this agent as well; the warp below
    // serves a mesh that already existed.
    _impl->agents.push_back(&agent);
    EnsureBaked();
    if (_impl->crowd && agent._crowdIndex < 0) AgentWarp(agent, agent.GetTransform().Position());
}

// Erases from the list that Step and Bake loop over, so it must not be called from inside those
// loops.
void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) {
    Impl& m = *_impl;
    if (agent._crowdIndex >= 0 && m.crowd) m.crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
    agent._hasTarget = false;
    agent._system = nullptr;
    m.agents.erase(std::remove(m.agents.begin(), m.agents.end(), &agent), m.agents.end());
}

void NavMeshSystem::AgentChanged(NavMeshAgent& agent) {
    Impl& m = *_impl;
    if (agent._crowdIndex < 0 || !m.crowd) return;
    // Starts from the crowd's current values, so the separation weight and update flags set by
    // AgentWarp survive.
    dtCrowdAgentParams params = m.crowd->getAgent(agent._crowdIndex)->params;
    params.radius = agent._radius;
    params.height = agent._height;
    params.maxAcceleration = agent._acceleration;
    // A stopped agent keeps its path and waits on it.
    params.maxSpeed = agent._isStopped ? 0.0f : agent._speed;
    params.collisionQueryRange = agent._radius * 12;
    params.pathOptimizationRange = agent._radius * 30;
    params.queryFilterType = static_cast<unsigned char>(m.FilterFor(agent._areaMask));
    m.crowd->updateAgentParameters(agent._crowdIndex, &params);
}

// Puts the agent on the nearest mesh point, adding it to the crowd anew. If no ground is near, it
// returns before anything is removed, and the agent stays as it was.
bool NavMeshSystem::AgentWarp(NavMeshAgent& agent, const Vector3& position) {
    Impl& m = *_impl;
    EnsureBaked();
    if (!m.crowd) return false;
    Vector3 onMesh;
    if (!m.Nearest(position, PlacementExtents(agent), agent._areaMask, &onMesh)) return false;
    if (agent._crowdIndex >= 0) m.crowd->removeAgent(agent._crowdIndex);
    dtCrowdAgentParams params{};
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 3;
    params.radius = std::min(agent._radius, kMaxAgentRadius);
    params.height = agent._height;
    agent._crowdIndex = m.crowd->addAgent(F(onMesh), &params);
    if (agent._crowdIndex < 0) {
        Log::Warning("navigation: the crowd is full; '{}' stays off the mesh", agent.GetGameObject().Path());
        return false;
    }
    // Fills in speed, acceleration, ranges and filter, which needs the new crowd index.
    AgentChanged(agent);
    agent.GetTransform().SetPosition(onMesh);
    agent._lastPosition = onMesh;
    agent._hasTarget = false;
    return true;
}

// True means the request was accepted, not that a way exists; the crowd searches during later
// updates. On failure an earlier destination stays in force.
bool NavMeshSystem::AgentSetDestination(NavMeshAgent& agent, const Vector3& target) {
    Impl& m = *_impl;
    if (agent._crowdIndex < 0 || !m.crowd) return false;
    Vector3 onMesh;
    const dtPolyRef ref = m.Nearest(target, kDestinationExtents, agent._areaMask, &onMesh);
    if (!ref || !m.crowd->requestMoveTarget(agent._crowdIndex, ref, F(onMesh))) return false;
    agent._hasTarget = true;
    return true;
}

void NavMeshSystem::AgentResetPath(NavMeshAgent& agent) {
    if (agent._crowdIndex >= 0 && _impl->crowd) _impl->crowd->resetMoveTarget(agent._crowdIndex);
    agent._hasTarget = false;
}

bool NavMeshSystem::AgentOnMesh(const NavMeshAgent& agent) const {
    if (agent._crowdIndex < 0 || !_impl->crowd) return false;
    const dtCrowdAgent* ag = _impl->crowd->getAgent(agent._crowdIndex);
    return ag && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

// Pending lasts from the request until the crowd has a path or gives up, and only crowd updates
// move it on.
bool NavMeshSystem::AgentPathPending(const NavMeshAgent& agent) const {
    if (!agent._hasTarget || agent._crowdIndex < 0 || !_impl->crowd) return false;
    const unsigned char s = _impl->crowd->getAgent(agent._crowdIndex)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE || s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// A failed search counts as partial as well.
bool NavMeshSystem::AgentPartial(const NavMeshAgent& agent) const {
    if (agent._crowdIndex < 0 || !_impl->crowd) return false;
    const dtCrowdAgent* ag = _impl->crowd->getAgent(agent._crowdIndex);
    return ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->partial;
}

// 0 without a destination, infinity while the path is unknown or has failed, so Step cannot
// mistake either for arrival. Otherwise a sum: corners 3 m and 4 m on, then 5 m straight to the
// target, give 12.
float NavMeshSystem::AgentRemainingDistance(const NavMeshAgent& agent) const {
    if (!agent._hasTarget) return 0;
    if (agent._crowdIndex < 0 || !_impl->crowd || AgentPathPending(agent)) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = _impl->crowd->getAgent(agent._crowdIndex);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return std::numeric_limits<float>::infinity();
    Vector3 from = V(ag->npos);
    float total = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 c = V(&ag->cornerVerts[i * 3]);
        total += glm::distance(from, c);
        from = c;
    }
    // The corners are the next few turns only; the rest of the way is at least the straight line.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) total += glm::distance(from, V(ag->targetPos));
    return total;
}

Vector3 NavMeshSystem::AgentVelocity(const NavMeshAgent& agent) const {
    if (agent._crowdIndex < 0 || !_impl->crowd) return Vector3(0);
    return V(_impl->crowd->getAgent(agent._crowdIndex)->vel);
}

// Only registers; UpdateObstacles does the cutting once a mesh exists.
void NavMeshSystem::AddObstacle(NavMeshObstacle& obstacle) {
    obstacle._system = this;
    obstacle._dirty = true;
    obstacle._ref = 0;
    _impl->obstacles.push_back(&obstacle);
}

void NavMeshSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    Impl& m = *_impl;
    // This queues a request; the hole closes when UpdateObstacles next updates the tile cache.
    if (obstacle._ref && m.tileCache) m.tileCache->removeObstacle(obstacle._ref);
    obstacle._ref = 0;
    obstacle._system = nullptr;
    m.obstacles.erase(std::remove(m.obstacles.begin(), m.obstacles.end(), &obstacle), m.obstacles.end());
}

} // namespace fp
