/*
 * Shows one shared tooltip for several HUD parts, whose click events all lead to
 * ShowDescriptionPanel with a position and a text. Each showing stamps _startTime and schedules a
 * hide, and the hide compares its age with that stamp to tell whether a newer tap has taken over.
 * The pop and the delayed switch-off are kept as handles so that a new tap can stop both.
 */
#include "screens/DescriptionPanelUI.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/TimeRepresentation.h"
#include "foundation/VibrateSystem.h"
#include "items/InventoryView.h"
#include "player/Compass.h"
#include "screens/HealthView.h"
#include "screens/NeedsView.h"

namespace fp {

FP_REGISTER(DescriptionPanelUI);

void DescriptionPanelUI::Describe(TypeBuilder<DescriptionPanelUI>& t) {
    t.Field("_descriptionPanel", &DescriptionPanelUI::_descriptionPanel)
        .Field("_descriptionText", &DescriptionPanelUI::_descriptionText)
        .ReadOnly("_isShown", &DescriptionPanelUI::IsShown);
    t.Method("HideDescriptionPanel", &DescriptionPanelUI::HideDescriptionPanel);
}

void DescriptionPanelUI::Awake() {
    if (_descriptionPanel) _descriptionPanel->SetActive(false);
}

bool DescriptionPanelUI::IsShown() const { return _descriptionPanel && _descriptionPanel->ActiveSelf(); }

void DescriptionPanelUI::SetEvents() {
    _wiring.Reset();
    auto show = [this](Vector3 at, const std::string& text) { ShowDescriptionPanel(at, text); };
    _wiring.Add(NeedsView::OnDescriptionClick, show);
    _wiring.Add(HealthView::OnDescriptionClick, show);
    _wiring.Add(Compass::OnDescriptionClick, show);
    _wiring.Add(TimeRepresentation::OnDescriptionClick, show);
    _wiring.Add(InventoryView::OnDescriptionMoneyPanelClick, show);
    _wiring.Add(InventoryView::OnCloseInventory, this, &DescriptionPanelUI::HideImmediately);
}

void DescriptionPanelUI::ClearEvents() { _wiring.Reset(); }

void DescriptionPanelUI::StopPop() {
    // Both must stop together: a switch-off left from a closing tooltip would turn off the one
    // just opened.
    StopRoutine(_pop);
    StopRoutine(_switchOff);
}

void DescriptionPanelUI::ShowDescriptionPanel(Vector3 position, std::string description) {
    StopPop();
    GetTransform().SetPosition(position);
    if (_descriptionText) _descriptionText->SetText(std::move(description));
    _startTime = Time::time();
    if (_descriptionPanel) {
        // Scaled to zero before activation, so the panel never appears at full size ahead of its
        // pop.
        _descriptionPanel->GetTransform().SetLocalScale(Vector3(0));
        _descriptionPanel->SetActive(true);
        _pop = StartRoutine(BraskLibrary::PopScaleFromZero(&_descriptionPanel->GetTransform(), PopTime));
    }
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Click);
    // Every tap schedules its own hide. With taps at 0 s and 3 s, the hide at 4 s finds only 1 s
    // elapsed and returns, and the one at 7 s finds 4 s and closes the panel.
    Invoke("HideDescriptionPanel", ShowTime);
}

void DescriptionPanelUI::HideDescriptionPanel() {
    // IsShown also covers an unset panel, which the lines below use without a check.
    if (Time::time() - _startTime < MinShowTime || !IsShown()) return;
    StopPop();
    _pop = StartRoutine(BraskLibrary::PopScaleToZero(&_descriptionPanel->GetTransform(), PopTime));
    _switchOff = StartRoutine(BraskLibrary::Deactivate(_descriptionPanel, PopTime));
}

void DescriptionPanelUI::HideImmediately() {
    // The lowest float makes the elapsed time enormous, so the minimum show time cannot hold this
    // hide back.
    _startTime = std::numeric_limits<float>::lowest();
    HideDescriptionPanel();
}

} // namespace fp
