// Frostpath: the HUD, as far as the look-ray and the context button use it: the cook button.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class GameUI : public Component {
    FP_TYPE(GameUI, Component)
public:
    Handle<GameObject> _cookButton;

    void ShowCookButton(bool show) {
        _isCookButtonShown = show;
        if (_cookButton) _cookButton->SetActive(show);
    }
    bool IsCookButtonShown() const { return _isCookButtonShown; }

    static inline Event<> OnCookClick;

    static void Describe(TypeBuilder<GameUI>& t) { t.Field("_cookButton", &GameUI::_cookButton); }

private:
    bool _isCookButtonShown = false;
};

} // namespace fp
