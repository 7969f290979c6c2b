/*
 * Merges geometry into a mesh and lets a component swap its mesh, raising a revision number with
 * each swap.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Log.h"

namespace fp {

FP_REGISTER(MeshFilter);

void Mesh::Append(const Mesh& other, const Matrix4& transform) {
    // Taken before any vertex is added: with 4 vertices present, the other mesh's index 2 becomes
    // 6.
    const int base = VertexCount();
    const bool withNormals = other.normals.size() == other.vertices.size() && normals.size() == vertices.size();
    // Normals are kept for all vertices or none, so one part without them drops them for the whole
    // mesh. An empty target counts as having them.
    if (!withNormals) normals.clear();
    // Normals follow the inverse transpose, so a squashed prop's faces still point the right way.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(Vector3(transform * Vector4(other.vertices[i], 1)));
        if (withNormals) normals.push_back(math::Normalized(normalMatrix * other.normals[i]));
    }
    int dropped = 0;
    for (size_t i = 0; i + 2 < other.triangles.size(); i += 3) {
        const int a = other.triangles[i], b = other.triangles[i + 1], c = other.triangles[i + 2];
        const int n = other.VertexCount();
        // Checked against the other mesh's own count, because a bad index, once shifted, could
        // point at an unrelated vertex.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) { ++dropped; continue; }
        triangles.insert(triangles.end(), {base + a, base + b, base + c});
    }
    if (dropped) Log::Warning("mesh: {} triangles name vertices the mesh does not have; left out", dropped);
}

void MeshFilter::SetSharedMesh(Mesh mesh) {
    _sharedMesh = std::move(mesh);
    ++_revision;
}

} // namespace fp
