// Frostpath desktop: draws the world from the render state: the sky, every mesh renderer lit by
// the sun, the ambient colour and nearby point lights, fogged, from the active camera; then the
// particle systems. Renderers of one shape go out in one instanced draw; one with a picture on
// its material, or drawing a `MeshFilter`'s mesh, goes out alone.
#pragma once

#include "engine/core/Engine.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/ParticleSimulation.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace fp {

class Light;
class RenderSettings;

class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();

    // Needs a current GL 3.3 context. False (with a logged reason) when a shader fails.
    bool Init();
    // Draws into the bound framebuffer of this size. dt advances the particles; 0 redraws the
    // same moment (the screenshot's second look at the last frame).
    void Draw(const Engine& engine, int width, int height, float dt);

    int DrawCalls() const { return _drawCalls; }
    int Instances() const { return _instances; }

private:
    struct Instance;
    struct Shape;
    struct Terrain;
    // Opaque with back faces skipped, opaque seen from both sides, then see-through.
    enum class Pass { Front, TwoSided, Transparent };
    struct Batch {
        Shape* shape;
        size_t first, count; // instances in the upload
        Pass pass;
        float nearest; // squared distance of its nearest instance
        GLuint texture;
        uint8_t lights; // the point lights it is shaded with (Instance::lights)
    };
    void DrawSky(const Matrix4& inverseViewProjection, const Vector3& cameraPosition, const RenderSettings& atmosphere);
    void DrawParticles(const Matrix4& viewProjection, const Matrix4& view);
    Shape* TerrainShape(const Component& renderer);
    struct FilterMesh;
    FilterMesh* FilterShape(const Component& renderer);
    // The picture's texture, uploaded on first use; the white one (with one warning) for a
    // name the game has no picture for.
    GLuint Texture(const std::string& name);
    // The lit program for this many point lights, with or without a picture; none if it failed.
    const GlProgram* Lit(int pointLights, bool textured);

    GlProgram _sky, _particles;
    std::vector<std::unique_ptr<GlProgram>> _lit; // by point lights and picture, built when first needed
    std::vector<std::unique_ptr<Shape>> _shapes; // each built-in shape at every level of detail it has
    std::unordered_map<uint64_t, std::unique_ptr<Terrain>> _terrains;
    std::unordered_map<uint64_t, std::unique_ptr<FilterMesh>> _filterMeshes; // by the filter's instance id
    std::unordered_map<std::string, GLuint> _textures;
    Handle<RenderSettings> _settings; // the atmosphere drawn, found in the scene of _settingsScene
    const Scene* _settingsScene = nullptr;
    GLuint _white = 0; // what an untextured material samples, so it looks as its colour alone
    std::vector<Shape*> _drawnTerrains;  // those with instances this frame
    std::vector<const Light*> _points;   // the point lights this frame
    std::vector<float> _upload;          // every instance of the frame, batch after batch
    std::vector<Batch> _batches;
    GLuint _emptyVao = 0;
    GLuint _instanceBuffer = 0;
    GLuint _particleVao = 0, _particleQuad = 0, _particleBuffer = 0;
    std::unordered_map<uint64_t, ParticleSimulation> _simulations; // by the system's instance id
    std::vector<float> _particleData;
    std::vector<const ParticleSystem*> _liveSystems;
    std::vector<Matrix4> _liveEmitters;
    int _drawCalls = 0;
    int _instances = 0;
};

} // namespace fp
