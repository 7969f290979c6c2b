// Frostpath: one need's bar on the HUD: its fill and a colour by level, an up or down arrow when
// the need moves noticeably, the percent counter on a tap, and a tint while a bought offer slows
// the need.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "player/NeedType.h"

#include <vector>

namespace fp {

class Image;
class Need;
class Text;

class NeedView : public Component, public IEventable {
    FP_TYPE(NeedView, Component)
public:
    // Smaller changes pile up until they pass it, so a slow drain does not redraw every minute.
    static constexpr float ValueDifferenceToUpdate = 0.01f;
    static constexpr float ArrowsTimer = 0.7f;
    static constexpr float CounterSeconds = 2.0f;
    static constexpr float OfferCheckDelay = 2.0f;

    // A redraw that showed an arrow: the need's type and its ratio.
    static inline Event<NeedType, float> OnChangeNeed;

    // The colour slot of a ratio among `count` colours; exactly full takes the last.
    static int FillerColorIndex(float ratio, int count);

    Need* GetNeed() const { return _need; }
    // The need's change event; its argument is ignored and the ratio read from the need.
    void ValueChanged(float);
    // A saved value was applied: the bar takes it as drawn without an arrow.
    void InitValue(float value);
    void ShowCounterValue();
    // Bound to the bar: the panel shows this need's percent and description.
    void OnBarClick();
    // The Thirst and Hunger icons take the offer colour while a need-slowing offer is bought.
    void CheckOfferBuff();

    float LastValue() const { return _lastValue; }
    bool IsArrowUpShown() const;
    bool IsArrowDownShown() const;
    const std::string& CounterText() const;

    void Awake() override;
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<NeedView>& t);

private:
    void ShowArrow(Image* arrow, const Color& color);
    void HideCounter();

    Need* _need = nullptr;
    Handle<Image> _icon;
    Handle<Text> _counter;
    Handle<Image> _filler;
    Handle<Image> _arrowUp;
    Handle<Image> _arrowDown;
    std::vector<Color> _fillerColors;
    Color _offerColor{0.55f, 0.85f, 1, 1};

    float _lastValue = 1;
    Color _arrowUpColor{1, 1, 1, 1};
    Color _arrowDownColor{1, 1, 1, 1};
    float _lastCounterShowTime = -1e9f;
    EventConnections _wiring;
};

} // namespace fp
