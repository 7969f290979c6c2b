// Frostpath: a shelter's looks: one model per wear stage, and the heap it leaves when it
// collapses, which stays in the world after the shelter is gone.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace fp {

class Shelter;

class ShelterView : public Component {
    FP_TYPE(ShelterView, Component)
public:
    // The stage model for a condition fraction: the whole part of (1 - v) x n, within 0..n-1.
    static int StageOf(float fraction, int stageCount);

    // Follows the shelter's condition from now on.
    void Follow(Shelter& shelter);
    void OnChangeCondition(float fraction);
    // Every stage off, the heap on and left in the world.
    void Collapse();

    int ShownStage() const { return _shownStage; }
    GameObject* DestroyedModel() const { return _destroyedShelterModel.Get(); }

    static void Describe(TypeBuilder<ShelterView>& t);

private:
    std::vector<Handle<GameObject>> _shelterModels;
    Handle<GameObject> _destroyedShelterModel;
    Handle<Shelter> _shelter;
    int _shownStage = 0;
    EventConnections _wiring;
};

} // namespace fp
