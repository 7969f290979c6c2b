// Frostpath engine: what an object looks like, as values a drawing backend reads: a primitive
// shape or a named mesh, a material, blend-shape weights. Nothing is drawn here.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fp {

// None means the renderer shows the mesh named in `_mesh` (content/meshes, or the height
// field's data for HeightField).
enum class PrimitiveShape { None, Box, Sphere, Cylinder, Capsule, Cone, Plane, HeightField };

// The common base, so effects that work on "an object's renderers" find every kind.
class Renderer : public Component {
    FP_TYPE(Renderer, Component)
public:
    // A colour the object is lit up with while something marks it (the look-ray's outline);
    // clear when off. Drawn as a tint over its material.
    Color _highlight{0, 0, 0, 0};

    static void Describe(TypeBuilder<Renderer>& t) { t.Field("_highlight", &Renderer::_highlight); }
};

class MeshRenderer : public Renderer {
    FP_TYPE(MeshRenderer, Renderer)
public:
    PrimitiveShape Primitive() const { return _primitive; }
    void SetPrimitive(PrimitiveShape shape) { _primitive = shape; }
    const std::string& Mesh() const { return _mesh; }
    void SetMesh(std::string mesh) { _mesh = std::move(mesh); }

    // The shared designer material (may be none). Setting it drops this renderer's own copy.
    Material* SharedMaterial() const { return _sharedMaterial; }
    void SetSharedMaterial(Material* material);
    // This renderer's own material values, copied from the shared material on first use.
    MaterialProperties& OwnMaterial();
    bool HasOwnMaterial() const { return _hasOwnMaterial; }
    // What is drawn: the own copy if there is one, else the shared material, else white.
    const MaterialProperties& DrawnMaterial() const;

    // Shorthands on the own copy.
    Color GetColor() const { return DrawnMaterial()._color; }
    void SetColor(const Color& c) { OwnMaterial()._color = c; }
    Color GetEmissionColor() const { return DrawnMaterial()._emissionColor; }
    void SetEmissionColor(const Color& c) { OwnMaterial()._emissionColor = c; }

    // Blend shapes by index. Setting an index past the end grows the list; a negative index
    // is a logged mistake and changes nothing.
    int BlendShapeCount() const { return static_cast<int>(_blendShapeWeights.size()); }
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    // The enabled renderers on active objects, in the order they were enabled: the drawing pass
    // reads them every frame, and a forest of props must not make it walk the whole scene.
    static const std::vector<Handle<MeshRenderer>>& EnabledRenderers();
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<MeshRenderer>& t) {
        t.Field("_primitive", &MeshRenderer::_primitive).Field("_mesh", &MeshRenderer::_mesh)
            .Field("_sharedMaterial", &MeshRenderer::_sharedMaterial).Field("_hasOwnMaterial", &MeshRenderer::_hasOwnMaterial)
            .Field("_material", &MeshRenderer::_material).Field("_blendShapeWeights", &MeshRenderer::_blendShapeWeights);
    }

private:
    PrimitiveShape _primitive = PrimitiveShape::Box;
    std::string _mesh;
    Material* _sharedMaterial = nullptr;
    bool _hasOwnMaterial = false; // content may give the own values directly by setting this
    MaterialProperties _material;
    std::vector<float> _blendShapeWeights;
    size_t _enabledSlot = kNotEnabled; // where this renderer sits in the enabled list
    static constexpr size_t kNotEnabled = static_cast<size_t>(-1);
};

// A mesh deformed by a skeleton (hands, ropes). The same values; its own type because game
// code looks for the skinned one on an object that may carry both.
class SkinnedMeshRenderer : public MeshRenderer {
    FP_TYPE(SkinnedMeshRenderer, MeshRenderer)
public:
    static void Describe(TypeBuilder<SkinnedMeshRenderer>&) {}
};

} // namespace fp

FP_ENUM_NAMES(fp::PrimitiveShape, None, Box, Sphere, Cylinder, Capsule, Cone, Plane, HeightField)
