/*
 * Picks a spawn point by comparing the source scene's name with the entries' enum names in table
 * order.
 */
#include "foundation/TransitionManager.h"

namespace fp {

FP_REGISTER(TransitionManager);

GameObject* TransitionManager::GetPoint(std::string_view source) const {
    if (_transitionData.empty()) return nullptr;
    for (const TransitionPointData& entry : _transitionData)
        if (EnumName(entry.SourceScene) == source) return entry.SpawnPoint.Get();
    return _transitionData.front().SpawnPoint.Get();
}

} // namespace fp
