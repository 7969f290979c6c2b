// Frostpath: the context button on the HUD. It shows the localized label of its action and
// reports presses and releases with the action it shows, which may differ from the handler's
// own current action once a label has lapsed.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"
#include "foundation/SingletonBehaviour.h"
#include "player/InteractionTypes.h"

#include <string>

namespace fp {

class Image;
class ShootHandler;
class Text;

class InteractionView : public Component, public IEventable, public IPointerDownHandler, public IPointerUpHandler {
    FP_TYPE(InteractionView, Component)
public:
    static constexpr float PopTime = 0.3f;

    // Shows the type's label, which then follows the language by itself.
    void SetInteractionType(InteractionTypes type);
    // The background and icon on or off; the label stays.
    void Show();
    void Hide();
    // What a finger could press now: shown, reachable by pointers and not locked by a group.
    bool IsPressable() const;
    // Bound to the button's pointer-down and pointer-up. While aiming both do nothing at all.
    void OnPress(PointerEventData& eventData);
    void OnRelease(PointerEventData& eventData);
    void OnPointerDown(PointerEventData& eventData) override { OnPress(eventData); }
    void OnPointerUp(PointerEventData& eventData) override { OnRelease(eventData); }

    InteractionTypes CurrentInteractionType() const { return _currentInteractionType; }
    // The shown action's label in the current language.
    std::string Label() const;

    static inline Event<InteractionTypes> OnInteractionButtonPressed;
    static inline Event<InteractionTypes> OnInteractionButtonReleased;

    void Start() override;
    void SetEvents() override;
    void ClearEvents() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<InteractionView>& t);

private:
    bool IsAiming() const;
    // The look touch field, when the scene has one, also gets the finger that lands here.
    void PassToTouchField(PointerEventData& eventData, bool down);

    Handle<Image> _buttonBackground;
    Handle<Image> _buttonIcon;
    Handle<Text> _buttonActionText;
    Handle<ShootHandler> _shootHandler;
    Handle<Component> _touchField; // the scene's look touch field, if any
    InteractionTypes _currentInteractionType = InteractionTypes::Empty;
    RoutineHandle _popRoutine;
    EventConnections _wiring;
};

} // namespace fp
