/*
 * Holds a triangle mesh and lends it to the physics world. Meshes set from code and those present
 * at Awake both go through Sanitize before the world is told of them, since the world reads the
 * vectors directly.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace fp {

FP_REGISTER(MeshCollider);

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Field("vertices", &MeshCollider::_vertices).Field("triangles", &MeshCollider::_triangles).Field("convex", &MeshCollider::_convex);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    Sanitize();
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

void MeshCollider::Awake() {
    Sanitize();
    Collider::Awake();
}

// Bad triangles in content would make Bullet read outside the vertex list: drop them here.
void MeshCollider::Sanitize() {
    const int n = static_cast<int>(_vertices.size());
    std::vector<int> clean;
    clean.reserve(_triangles.size());
    // Leftover indices count as one bad triangle: 7 indices make two triples and one drop.
    // Counting them also makes the cleaned list replace the original, which cuts off the tail.
    int dropped = _triangles.size() % 3 != 0 ? 1 : 0;
    for (size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const int a = _triangles[i], b = _triangles[i + 1], c = _triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) { ++dropped; continue; }
        clean.insert(clean.end(), {a, b, c});
    }
    if (dropped) {
        Log::Warning("physics: mesh collider on '{}' has {} bad triangle(s); they are left out", GetGameObject().Path(), dropped);
        _triangles = std::move(clean);
    }
}

ShapeDesc MeshCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Mesh;
    d.center = Center();
    // These point into the component's own vectors, so they must not outlive it, and any change to
    // the contents has to be followed by ShapeChanged.
    d.vertices = &_vertices;
    d.triangles = &_triangles;
    d.convex = _convex;
    return d;
}

} // namespace fp
