/*
 * Passes both static queries straight on to the NavMeshSystem that Get returns and hands back its
 * answer unchanged, keeping no state between calls.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavMeshSystem.h"

namespace fp {

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit* hit, float maxDistance, int areaMask) {
    return NavMeshSystem::Get().SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    return NavMeshSystem::Get().CalculatePath(source, target, areaMask, path);
}

} // namespace fp
