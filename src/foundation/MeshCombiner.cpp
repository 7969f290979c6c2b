#include "foundation/MeshCombiner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace fp {

FP_REGISTER(MeshCombiner);

namespace {
void Gather(const Transform& parent, const Matrix4& worldToGroup, Mesh& into) {
    for (const Transform* child : parent.Children()) {
        if (!child->GetGameObject().ActiveSelf()) continue; // nor anything below it
        for (MeshFilter* filter : child->GetGameObject().GetComponents<MeshFilter>())
            into.Append(filter->SharedMesh(), worldToGroup * child->LocalToWorldMatrix());
        Gather(*child, worldToGroup, into);
    }
}
} // namespace

void MeshCombiner::Describe(TypeBuilder<MeshCombiner>& t) { t.Method("CombineMeshes", &MeshCombiner::CombineMeshes); }

void MeshCombiner::CombineMeshes() {
    MeshFilter* own = GetComponent<MeshFilter>();
    if (!own) {
        Log::Warning("MeshCombiner '{}': the object has no MeshFilter to hold the combined mesh; nothing combined", GetGameObject().Path());
        return;
    }
    // Each part is taken in the group's own space, scale included: the group's transform is
    // applied once more when the combined mesh is drawn, so a scaled group keeps its size.
    Transform& self = GetTransform();
    Mesh combined;
    Gather(self, self.WorldToLocalMatrix(), combined);
    own->SetSharedMesh(std::move(combined));
    for (Transform* child : self.Children()) child->GetGameObject().SetActive(false);
}

} // namespace fp
