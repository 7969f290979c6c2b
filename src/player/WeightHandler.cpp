/*
 * Keeps a running total of carried weight and gives listeners its ratio to the raised maximum.
 * Adding, removing, recounting and the rewarded bonus first change their field and then go through
 * RaiseLoad, so the load is computed from the new value. The bar is held by handle and looked up
 * again at destruction.
 */
#include "player/WeightHandler.h"

#include "engine/core/Log.h"
#include "screens/WeightView.h"

namespace fp {

WeightHandler::WeightHandler(WeightView* view, float maxWeight) : _view(view), _maxWeight(maxWeight) {
    if (view) view->Init(*this);
}

WeightHandler::~WeightHandler() {
    if (WeightView* view = _view.Get()) view->Unbind(*this);
}

void WeightHandler::SetWeightView(WeightView* view, bool isNotShop) {
    _view = Handle<WeightView>(view);
    if (!view) return;
    if (!isNotShop) {
        view->ClearView();
        return;
    }
    view->Init(*this);
    RaiseLoad();
}

void WeightHandler::AddWeight(float value) {
    if (value < 0) Log::Error("Try to add negative weight");
    _currentWeight += value;
    RaiseLoad();
}

void WeightHandler::RemoveWeight(float value) {
    if (value < 0) Log::Error("Try to remove negative weight");
    _currentWeight -= value;
    RaiseLoad();
}

void WeightHandler::UpdateWeight(float weight) {
    _currentWeight = weight;
    RaiseLoad();
}

void WeightHandler::OnRVWeightBonus(float value) {
    _rvWeightBonus = value;
    RaiseLoad();
}

void WeightHandler::OnFinishRVWeightBonus() {
    _rvWeightBonus = 0;
    RaiseLoad();
}

// The result is not capped at 1: 30 carried against a maximum of 20 gives 1.5.
float WeightHandler::WeightLoad() const {
    const float maximum = MaxWeight();
    if (maximum <= 0) {
        // Logged once per model, since this runs again at each raise.
        if (!_warnedZeroMaximum) Log::Warning("Weight maximum is {}: the store reads as fully loaded", maximum);
        _warnedZeroMaximum = true;
        return 1.0f;
    }
    return _currentWeight / maximum;
}

} // namespace fp
