// Frostpath: a zone near a story place where nothing may be built but the structures it lists
// as buildable. A building preview that touches the zone counts it as an obstacle unless the
// zone lists the previewed structure.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace fp {

class BuildingBlockerZone : public Component {
    FP_TYPE(BuildingBlockerZone, Component)
public:
    struct BlockedDummy {
        FP_RECORD(BlockedDummy)
        std::string Template; // the structure's object template
        bool IsBuildable = false;
        static void Describe(TypeBuilder<BlockedDummy>& t) {
            t.Field("Template", &BlockedDummy::Template).Field("IsBuildable", &BlockedDummy::IsBuildable);
        }
    };

    // True when an entry marked buildable names exactly this template.
    bool IsBuildable(const std::string& structureTemplate) const;

    std::vector<BlockedDummy> _restrictions;

    static void Describe(TypeBuilder<BuildingBlockerZone>& t) { t.Field("_restrictions", &BuildingBlockerZone::_restrictions); }
};

} // namespace fp
