#include "engine/desktop/WorldRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/desktop/CameraView.h"
#include "engine/desktop/NamedTexture.h"
#include "engine/desktop/PrimitiveMesh.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <set>
#include <string>

namespace fp {

namespace {

constexpr int kMaxPointLights = 8; // one bit each in an instance's light mask
constexpr int kInstanceFloats = 24; // model matrix, colour, emission

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
layout(location = 8) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec3 vWorld;
out vec3 vNormal;
// The same at every corner: flat, so the rasteriser neither sets up nor interpolates them.
flat out vec4 vColor;
flat out vec3 vEmission;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Dividing by the squared axis scales is the inverse transpose of a scaled rotation.
    vec3 s = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s, vec3(1e-8)));
    vWorld = world.xyz;
    vColor = iColor;
    vEmission = iEmission.rgb;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Built once for each number of point lights (POINT_LIGHTS), with and without a picture
// (TEXTURED): a software renderer runs a loop of unknown length with an indexed load per pixel
// and light, and samples even the blank white texture.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec3 vEmission;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
#if POINT_LIGHTS > 0
uniform vec4 uPointPosition[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPosition[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / max(uPointPosition[i].w, 0.001), 0.0, 1.0);
        light += uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 0.001)), 0.0);
    }
#endif
#if TEXTURED
    vec4 picture = texture(uTexture, vUv);
#else
    const vec4 picture = vec4(1.0);
#endif
    vec3 c = vColor.rgb * picture.rgb * light + vEmission;
    if (uFog != 0) {
        // The squared distance as it is: the fog's falloff needs no square root.
        vec3 v = vWorld - uCamera;
        c = mix(uFogColor, c, exp(-uFogDensity * uFogDensity * dot(v, v)));
    }
    fragColor = vec4(c, vColor.a * picture.a);
}
)";

// The far plane's points move linearly across the screen, so the way to them is worked out at
// the three corners and interpolated, not per pixel.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCamera;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float y = vDirection.y * inversesqrt(dot(vDirection, vDirection));
    // One power for both halves: a software renderer works out both sides of a choice per pixel.
    vec3 c = mix(uHorizon, y >= 0.0 ? uTop : uBottom, pow(abs(y), 0.6));
    fragColor = vec4(c, 1.0);
}
)";

const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = iCentre.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCentre.w;
    vCorner = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = dot(vCorner, vCorner);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r * r));
}
)";

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

void FillInstance(std::array<float, kInstanceFloats>& out, const Matrix4& m, const Color& color, const Color& emission) {
    const float* p = glm::value_ptr(m);
    std::copy(p, p + 16, out.begin());
    const float rest[] = {color.r, color.g, color.b, color.a, emission.r, emission.g, emission.b, emission.a};
    std::copy(std::begin(rest), std::end(rest), out.begin() + 16);
}

void PointInstanceAttributes(size_t firstInstance) {
    const auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    for (int i = 0; i < 6; ++i) {
        const GLuint location = 2 + static_cast<GLuint>(i);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>((firstInstance * kInstanceFloats + static_cast<size_t>(i) * 4) * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    }
}

// The radius of a sphere around each built-in shape at unit scale, for culling.
float BoundingRadius(PrimitiveShape p) {
    switch (p) {
    case PrimitiveShape::Box: return 0.867f;
    case PrimitiveShape::Sphere: return 0.5f;
    case PrimitiveShape::Cylinder:
    case PrimitiveShape::Capsule: return 1.12f;
    case PrimitiveShape::Cone: return 0.71f;
    case PrimitiveShape::Plane: return 7.08f;
    default: return 0.0f;
    }
}

// The six planes of the view volume (x, y, z, w: inside where dot >= -radius).
std::array<Vector4, 6> FrustumPlanes(const Matrix4& m) {
    const Vector4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vector4 r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<Vector4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vector4& p : planes) p /= glm::length(Vector3(p));
    return planes;
}

float LargestScale(const Matrix4& model) {
    return std::sqrt(std::max({glm::dot(Vector3(model[0]), Vector3(model[0])), glm::dot(Vector3(model[1]), Vector3(model[1])),
                               glm::dot(Vector3(model[2]), Vector3(model[2]))}));
}

