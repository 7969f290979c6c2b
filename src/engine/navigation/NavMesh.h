// Frostpath engine: questions asked of the current scene's navigation mesh.
//
// The mesh is baked from the scene's static solid colliders the first time anything needs it
// after a scene load (NavMeshSystem); every query here bakes it then if it is due. Area masks are
// bit sets of area indices; every baked walkable polygon has area 0 (NavMesh::WalkableArea).
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace fp {

enum class NavMeshPathStatus {
    PathComplete, // the path reaches the target
    PathPartial,  // the target cannot be reached; the path ends at the closest reachable point
    PathInvalid,  // no path at all (start or end off the mesh, or no mesh)
};

struct NavMeshHit {
    Vector3 position{0};
    float distance = 0;
    bool hit = false;
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners; // from the start to the end, on the mesh
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static constexpr int WalkableArea = 0;

    // The point on the mesh nearest to source within maxDistance, in areas of areaMask.
    static bool SamplePosition(const Vector3& source, NavMeshHit* hit, float maxDistance, int areaMask);
    // A path between two points (each snapped to the mesh near it). True for a complete or a
    // partial path; path.status tells which.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
};

} // namespace fp
