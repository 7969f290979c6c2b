// Frostpath: merges a group of static props into one mesh on the group's own object, so a
// cluttered corner costs one draw instead of dozens. Run from a scene control while setting a
// scene up; the game itself never combines.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class MeshCombiner : public Component {
    FP_TYPE(MeshCombiner, Component)
public:
    // The meshes of every active descendant become this object's own mesh, placed as they were;
    // the direct children are then deactivated. An object without its own MeshFilter is left
    // as it is.
    void CombineMeshes();

    static void Describe(TypeBuilder<MeshCombiner>& t);
};

} // namespace fp