bool Visible(const std::array<Vector4, 6>& planes, const Matrix4& model, float radius) {
    const Vector3 centre{model[3]};
    const float scale = LargestScale(model);
    for (const Vector4& p : planes)
        if (glm::dot(Vector3(p), centre) + p.w < -radius * scale) return false;
    return true;
}

size_t ShapeSlot(PrimitiveShape shape, int detail) {
    return static_cast<size_t>(shape) * kPrimitiveDetails + static_cast<size_t>(detail);
}

bool IsRound(PrimitiveShape p) {
    return p == PrimitiveShape::Sphere || p == PrimitiveShape::Cylinder || p == PrimitiveShape::Capsule || p == PrimitiveShape::Cone;
}

// How coarse a round shape may be drawn at this depth. Near objects keep their full shape: a thin
// one (a blade of grass, a log) shows its facets' shading even when its outline is small. Further
// off, N segments stray r(1 - cos(pi/N)) from the true outline, so each level is taken only while
// that stays under a pixel (16 segments, 8 up to 10 pixels of radius on screen, 4 up to 3).
// pixelsAtUnitDepth is the screen's scale one unit in front of the camera.
constexpr float kFullDetailDepth = 20.0f;

int DetailFor(PrimitiveShape p, const Matrix4& model, float depth, float pixelsAtUnitDepth) {
    if (!IsRound(p) || depth < kFullDetailDepth) return 0;
    const float pixelsPerUnit = pixelsAtUnitDepth / depth;
    // The shapes turn around their own y: the widths across it make the outline.
    const float across = std::sqrt(std::max(glm::dot(Vector3(model[0]), Vector3(model[0])), glm::dot(Vector3(model[2]), Vector3(model[2]))));
    const float height = std::sqrt(glm::dot(Vector3(model[1]), Vector3(model[1])));
    // A sphere's and a capsule's rings make an outline along y too.
    const float radius = 0.5f * (p == PrimitiveShape::Sphere || p == PrimitiveShape::Capsule ? std::max(across, height) : across);
    const float pixels = radius * pixelsPerUnit;
    return pixels > 10.0f ? 0 : pixels > 3.0f ? 1 : 2;
}

} // namespace

struct WorldRenderer::Instance {
    float distance; // squared, from the camera
    uint8_t lights; // the point lights (bits by their place in this frame's list) that can reach it
    std::array<float, kInstanceFloats> data;
};

struct WorldRenderer::Shape {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    // A closed shape is only ever seen from outside, so its back faces are skipped: half the
    // triangles a software rasteriser sets up and half the pixels it shades.
    bool closed = false;
    std::vector<Instance> front, twoSided, transparent; // gathered this frame

    void Upload(const MeshData& mesh) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &indices);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        const std::vector<uint32_t> drawn = DrawnTriangles(mesh);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn.size() * sizeof(uint32_t)), drawn.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        indexCount = static_cast<GLsizei>(drawn.size());
    }
    ~Shape() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vertices) glDeleteBuffers(1, &vertices);
        if (indices) glDeleteBuffers(1, &indices);
    }
};

struct WorldRenderer::Terrain {
    Shape shape;
    size_t sampleCount = 0;
    int resolution = 0;
    Vector3 size{0};
};

struct WorldRenderer::FilterMesh {
    Shape shape;
    int revision = -1;
    float radius = 0; // around the object's origin, for culling
};

WorldRenderer::WorldRenderer() = default;

WorldRenderer::~WorldRenderer() {
    if (_white) glDeleteTextures(1, &_white);
    for (auto& [name, texture] : _textures)
        if (texture != _white) glDeleteTextures(1, &texture);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
    if (_particleVao) glDeleteVertexArrays(1, &_particleVao);
    for (GLuint b : {_instanceBuffer, _particleQuad, _particleBuffer})
        if (b) glDeleteBuffers(1, &b);
}

