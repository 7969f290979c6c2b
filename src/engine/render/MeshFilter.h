// Frostpath engine: a mesh given as geometry (points, normals and triangles in the object's own
// space), for meshes made at run time, such as a group of props merged into one. A renderer on
// the same object draws it.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace fp {

struct Mesh {
    FP_RECORD(Mesh)
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals; // one per vertex, or none
    std::vector<int> triangles;   // three vertex indices each

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    // Another mesh's geometry moved by `transform`, appended as part of this one.
    void Append(const Mesh& other, const Matrix4& transform);

    static void Describe(TypeBuilder<Mesh>& t) {
        t.Field("vertices", &Mesh::vertices).Field("normals", &Mesh::normals).Field("triangles", &Mesh::triangles);
    }
};

class MeshFilter : public Component {
    FP_TYPE(MeshFilter, Component)
public:
    const Mesh& SharedMesh() const { return _sharedMesh; }
    void SetSharedMesh(Mesh mesh);
    // Grows whenever the mesh is replaced, so a drawing backend knows to upload it again.
    int Revision() const { return _revision; }

    static void Describe(TypeBuilder<MeshFilter>& t) { t.Field("_sharedMesh", &MeshFilter::_sharedMesh); }

private:
    Mesh _sharedMesh;
    int _revision = 0;
};

} // namespace fp
