// Frostpath: a weight bar bound to one WeightHandler. The inventory's bar also colours itself by
// load and tells whether the player is over-loaded.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <string>

namespace fp {

class Image;
class Text;
class WeightHandler;

class WeightView : public Component, public IEventable {
    FP_TYPE(WeightView, Component)
public:
    // Binds the bar to a weight model; it redraws on every change of the model.
    void Init(WeightHandler& weightData);
    // Empties the bar and the text and leaves the view unbound.
    void ClearView();
    // Called by a model that goes away while this bar still shows it.
    void Unbind(const WeightHandler& weightData);
    // value: the load ratio from the model.
    void UpdateView(float value);

    void SetEvents() override {}
    void ClearEvents() override;
    void OnDestroy() override { ClearEvents(); }

    const std::string& Label() const { return _text; }
    float Fill() const { return _fill; }
    const Color& BarColor() const { return _barColor; }

    // Raised by the inventory's bar: above 0.9 of the maximum, and back at 0.9 or less.
    static inline Event<> OnOverheadWeight;
    static inline Event<> OnNormalWeight;

    static void Describe(TypeBuilder<WeightView>& t);

private:
    void Draw();

    bool _isInventoryView = true;
    Handle<Image> _barFiller;
    Handle<Text> _weightTextValue;
    Color _normalColor{1, 1, 1, 1};
    Color _almostFullColor{1, 0.8f, 0.2f, 1};
    Color _fullColor{0.9f, 0.2f, 0.2f, 1};

    WeightHandler* _weightData = nullptr;
    // The model's change event, attached by Init rather than SetEvents.
    EventConnections _binding;
    bool _isActiveView = false;
    std::string _text;
    float _fill = 0;
    Color _barColor{1, 1, 1, 1};
};

} // namespace fp
