// Frostpath engine: a pointer-event trigger: runs bound calls on chosen pointer events, so a
// layout can wire a press or a release to a method without a component of its own.
//   {"type": "EventTrigger", "fields": {"triggers": [{"eventID": "PointerDown",
//     "callback": [{"target": "UI/Inventory", "component": "InventoryDragHandler", "method": "InventorySlotMouseDown"}]}]}}
#pragma once

#include "engine/core/Enum.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace fp {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Scroll };

struct EventTriggerEntry {
    FP_RECORD(EventTriggerEntry)
    EventTriggerType eventID = EventTriggerType::PointerClick;
    std::vector<UiCall> callback;
    static void Describe(TypeBuilder<EventTriggerEntry>& t);
};

class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IScrollHandler {
    FP_TYPE(EventTrigger, Component)
public:
    std::vector<EventTriggerEntry> triggers;
    // Raised for every event, with its kind, before the bound calls run.
    Event<EventTriggerType, PointerEventData&> OnEvent;

    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
    void OnScroll(PointerEventData& e) override { Run(EventTriggerType::Scroll, e); }

    static void Describe(TypeBuilder<EventTrigger>& t);

private:
    void Run(EventTriggerType type, PointerEventData& e);
};

} // namespace fp

FP_ENUM_NAMES(fp::EventTriggerType, PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Scroll)
