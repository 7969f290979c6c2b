// Frostpath: where a player arriving in this scene stands, by the scene they came from. Sits on
// the object of the scene's GameController.
#pragma once

#include "engine/core/GameObject.h"
#include "foundation/Initializer.h"

#include <string_view>
#include <vector>

namespace fp {

struct TransitionPointData {
    FP_RECORD(TransitionPointData)
    Initializer::SceneNames SourceScene = Initializer::SceneNames::SCENE_01;
    Handle<GameObject> SpawnPoint;
    static void Describe(TypeBuilder<TransitionPointData>& t) {
        t.Field("SourceScene", &TransitionPointData::SourceScene).Field("SpawnPoint", &TransitionPointData::SpawnPoint);
    }
};

class TransitionManager : public Component {
    FP_TYPE(TransitionManager, Component)
public:
    std::vector<TransitionPointData> _transitionData;
    Initializer::SceneNames _currentScene = Initializer::SceneNames::SCENE_01;

    Initializer::SceneNames CurrentScene() const { return _currentScene; }
    // The spawn point of the first entry for `source`, else of the first entry; none when the
    // table is empty or the point is gone (the player then keeps the scene's start point).
    GameObject* GetPoint(std::string_view source) const;

    static void Describe(TypeBuilder<TransitionManager>& t) {
        t.Field("_transitionData", &TransitionManager::_transitionData).Field("_currentScene", &TransitionManager::_currentScene);
    }
};

} // namespace fp
