/*
 * Searches the zone's list for a template; an empty list gives false, and one buildable entry
 * among duplicates suffices.
 */
#include "world/BuildingBlockerZone.h"

#include <algorithm>

namespace fp {

FP_REGISTER(BuildingBlockerZone);

bool BuildingBlockerZone::IsBuildable(const std::string& structureTemplate) const {
    return std::any_of(_restrictions.begin(), _restrictions.end(),
                       [&](const BlockedDummy& entry) { return entry.IsBuildable && entry.Template == structureTemplate; });
}

} // namespace fp
