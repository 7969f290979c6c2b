/*
 * Shows the context button and turns pointer input into static events that carry the shown action.
 * Others choose the action through SetInteractionType; OnPress and OnRelease report it and then
 * hand the same pointer event to the look field, so a finger on the button can still turn the
 * view. Opening the inventory or shop and starting to aim hide the button's images, and the
 * opposite events show them again, once SetEvents has connected them.
 */
#include "player/InteractionView.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "items/InventoryView.h"
#include "economy/ShopUI.h"
#include "player/ShootHandler.h"

namespace fp {

FP_REGISTER(InteractionView);

void InteractionView::Describe(TypeBuilder<InteractionView>& t) {
    t.Field("_buttonBackground", &InteractionView::_buttonBackground).Field("_buttonIcon", &InteractionView::_buttonIcon)
        .Field("_buttonActionText", &InteractionView::_buttonActionText)
        .Field("_currentInteractionType", &InteractionView::_currentInteractionType);
}

void InteractionView::Start() {
    Engine& engine = Engine::Current();
    _shootHandler = Handle<ShootHandler>(match::FindFirst<ShootHandler>(true));
    // Found by its registered name: the look field belongs to the control layer, which the
    // button only hands fingers to.
    engine.ForEachComponent([this](Component& c) {
        // The first match is kept and later ones are passed over; without a match the button works
        // alone.
        if (!_touchField && c.Type().name == "FixedTouchField") _touchField = Handle<Component>(&c);
    }, true);
    SetInteractionType(InteractionTypes::Empty);
}

std::string InteractionView::Label() const { return Services::Localization().Get(InteractionLabelKey(_currentInteractionType)); }

void InteractionView::SetInteractionType(InteractionTypes type) {
    const int index = static_cast<int>(type);
    // The value is checked before it is stored, because the label key is built from its name.
    // Valid values run from 0 to 12, so -1 or 13 becomes Empty.
    if (index < 0 || index >= InteractionTypesCount) type = InteractionTypes::Empty;
    _currentInteractionType = type;
    if (auto* text = _buttonActionText.Get()) text->SetKey(InteractionLabelKey(type));
}

void InteractionView::Show() {
    if (auto* bg = _buttonBackground.Get()) bg->SetEnabled(true);
    if (auto* icon = _buttonIcon.Get()) icon->SetEnabled(true);
}

// Only the two image components are switched off, not their objects. IsPressable reads the
// background's enabled state, so a hidden background also stops counting as pressable.
void InteractionView::Hide() {
    if (auto* bg = _buttonBackground.Get()) bg->SetEnabled(false);
    if (auto* icon = _buttonIcon.Get()) icon->SetEnabled(false);
}

bool InteractionView::IsPressable() const {
    const Image* bg = _buttonBackground.Get();
    // The background is the surface judged; without one, the component's own object stands in.
    const GameObject& face = bg ? bg->GetGameObject() : GetGameObject();
    if (!face.ActiveInHierarchy() || (bg && (!bg->Enabled() || !bg->raycastTarget))) return false;
    const UiState state = UiState::Of(face);
    return state.receivesPointer && state.blocksRaycasts && state.interactable;
}

bool InteractionView::IsAiming() const { return _shootHandler && _shootHandler->IsAiming(); }

void InteractionView::PassToTouchField(PointerEventData& eventData, bool down) {
    Component* field = _touchField.Get();
    if (!field) return;
    if (down) {
        // The field is held as a plain component, so whether it handles pointers is found out
        // here; one that does not is skipped.
        if (auto* h = dynamic_cast<IPointerDownHandler*>(field)) h->OnPointerDown(eventData);
    } else if (auto* h = dynamic_cast<IPointerUpHandler*>(field)) {
        h->OnPointerUp(eventData);
    }
}

void InteractionView::OnPress(PointerEventData& eventData) {
    if (IsAiming()) return;
    OnInteractionButtonPressed.Raise(_currentInteractionType);
    PassToTouchField(eventData, true);
}

void InteractionView::OnRelease(PointerEventData& eventData) {
    if (IsAiming()) return;
    // Reports the action shown at this moment, which may have changed since the press.
    OnInteractionButtonReleased.Raise(_currentInteractionType);
    PassToTouchField(eventData, false);
    Image* bg = _buttonBackground.Get();
    if (bg && bg->GetGameObject().ActiveInHierarchy()) {
        // A pop still running from an earlier release is stopped first, so two routines do not
        // scale the same transform at once.
        StopRoutine(_popRoutine);
        _popRoutine = StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&bg->GetTransform()), PopTime, true));
    }
}

void InteractionView::SetEvents() {
    // Clears earlier connections so that a repeated call does not connect the handlers twice.
    _wiring.Reset();
    _wiring.Add(InventoryView::OnOpenInventory, this, &InteractionView::Hide);
    _wiring.Add(InventoryView::OnCloseInventory, this, &InteractionView::Show);
    _wiring.Add(ShopUI::OnOpenShop, this, &InteractionView::Hide);
    _wiring.Add(ShopUI::OnCloseShop, this, &InteractionView::Show);
    _wiring.Add(ShootHandler::OnStartAim, this, &InteractionView::Hide);
    _wiring.Add(ShootHandler::OnFinishAim, this, &InteractionView::Show);
}

void InteractionView::ClearEvents() { _wiring.Reset(); }

void InteractionView::OnDestroy() { ClearEvents(); }

} // namespace fp
