/*
 * Shows a shelter's condition by switching on one stage model at a time. Follow subscribes to the
 * shelter's condition event, each change picks a stage, and Collapse swaps the stages for the heap
 * and ends the subscription.
 */
#include "world/ShelterView.h"

#include "world/Shelter.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(ShelterView);

void ShelterView::Describe(TypeBuilder<ShelterView>& t) {
    t.Field("_shelterModels", &ShelterView::_shelterModels)
        .Field("_destroyedShelterModel", &ShelterView::_destroyedShelterModel)
        .Field("_shelter", &ShelterView::_shelter)
        .Field("_shownStage", &ShelterView::_shownStage);
}

int ShelterView::StageOf(float fraction, int stageCount) {
    if (stageCount <= 0) return 0;
    // With four stages, 0.85 gives 0.6 and so stage 0, and 0.5 gives stage 2; 0 gives 4, which is
    // clamped to stage 3.
    const int stage = static_cast<int>(std::floor((1.0f - fraction) * static_cast<float>(stageCount)));
    return std::clamp(stage, 0, stageCount - 1);
}

void ShelterView::Follow(Shelter& shelter) {
    _shelter = &shelter;
    // Waking and loading may both call Follow; the reset keeps one subscription.
    _wiring.Reset();
    _wiring.Add(shelter.OnChangeCondition, this, &ShelterView::OnChangeCondition);
}

void ShelterView::OnChangeCondition(float fraction) {
    _shownStage = StageOf(fraction, static_cast<int>(_shelterModels.size()));
    for (size_t i = 0; i < _shelterModels.size(); ++i)
        if (GameObject* model = _shelterModels[i].Get()) model->SetActive(static_cast<int>(i) == _shownStage);
}

void ShelterView::Collapse() {
    for (const Handle<GameObject>& stage : _shelterModels)
        if (GameObject* model = stage.Get()) model->SetActive(false);
    if (GameObject* heap = _destroyedShelterModel.Get()) {
        heap->GetTransform().SetParent(nullptr, true);
        heap->SetActive(true);
    }
    _wiring.Reset();
}

} // namespace fp