bool WorldRenderer::Init() {
    _lit.resize(2 * (kMaxPointLights + 1));
    if (!Lit(0, false) || !_sky.Build("sky", kSkyVertex, kSkyFragment) ||
        !_particles.Build("particles", kParticleVertex, kParticleFragment))
        return false;
    _shapes.resize(ShapeSlot(PrimitiveShape::HeightField, 0) + 1);
    for (PrimitiveShape s : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Capsule,
                             PrimitiveShape::Cone, PrimitiveShape::Plane}) {
        for (int detail = 0; detail < (IsRound(s) ? kPrimitiveDetails : 1); ++detail) {
            auto shape = std::make_unique<Shape>();
            shape->Upload(BuildPrimitiveMesh(s, detail));
            shape->closed = s != PrimitiveShape::Plane;
            _shapes[ShapeSlot(s, detail)] = std::move(shape);
        }
    }
    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_instanceBuffer);
    const uint8_t white[] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleQuad);
    glGenBuffers(1, &_particleBuffer);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    for (GLuint loc : {1u, 2u}) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>((loc - 1) * 4 * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return true;
}

WorldRenderer::Shape* WorldRenderer::TerrainShape(const Component& renderer) {
    auto* collider = renderer.GetComponent<TerrainCollider>();
    if (!collider) return nullptr;
    auto& slot = _terrains[collider->InstanceId()];
    const auto& heights = collider->Heights();
    if (!slot || slot->sampleCount != heights.size() || slot->resolution != collider->Resolution() || slot->size != collider->Size()) {
        slot = std::make_unique<Terrain>();
        slot->sampleCount = heights.size();
        slot->resolution = collider->Resolution();
        slot->size = collider->Size();
        // The collider keeps its heights as fractions of the field's height.
        slot->shape.Upload(BuildHeightFieldMesh(collider->Resolution(), collider->Size(), heights));
    }
    return &slot->shape;
}

WorldRenderer::FilterMesh* WorldRenderer::FilterShape(const Component& renderer) {
    auto* filter = renderer.GetComponent<MeshFilter>();
    if (!filter) return nullptr;
    auto& slot = _filterMeshes[filter->InstanceId()];
    if (!slot || slot->revision != filter->Revision()) {
        slot = std::make_unique<FilterMesh>();
        slot->revision = filter->Revision();
        const MeshData mesh = BuildFilterMesh(filter->SharedMesh());
        for (const MeshVertex& v : mesh.vertices) slot->radius = std::max(slot->radius, glm::length(v.position));
        if (!mesh.indices.empty()) slot->shape.Upload(mesh);
    }
    return slot->shape.indexCount > 0 ? slot.get() : nullptr;
}

const GlProgram* WorldRenderer::Lit(int pointLights, bool textured) {
    auto& slot = _lit[static_cast<size_t>(pointLights * 2 + (textured ? 1 : 0))];
    if (!slot) {
        slot = std::make_unique<GlProgram>();
        const std::string fragment = "#version 330 core\n#define POINT_LIGHTS " + std::to_string(pointLights) + "\n#define TEXTURED " +
                                     (textured ? "1" : "0") + "\n" + kLitFragment;
        slot->Build("lit", kLitVertex, fragment.c_str()); // a failure is logged once; its objects stay undrawn
    }
    return slot->Id() ? slot.get() : nullptr;
}

