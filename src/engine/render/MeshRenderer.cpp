#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace fp {

FP_REGISTER(MeshRenderer);
FP_REGISTER(SkinnedMeshRenderer);

namespace {
// A leaving renderer leaves a gap that the next read closes, so enabling and disabling cost the
// same whatever the number of renderers (a scene unload disables thousands at once).
std::vector<Handle<MeshRenderer>>& EnabledList() {
    static std::vector<Handle<MeshRenderer>> list;
    return list;
}
} // namespace

const std::vector<Handle<MeshRenderer>>& MeshRenderer::EnabledRenderers() {
    auto& list = EnabledList();
    size_t kept = 0;
    for (Handle<MeshRenderer>& h : list) {
        // Renderers of an engine run that ended never said goodbye: their handles are dead.
        MeshRenderer* r = h.Get();
        if (!r) continue;
        r->_enabledSlot = kept;
        if (&list[kept] != &h) list[kept] = std::move(h);
        ++kept;
    }
    list.resize(kept);
    return list;
}

void MeshRenderer::OnEnable() {
    auto& list = EnabledList();
    if (_enabledSlot < list.size() && list[_enabledSlot].Raw() == this) return;
    _enabledSlot = list.size();
    list.emplace_back(this);
}

void MeshRenderer::OnDisable() {
    auto& list = EnabledList();
    if (_enabledSlot < list.size() && list[_enabledSlot].Raw() == this) list[_enabledSlot] = nullptr;
    _enabledSlot = kNotEnabled;
}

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
