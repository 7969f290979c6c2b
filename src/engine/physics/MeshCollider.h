// Frostpath engine: a triangle mesh. Static meshes collide with their triangles; on a rigid body
// (or with convex set) the mesh's convex hull is used, since triangle soups cannot move.
#pragma once

#include "engine/physics/Collider.h"

namespace fp {

class MeshCollider : public Collider {
    FP_TYPE(MeshCollider, Collider)
public:
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<int>& Triangles() const { return _triangles; }
    // Triangles are index triples; indices outside the vertices and incomplete triples are dropped.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

    void Awake() override;
    ShapeDesc Shape() const override;
    static void Describe(TypeBuilder<MeshCollider>& t);

private:
    void Sanitize();
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    bool _convex = false;
};

} // namespace fp
