/*
 * Draws the weight of the model it is bound to and, for the inventory's bar, reports the load
 * through two static events shared by all views. Init attaches UpdateView to the model's change
 * event, and UpdateView passes the new fill and text to Draw. The binding and the model pointer
 * are dropped together in ClearEvents.
 */
#include "screens/WeightView.h"

#include "engine/ui/Graphic.h"
#include "player/WeightHandler.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(WeightView);

void WeightView::Describe(TypeBuilder<WeightView>& t) {
    t.Field("_isInventoryView", &WeightView::_isInventoryView)
        .Field("_barFiller", &WeightView::_barFiller)
        .Field("_weightTextValue", &WeightView::_weightTextValue)
        .Field("_normalColor", &WeightView::_normalColor)
        .Field("_almostFullColor", &WeightView::_almostFullColor)
        .Field("_fullColor", &WeightView::_fullColor)
        .Field("_text", &WeightView::_text)
        .Field("_fill", &WeightView::_fill);
}

void WeightView::Init(WeightHandler& weightData) {
    // A view moved to another model must first stop hearing the old one.
    ClearEvents();
    _weightData = &weightData;
    _binding.Add(weightData.OnChangeWeight, this, &WeightView::UpdateView);
    _isActiveView = true;
}

void WeightView::ClearView() {
    ClearEvents();
    _text.clear();
    _fill = 0;
    _isActiveView = false;
    Draw();
}

void WeightView::ClearEvents() {
    _binding.Reset();
    _weightData = nullptr;
}

void WeightView::Unbind(const WeightHandler& weightData) {
    // A model the view has since left must not cut the binding to the new one.
    if (_weightData != &weightData) return;
    ClearEvents();
    _isActiveView = false;
}

void WeightView::UpdateView(float value) {
    if (!_isActiveView || !_weightData) return;
    _fill = value;
    _text = fmt::format("{:.1f}/{:.1f} kg", _weightData->CurrentWeight(), _weightData->MaxWeight());
    Draw();
    if (!_isInventoryView) return;
    const float load = _weightData->WeightLoad();
    // A load of 0.8 is normal, 0.95 almost full, and 1.0 or more full. The last two raise the same
    // event, on each update and not just when the limit is crossed.
    if (load <= 0.9f) {
        _barColor = _normalColor;
        OnNormalWeight.Raise();
    } else {
        _barColor = load < 1.0f ? _almostFullColor : _fullColor;
        OnOverheadWeight.Raise();
    }
    if (Image* bar = _barFiller.Get()) bar->color = _barColor;
}

void WeightView::Draw() {
    if (Image* bar = _barFiller.Get()) bar->SetFillAmount(_fill);
    if (Text* label = _weightTextValue.Get()) label->text = _text;
}

} // namespace fp