GLuint WorldRenderer::Texture(const std::string& name) {
    if (name.empty()) return _white;
    if (auto it = _textures.find(name); it != _textures.end()) return it->second;
    const std::optional<TexturePixels> pixels = BuildNamedTexture(name);
    if (!pixels) {
        Log::Warning("texture '{}' is not a picture the game has; materials naming it draw in their colour alone", name);
        return _textures[name] = _white;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->width, pixels->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return _textures[name] = texture;
}

void WorldRenderer::Draw(const Engine& engine, int width, int height, float dt) {
    _drawCalls = 0;
    _instances = 0;
    if (width <= 0 || height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);

    const CameraView camera = CameraView::Active(aspect);
    const Vector3 cameraPosition = camera.position;
    const Matrix4& view = camera.view;
    const Matrix4& viewProjection = camera.viewProjection;
    const std::array<Vector4, 6> frustum = FrustumPlanes(viewProjection);

    // What the scene holds this frame.
    // The settings are looked up once per scene while they stay on: a lookup walks every object.
    const RenderSettings* settings = _settings.Get();
    if (!settings || _settingsScene != engine.ActiveScene() || !settings->IsActiveAndEnabled()) {
        RenderSettings* found = engine.FindFirst<RenderSettings>();
        _settings = found;
        settings = found;
        _settingsScene = engine.ActiveScene();
    }
    static const RenderSettings defaults; // a scene without settings looks as a fresh one would
    const RenderSettings& atmosphere = settings ? *settings : defaults;
    const Light* sun = nullptr;
    _points.clear();
    struct Single { Shape* shape; GLuint texture; Pass pass; std::vector<Instance> instance; };
    std::vector<Single> singles; // pictured materials and filter meshes, one draw each
    for (auto& shape : _shapes)
        if (shape) shape->front.clear(), shape->twoSided.clear(), shape->transparent.clear();
    for (Shape* t : _drawnTerrains) t->twoSided.clear();
    _drawnTerrains.clear();
    _liveSystems.clear();
    _liveEmitters.clear();
    for (const Handle<Light>& handle : Light::EnabledLights()) {
        const Light* light = handle.Get();
        if (light->GetLightType() == LightType::Directional) {
            if (!sun || light->Intensity() > sun->Intensity()) sun = light;
        } else {
            _points.push_back(light);
        }
    }
    // The nearest point lights matter most; the rest are left out.
    std::sort(_points.begin(), _points.end(), [&](const Light* a, const Light* b) {
        return math::SqrMagnitude(a->GetTransform().Position() - cameraPosition) < math::SqrMagnitude(b->GetTransform().Position() - cameraPosition);
    });
    const int pointCount = std::min(static_cast<int>(_points.size()), kMaxPointLights);
    std::array<Vector4, kMaxPointLights> pointPositions;
    std::array<Vector3, kMaxPointLights> pointColors;
    for (int i = 0; i < pointCount; ++i) {
        pointPositions[static_cast<size_t>(i)] = Vector4(_points[i]->GetTransform().Position(), _points[i]->Range());
        pointColors[static_cast<size_t>(i)] = Rgb(_points[i]->GetColor()) * _points[i]->Intensity();
    }
    // A light adds nothing past its range, so an object is shaded only with the lights whose
    // range reaches its bounding sphere: the per-pixel loop is dear on a software renderer.
    const auto reaching = [&](const Matrix4& model, float radius) {
        const float r = radius * LargestScale(model);
        uint8_t lights = 0;
        for (int i = 0; i < pointCount; ++i) {
            const Vector4& l = pointPositions[static_cast<size_t>(i)];
            const float reach = std::max(l.w, 0.001f) + r;
            if (math::SqrMagnitude(Vector3(l) - Vector3(model[3])) < reach * reach) lights |= static_cast<uint8_t>(1u << i);
        }
        return lights;
    };
    const uint8_t allLights = static_cast<uint8_t>((1u << pointCount) - 1);
    // The screen's pixels per world unit at depth 1, for the level of detail.
    const float pixelsAtUnitDepth = std::abs(camera.projection[1][1]) * 0.5f * static_cast<float>(height);
    const bool perspective = camera.projection[3][3] == 0.0f;
    static std::set<std::string> warnedMeshes; // one line per missing mesh, not one per frame
    for (const Handle<MeshRenderer>& handle : MeshRenderer::EnabledRenderers()) {
        const MeshRenderer& r = *handle.Get();
        const MaterialProperties& m = r.DrawnMaterial();
        const Matrix4 model = r.GetTransform().LocalToWorldMatrix();
        const PrimitiveShape p = r.Primitive();
        // Off-screen objects cost a software renderer as much vertex work as visible ones.
        if (BoundingRadius(p) > 0 && !Visible(frustum, model, BoundingRadius(p))) continue;
        FilterMesh* filterMesh = p == PrimitiveShape::None && r.Mesh().empty() ? FilterShape(r) : nullptr;
        if (filterMesh && !Visible(frustum, model, filterMesh->radius)) continue;
        const float distance = math::SqrMagnitude(Vector3(model[3]) - cameraPosition);
        if (p == PrimitiveShape::HeightField) {
            if (Shape* t = TerrainShape(r)) {
                if (t->twoSided.empty()) _drawnTerrains.push_back(t);
                FillInstance(t->twoSided.emplace_back(Instance{distance, allLights, {}}).data, model, m._color, m._emissionColor);
            }
            continue;
        }
        if (p == PrimitiveShape::None && r.Mesh().empty() && !filterMesh) continue; // a renderer that draws nothing itself
        const uint8_t lights = reaching(model, filterMesh ? filterMesh->radius : BoundingRadius(p));
        int detail = 0;
        if (!filterMesh && p != PrimitiveShape::None) {
            // An orthographic view has the same scale at every depth; its objects count as far.
            const float depth = perspective ? glm::dot(Vector4{viewProjection[0][3], viewProjection[1][3], viewProjection[2][3], viewProjection[3][3]},
                                                       Vector4(Vector3(model[3]), 1.0f))
                                            : kFullDetailDepth;
            detail = DetailFor(p, model, depth, perspective ? pixelsAtUnitDepth : pixelsAtUnitDepth * kFullDetailDepth);
        }
        Shape* shape = filterMesh ? &filterMesh->shape : _shapes[ShapeSlot(p, detail)].get();
        if (!shape) {
            if (warnedMeshes.insert(r.Mesh()).second)
                Log::Warning("mesh '{}' has no file in content/meshes; objects showing it are not drawn", r.Mesh());
            continue;
        }
        Color color = m._color, emission = m._emissionColor;
        if (const Color& h = r._highlight; h.a > 0) {
            // What the player aims at lights up in the outline's colour, whatever the light.
            color = {glm::mix(color.r, h.r, 0.3f * h.a), glm::mix(color.g, h.g, 0.3f * h.a), glm::mix(color.b, h.b, 0.3f * h.a), color.a};
            emission = {emission.r + h.r * 0.3f * h.a, emission.g + h.g * 0.3f * h.a, emission.b + h.b * 0.3f * h.a, emission.a};
        }
        // A mirrored object turns its faces inside out: it keeps both sides.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
        const Pass pass = color.a < 0.999f ? Pass::Transparent : shape->closed && !mirrored ? Pass::Front : Pass::TwoSided;
        const std::string& picture = m.GetTexture(MaterialProperties::MainTexture);
        if (filterMesh || !picture.empty()) {
            singles.push_back({shape, Texture(picture), pass, {Instance{distance, lights, {}}}});
            FillInstance(singles.back().instance.front().data, model, color, emission);
            continue;
        }
        auto& list = pass == Pass::Transparent ? shape->transparent : pass == Pass::Front ? shape->front : shape->twoSided;
        FillInstance(list.emplace_back(Instance{distance, lights, {}}).data, model, color, emission);
    }
    for (const Handle<ParticleSystem>& handle : ParticleSystem::EnabledSystems()) {
        if (handle->GetComponent<RectTransform>()) continue; // an interface effect: the interface draws it
        _liveSystems.push_back(handle.Get());
        _liveEmitters.push_back(handle->GetTransform().LocalToWorldMatrix());
    }

    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // The sky covers every pixel no opaque object does, so only depth needs clearing.
    glClear(GL_DEPTH_BUFFER_BIT);

    const Vector3 sunDirection = sun ? math::Normalized(sun->GetTransform().Forward()) : math::Normalized({0.3f, -1, 0.4f});
    const Vector3 sunColor = sun ? Rgb(sun->GetColor()) * sun->Intensity() : Vector3{0};
    const Vector3 ambient = Rgb(atmosphere._ambientColor);
    const Vector3 fogColor = Rgb(atmosphere._fogColor);

    // One upload of every instance, then one draw per shape and pass. Opaque objects go nearest
    // first, so what they hide fails the depth test before it is shaded.
    _upload.clear();
    _batches.clear();
    // Opaque instances split by the lights that reach them, each run with only those lights;
    // see-through ones keep their far-to-near order and take every light any of them needs.
    const auto add = [&](Shape* shape, std::vector<Instance>& instances, Pass pass, GLuint texture) {
        if (instances.empty()) return;
        if (pass == Pass::Transparent) {
            std::sort(instances.begin(), instances.end(), [](const Instance& a, const Instance& b) { return a.distance > b.distance; });
            uint8_t lights = 0;
            for (const Instance& i : instances) lights |= i.lights;
            _batches.push_back({shape, _upload.size() / kInstanceFloats, instances.size(), pass, instances.front().distance, texture, lights});
            for (const Instance& i : instances) _upload.insert(_upload.end(), i.data.begin(), i.data.end());
            return;
        }
        std::sort(instances.begin(), instances.end(), [](const Instance& a, const Instance& b) {
            return a.lights != b.lights ? a.lights < b.lights : a.distance < b.distance;
        });
        for (size_t first = 0; first < instances.size();) {
            size_t end = first;
            while (end < instances.size() && instances[end].lights == instances[first].lights) ++end;
            _batches.push_back({shape, _upload.size() / kInstanceFloats, end - first, pass, instances[first].distance, texture, instances[first].lights});
            for (size_t i = first; i < end; ++i) _upload.insert(_upload.end(), instances[i].data.begin(), instances[i].data.end());
            first = end;
        }
    };
    // Each lit program gets the frame's values when first used in it, and its lights per batch.
    std::array<int, 2 * (kMaxPointLights + 1)> programLights; // the light mask each one holds; -2: not set up this frame
    programLights.fill(-2);
    const GlProgram* current = nullptr;
    const auto useLit = [&](uint8_t lights, bool textured) -> bool {
        std::array<Vector4, kMaxPointLights> positions;
        std::array<Vector3, kMaxPointLights> colors;
        int count = 0;
        for (int i = 0; i < pointCount; ++i) {
            if (!(lights & (1u << i))) continue;
            positions[static_cast<size_t>(count)] = pointPositions[static_cast<size_t>(i)];
            colors[static_cast<size_t>(count++)] = pointColors[static_cast<size_t>(i)];
        }
        const GlProgram* program = Lit(count, textured);
        if (!program) return false;
        if (program != current) program->Use(), current = program;
        int& held = programLights[static_cast<size_t>(count * 2 + (textured ? 1 : 0))];
        if (held == -2) {
            glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(program->Uniform("uSunDirection"), 1, &sunDirection.x);
            glUniform3fv(program->Uniform("uSunColor"), 1, &sunColor.x);
            glUniform3fv(program->Uniform("uAmbient"), 1, &ambient.x);
            glUniform3fv(program->Uniform("uCamera"), 1, &cameraPosition.x);
            glUniform1i(program->Uniform("uFog"), atmosphere._fog ? 1 : 0);
            glUniform3fv(program->Uniform("uFogColor"), 1, &fogColor.x);
            glUniform1f(program->Uniform("uFogDensity"), atmosphere._fogDensity);
            glUniform1i(program->Uniform("uTexture"), 0);
        }
        if (held != lights && count) {
            glUniform4fv(program->Uniform("uPointPosition"), count, &positions[0].x);
            glUniform3fv(program->Uniform("uPointColor"), count, &colors[0].x);
        }
        held = lights;
        return true;
    };
    for (auto& shape : _shapes)
        if (shape) add(shape.get(), shape->front, Pass::Front, _white);
    for (auto& shape : _shapes)
        if (shape) add(shape.get(), shape->twoSided, Pass::TwoSided, _white);
    for (Shape* t : _drawnTerrains) add(t, t->twoSided, Pass::TwoSided, _white);
    for (auto& shape : _shapes)
        if (shape) add(shape.get(), shape->transparent, Pass::Transparent, _white);
    for (Single& single : singles) add(single.shape, single.instance, single.pass, single.texture);
    // Within a pass, the shape with the nearest object first.
    std::stable_sort(_batches.begin(), _batches.end(), [](const Batch& a, const Batch& b) {
        return a.pass != b.pass ? a.pass < b.pass : a.pass != Pass::Transparent && a.nearest < b.nearest;
    });
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_upload.size() * sizeof(float)), _upload.data(), GL_STREAM_DRAW);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    // Faces wound clockwise on the screen face the camera in this left-handed view.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // The opaque objects go to the software renderer's raster threads in parts, each shaded
    // while this thread sets up the next (measured: five parts beat two or three; eight gain
    // nothing more).
    constexpr size_t kParts = 5;
    size_t opaqueIndices = 0, submitted = 0, partsHandedOver = 0;
    for (const Batch& b : _batches)
        if (b.pass != Pass::Transparent) opaqueIndices += static_cast<size_t>(b.shape->indexCount) * b.count;
    bool skyDrawn = false;
    for (const Batch& b : _batches) {
        if (b.pass == Pass::Transparent && !skyDrawn) {
            // The sky fills what no opaque object covered (drawn at the far plane); before the
            // see-through objects, which would otherwise vanish against it.
            glDisable(GL_CULL_FACE);
            DrawSky(glm::inverse(viewProjection), cameraPosition, atmosphere);
            skyDrawn = true;
            current = nullptr;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        if (b.pass == Pass::Front) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        if (!useLit(b.lights, b.texture != _white)) continue;
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glBindVertexArray(b.shape->vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        PointInstanceAttributes(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.shape->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++_drawCalls;
        submitted += static_cast<size_t>(b.shape->indexCount) * b.count;
        if (b.pass != Pass::Transparent && partsHandedOver + 1 < kParts && kParts * submitted >= (partsHandedOver + 1) * opaqueIndices) {
            glFlush();
            partsHandedOver = std::min(kParts - 1, kParts * submitted / std::max<size_t>(opaqueIndices, 1));
        }
        _instances += static_cast<int>(b.count);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (!skyDrawn) DrawSky(glm::inverse(viewProjection), cameraPosition, atmosphere);

    // Particles: step the simulations of the systems that are still there, forget the rest.
    // Each emitter's stream comes from the run's seed without drawing from the run's generator:
    // how often the game is drawn must not change what the simulation rolls.
    for (size_t i = 0; i < _liveSystems.size(); ++i) {
        const uint64_t id = _liveSystems[i]->InstanceId();
        auto [it, fresh] = _simulations.try_emplace(id, static_cast<uint32_t>(Random::Run().Derive(id)));
        it->second.Step(*_liveSystems[i], _liveEmitters[i], dt);
    }
    if (dt > 0) {
        std::erase_if(_simulations, [&](const auto& entry) {
            return std::none_of(_liveSystems.begin(), _liveSystems.end(), [&](const ParticleSystem* s) { return s->InstanceId() == entry.first; });
        });
    }
    DrawParticles(viewProjection, view);
}

void WorldRenderer::DrawSky(const Matrix4& inverseViewProjection, const Vector3& cameraPosition, const RenderSettings& atmosphere) {
    _sky.Use();
    const Vector3 top = Rgb(atmosphere._skyTopColor), horizon = Rgb(atmosphere._skyHorizonColor), bottom = Rgb(atmosphere._skyBottomColor);
    glUniform3fv(_sky.Uniform("uTop"), 1, &top.x);
    glUniform3fv(_sky.Uniform("uHorizon"), 1, &horizon.x);
    glUniform3fv(_sky.Uniform("uBottom"), 1, &bottom.x);
    glUniformMatrix4fv(_sky.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverseViewProjection));
    glUniform3fv(_sky.Uniform("uCamera"), 1, &cameraPosition.x);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void WorldRenderer::DrawParticles(const Matrix4& viewProjection, const Matrix4& view) {
    _particleData.clear();
    for (size_t i = 0; i < _liveSystems.size(); ++i) {
        const ParticleSystem& system = *_liveSystems[i];
        const auto it = _simulations.find(system.InstanceId());
        if (it == _simulations.end()) continue;
        const Color c = system.GetColor();
        for (const Particle& p : it->second.Particles()) {
            const Vector3 world = system._worldSpace ? p.position : Vector3(_liveEmitters[i] * Vector4(p.position, 1.0f));
            _particleData.insert(_particleData.end(), {world.x, world.y, world.z, p.size, c.r, c.g, c.b, c.a * ParticleSimulation::Fade(p)});
        }
    }
    if (_particleData.empty()) return;
    _particles.Use();
    glUniformMatrix4fv(_particles.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vector3 right{view[0][0], view[1][0], view[2][0]}, up{view[0][1], view[1][1], view[2][1]};
    glUniform3fv(_particles.Uniform("uRight"), 1, &right.x);
    glUniform3fv(_particles.Uniform("uUp"), 1, &up.x);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleData.size() * sizeof(float)), _particleData.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_particleVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_particleData.size() / 8));
    ++_drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace fp
