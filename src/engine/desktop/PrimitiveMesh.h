// Frostpath desktop: the built-in shapes as triangle lists, in the sizes content is written for:
// a unit box, a sphere of diameter 1, a cylinder and a capsule of diameter 1 and height 2, a cone
// of diameter 1 and height 1 standing on its base at y = -0.5, and a 10 x 10 plane facing up.
// All are centred on the origin, so a scaled object keeps its place. Each carries picture
// coordinates: a face's quad spans the whole picture, round shapes wrap it once around.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace fp {

struct Mesh;

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv{0};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; // triangles, counter-clockwise seen from outside
};

// Round shapes (sphere, cylinder, capsule, cone) also come coarser, for objects so far away that
// a few pixels show them: detail 0 is the full shape, each level up to kPrimitiveDetails - 1
// halves the segments around and the rings along. Boxes and planes are the same at every level.
// HeightField and None have no built-in shape and give an empty mesh.
constexpr int kPrimitiveDetails = 3;
MeshData BuildPrimitiveMesh(PrimitiveShape shape, int detail = 0);

// The mesh's triangles less those with two corners on one point (a sphere's poles, a cone's
// tip): they cover no pixel, and a software renderer would still set each one up.
std::vector<uint32_t> DrawnTriangles(const MeshData& mesh);

// A height grid of resolution x resolution samples spread over size.x by size.z, heights in
// units of size.y, with its corner at the origin.
MeshData BuildHeightFieldMesh(int resolution, const Vector3& size, const std::vector<float>& heights);

// A run-time mesh (a `MeshFilter`'s) as a triangle list. Triangles naming missing vertices are
// left out; without one normal per vertex each gets the average of its faces' normals. The
// picture is laid flat from above, one picture per unit.
MeshData BuildFilterMesh(const Mesh& mesh);

} // namespace fp
