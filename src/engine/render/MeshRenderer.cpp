#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace fp {

FP_REGISTER(MeshRenderer);
FP_REGISTER(SkinnedMeshRenderer);

void MeshRenderer::SetSharedMaterial(Material* material) {
    _sharedMaterial = material;
    _hasOwnMaterial = false;
    _material = MaterialProperties{};
}

MaterialProperties& MeshRenderer::OwnMaterial() {
    if (!_hasOwnMaterial) {
        _material = _sharedMaterial ? static_cast<const MaterialProperties&>(*_sharedMaterial) : MaterialProperties{};
        _hasOwnMaterial = true;
    }
    return _material;
}

const MaterialProperties& MeshRenderer::DrawnMaterial() const {
    static const MaterialProperties plain{};
    if (_hasOwnMaterial) return _material;
    if (_sharedMaterial) return *_sharedMaterial;
    return plain;
}

float MeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= BlendShapeCount()) return 0.0f;
    return _blendShapeWeights[static_cast<size_t>(index)];
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0) {
        Log::Warning("blend shape {} does not exist on '{}'", index, GetGameObject().Path());
        return;
    }
    if (index >= BlendShapeCount()) _blendShapeWeights.resize(static_cast<size_t>(index) + 1, 0.0f);
    _blendShapeWeights[static_cast<size_t>(index)] = weight;
}

} // namespace fp
