// Frostpath engine: the navigation mesh of the active scene, its obstacles and its crowd
// (Recast/Detour underneath; nothing outside src/engine/navigation sees them).
//
// Baking: the static solid colliders of the scene (no rigid body, not a trigger, on a layer of
// BakeLayerMask, on an object with neither an agent nor an obstacle) are turned into triangles in
// world space; Recast keeps the surfaces an agent of the bake's size can stand and walk on.
// The result is cached in the data folder's cache/navmesh folder, one file per scene, under a
// hash of the geometry and the settings: a second load of unchanged geometry reads the file.
// A bake is due after every scene load and happens the first time anything needs the mesh.
//
// Every frame after Update: moved or resized obstacles go into the tile cache and the tiles they
// touch are rebuilt, then the crowd moves the agents and their objects follow.
#pragma once

#include "engine/core/Engine.h"
#include "engine/navigation/NavMesh.h"

#include <memory>
#include <string>

namespace fp {

class NavMeshAgent;
class NavMeshObstacle;

struct NavMeshBakeSettings {
    float cellSize = 0.3f;      // metres across a voxel
    float cellHeight = 0.2f;
    float agentRadius = 0.4f;   // how far walkable ground keeps from walls
    float agentHeight = 1.6f;
    float agentMaxClimb = 0.5f; // steps an agent walks up
    float agentMaxSlope = 45.0f;
    int tileSize = 64;          // voxels along a tile's side
    int maxObstacles = 256;
    int maxAgents = 512;
};

class NavMeshSystem : public EngineSystem {
public:
    enum class BakeSource { None, Baked, Cache };

    NavMeshSystem();
    ~NavMeshSystem() override;

    // The current engine's system, created if missing.
    static NavMeshSystem& Get();
    static NavMeshSystem* TryGet();

    NavMeshBakeSettings settings;
    int BakeLayerMask = ~0;

    // Bakes now (or reads the cache) from the scene as it stands. False when the scene holds no
    // walkable surface; the mesh is then empty and every query fails.
    bool Bake();
    // Bakes when a bake is due and the scene is not being built.
    void EnsureBaked();
    // Brings obstacles into the mesh now (a frame does it on its own).
    void UpdateObstacles();
    bool HasMesh() const;
    BakeSource LastBakeSource() const { return _lastSource; }
    int TileCount() const;
    // Where caches are kept; empty: none (also when no data folder is installed).
    void SetCacheFolder(std::filesystem::path folder) { _cacheFolder = std::move(folder); _cacheFolderSet = true; }
    std::filesystem::path CacheFolder() const;
    // A bake writes its cache file on another thread; this waits until the file is in place.
    void FinishCacheWrite();

    bool SamplePosition(const Vector3& source, NavMeshHit* hit, float maxDistance, int areaMask);
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);

    // EngineSystem.
    void AfterUpdate() override;
    void OnSceneLoaded(Scene&) override;
    void OnSceneUnloading(Scene&) override;

    // Called by the components.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AgentChanged(NavMeshAgent& agent);
    bool AgentSetDestination(NavMeshAgent& agent, const Vector3& target);
    void AgentResetPath(NavMeshAgent& agent);
    bool AgentWarp(NavMeshAgent& agent, const Vector3& position);
    bool AgentOnMesh(const NavMeshAgent& agent) const;
    bool AgentPathPending(const NavMeshAgent& agent) const;
    bool AgentPartial(const NavMeshAgent& agent) const;
    float AgentRemainingDistance(const NavMeshAgent& agent) const;
    Vector3 AgentVelocity(const NavMeshAgent& agent) const;
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);

    struct Impl;

private:
    void Step(float dt);
    std::unique_ptr<Impl> _impl;
    bool _bakeDue = true;
    BakeSource _lastSource = BakeSource::None;
    std::filesystem::path _cacheFolder;
    bool _cacheFolderSet = false;
};

} // namespace fp
