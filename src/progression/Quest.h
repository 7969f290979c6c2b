// Frostpath: one story quest (designer data). The fields other subsystems read live here; the
// quest chain itself is built with the progression subsystem.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"

namespace fp {

class Quest : public Asset {
    FP_TYPE(Quest, Asset)
public:
    bool IsCraftExcactItem = false;
    Asset* ItemToCraft = nullptr;
    bool IsLookOnSmwOnFinish = false;
    float LookingTime = 0;
    // What the view turns to when the quest finishes; a scene object, so the scene's quest
    // chain sets it at run time rather than the asset file.
    Handle<Transform> ObjectToLookOnFinish;

    static void Describe(TypeBuilder<Quest>& t) {
        t.Field("IsCraftExcactItem", &Quest::IsCraftExcactItem).Field("ItemToCraft", &Quest::ItemToCraft)
            .Field("IsLookOnSmwOnFinish", &Quest::IsLookOnSmwOnFinish).Field("LookingTime", &Quest::LookingTime);
    }
};

} // namespace fp
