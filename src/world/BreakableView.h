// Frostpath: the HUD bar of the aimed breakable: its name and what health it has left.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace fp {

class Canvas;
class Image;
class Text;

class BreakableView : public Component {
    FP_TYPE(BreakableView, Component)
public:
    Handle<GameObject> _canvas; // the bar's panel, shown and hidden as a whole
    Handle<Image> _healthFiller;
    Handle<Text> _objectName;

    // `name` is a localization key.
    void Init(const std::string& name, float health);
    void Show();
    void Hide();
    // Sets the fill and pops the bar.
    void UpdateView(float health);
    bool IsShown() const;

    void Awake() override;

    static void Describe(TypeBuilder<BreakableView>& t);
};

} // namespace fp
