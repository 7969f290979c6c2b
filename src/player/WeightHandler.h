// Frostpath: the carried weight of one item store (the backpack, or a container) against its
// maximum and the three bonuses that raise it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace fp {

class WeightView;

class WeightHandler {
public:
    WeightHandler() = default;
    explicit WeightHandler(float maxWeight) : _maxWeight(maxWeight) {}
    // Binds the bar at once.
    WeightHandler(WeightView* view, float maxWeight);
    // A bar still bound to this model lets go of it.
    ~WeightHandler();
    WeightHandler(const WeightHandler&) = delete;
    WeightHandler& operator=(const WeightHandler&) = delete;

    // The shop's container (isNotShop false) shows no weight: its bar is cleared instead.
    void SetWeightView(WeightView* view, bool isNotShop);
    void SetMaxWeight(float maxWeight) { _maxWeight = maxWeight; }

    // Negative values are logged as developer errors and still applied.
    void AddWeight(float value);
    void RemoveWeight(float value);
    // The inventory's full recount.
    void UpdateWeight(float weight);

    void OnRVWeightBonus(float value);
    void OnFinishRVWeightBonus();
    void OnPermanentWeightBonus(float value) { _permanentWeightBonus = value; }
    // Need effects add to and take from this bonus.
    void ChangeWeightBonus(float value) { _additionalWeightBonus += value; }

    float MaxWeight() const { return _maxWeight + _additionalWeightBonus + _rvWeightBonus + _permanentWeightBonus; }
    float CurrentWeight() const { return _currentWeight; }
    // Carried weight over the maximum. A maximum of 0 would divide by zero: it reads as fully
    // loaded, with a warning.
    float WeightLoad() const;

    // Raised with the load after changes of weight and of the rewarded bonus.
    Event<float> OnChangeWeight;

private:
    void RaiseLoad() { OnChangeWeight.Raise(WeightLoad()); }

    Handle<WeightView> _view;
    mutable bool _warnedZeroMaximum = false;
    float _maxWeight = 0;
    float _currentWeight = 0;
    float _additionalWeightBonus = 0;
    float _permanentWeightBonus = 0;
    float _rvWeightBonus = 0;
};

} // namespace fp
