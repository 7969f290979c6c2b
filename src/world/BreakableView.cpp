/*
 * Fills, names, shows and hides one HUD panel through three handles, skipping any step whose
 * handle yields null; the panel starts hidden.
 */
#include "world/BreakableView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"

namespace fp {

FP_REGISTER(BreakableView);

void BreakableView::Describe(TypeBuilder<BreakableView>& t) {
    t.Field("_canvas", &BreakableView::_canvas).Field("_healthFiller", &BreakableView::_healthFiller)
        .Field("_objectName", &BreakableView::_objectName);
}

void BreakableView::Awake() { Hide(); }

void BreakableView::Init(const std::string& name, float health) {
    if (auto* text = _objectName.Get()) text->SetKey(name);
    if (auto* filler = _healthFiller.Get()) filler->SetFillAmount(health);
}

void BreakableView::Show() {
    if (GameObject* panel = _canvas.Get()) panel->SetActive(true);
}

void BreakableView::Hide() {
    if (GameObject* panel = _canvas.Get()) panel->SetActive(false);
}

// Reads the panel's own switch, so it can be true under an inactive parent, where UpdateView skips
// the pop.
bool BreakableView::IsShown() const {
    const GameObject* panel = _canvas.Get();
    return panel && panel->ActiveSelf();
}

void BreakableView::UpdateView(float health) {
    if (auto* filler = _healthFiller.Get()) filler->SetFillAmount(health);
    // Only a panel active in the hierarchy pops; a hidden one has still taken the new fill above.
    if (GameObject* panel = _canvas.Get())
        if (panel->ActiveInHierarchy()) StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&panel->GetTransform()), 0.2f, true));
}

} // namespace fp
