/*
 * Holds a need's value and bounds, and tells listeners about changes. Load reads the record,
 * replaces an unusable one with the designer values, and passes it through SetFromData, which
 * raises both events. Init then leaves the loaded value alone, and starts from the base value
 * without raising anything if no load took place.
 */
#include "player/Need.h"

#include "engine/core/Log.h"
#include "foundation/GameRecords.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(Need);

void Need::Describe(TypeBuilder<Need>& t) {
    t.Field("_type", &Need::_type)
        .Field("_minValue", &Need::_minValue)
        .Field("_maxValue", &Need::_maxValue)
        .Field("_baseValue", &Need::_baseValue)
        .Field("_icon", &Need::_icon)
        .Field("_descriptionKey", &Need::_descriptionKey)
        .Field("_currentValue", &Need::_currentValue)
        .Field("_isValueLoaded", &Need::_isValueLoaded);
}

void Need::Init() {
    if (!_isValueLoaded) _currentValue = _baseValue;
}

void Need::Change(float delta) {
    // The clamp needs a minimum no greater than the maximum, which OnLoaded and Load both check.
    // With bounds 0..1, 0.9 plus 0.33 ends at 1.
    _currentValue = std::clamp(_currentValue + delta, _minValue, _maxValue);
    ValueChanged.Raise(_currentValue);
}

void Need::Set(float value) {
    _currentValue = value;
    ValueChanged.Raise(_currentValue);
}

float Need::GetNormalizedValue() const {
    // A maximum of 0 would divide by zero; such an asset is reported when loaded.
    return _maxValue != 0 ? _currentValue / _maxValue : 0.0f;
}

void Need::OnLoaded() {
    if (std::isfinite(_minValue) && std::isfinite(_maxValue) && _minValue <= _maxValue) return;
    Log::Warning("{}: need '{}' has the range {}..{}; 0..1 is used", SourceFile(), Name(), _minValue, _maxValue);
    _minValue = 0;
    _maxValue = 1;
}

void Need::Save() { GameRecords::Save(RecordKey(), GetData()); }

void Need::Load() {
    const NeedData fallback{_baseValue, _minValue, _maxValue};
    NeedData data = GameRecords::Load(RecordKey(), fallback);
    const bool finite = std::isfinite(data.CurrentValue) && std::isfinite(data.MinValue) && std::isfinite(data.MaxValue);
    // Stricter than OnLoaded: a maximum of zero or less is refused too, because GetNormalizedValue
    // divides by it.
    if (!finite || data.MaxValue <= 0 || data.MinValue > data.MaxValue) {
        Log::Warning("Need record '{}' holds no usable range ({}, {}, {}); the need starts from its designer values",
                     RecordKey(), data.CurrentValue, data.MinValue, data.MaxValue);
        data = fallback;
    }
    SetFromData(data);
    _isValueLoaded = true;
}

void Need::SetFromData(const NeedData& data) {
    // All three numbers are stored before the first event, so a listener that asks for the
    // normalized value gets the new maximum as well.
    _currentValue = data.CurrentValue;
    _minValue = data.MinValue;
    _maxValue = data.MaxValue;
    OnInitValue.Raise(_currentValue);
    ValueChanged.Raise(_currentValue);
}

void Need::Refill() {
    _currentValue = _baseValue;
    ValueChanged.Raise(_currentValue);
}

} // namespace fp
