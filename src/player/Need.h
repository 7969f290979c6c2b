// Frostpath: one of the survivor's four needs, a designer asset that carries its current value
// through the save cycle under "Need_" + the asset's name.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SavedDataAsset.h"
#include "player/NeedType.h"

#include <string>

namespace fp {

// The saved record of one need.
struct NeedData {
    FP_RECORD(NeedData)
    float CurrentValue = 0;
    float MinValue = 0;
    float MaxValue = 1;
    static void Describe(TypeBuilder<NeedData>& t) {
        t.Field("CurrentValue", &NeedData::CurrentValue).Field("MinValue", &NeedData::MinValue).Field("MaxValue", &NeedData::MaxValue);
    }
};

class Need : public SavedDataAsset {
    FP_TYPE(Need, SavedDataAsset)
public:
    static constexpr const char* RecordPrefix = "Need_";

    NeedType GetNeedType() const { return _type; }
    const std::string& Icon() const { return _icon; }
    const std::string& DescriptionKey() const { return _descriptionKey; }
    float CurrentValue() const { return _currentValue; }
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    float BaseValue() const { return _baseValue; }
    bool IsValueLoaded() const { return _isValueLoaded; }
    std::string RecordKey() const { return RecordPrefix + Name(); }

    // The base value, unless a saved record was applied in this run.
    void Init();
    // Clamped to the bounds; notifies even when the value did not move.
    void Change(float delta);
    // Not clamped (the needs panel sets values directly).
    void Set(float value);
    // Current over maximum.
    float GetNormalizedValue() const;
    NeedData GetData() const { return NeedData{_currentValue, _minValue, _maxValue}; }

    // A range whose minimum exceeds its maximum (or is not a number) is reported and becomes 0..1.
    void OnLoaded() override;
    void Save() override;
    // A missing record reads as {base, min, max}; a damaged one is logged and read the same way.
    void Load() override;
    // Back to the base value; the loaded mark stays.
    void Refill() override;

    // Raised with the current value after every Change, Set, Refill and load.
    Event<float> ValueChanged;
    // Raised with the loaded value when a saved record is applied.
    Event<float> OnInitValue;

    static void Describe(TypeBuilder<Need>& t);

private:
    void SetFromData(const NeedData& data);

    NeedType _type = NeedType::Temperature;
    float _minValue = 0;
    float _maxValue = 1;
    float _baseValue = 1;
    std::string _icon;
    std::string _descriptionKey;
    float _currentValue = 1;
    bool _isValueLoaded = false;
};

} // namespace fp
