// Frostpath engine: widget events (a button's onClick, a slider's onValueChanged).
//
// Code attaches handlers as to any Event; layouts bind calls in content instead: each entry
// names a target object, a component type on it and a method declared with TypeBuilder::Method:
//   "onClick": [{"target": "UI/Pause Window", "component": "PauseUI", "method": "SaveButtonClick"}]
// Bound calls take no arguments; a handler that needs the new value reads it from the widget.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace fp {

struct UiCall {
    FP_RECORD(UiCall)
    Handle<GameObject> target;
    std::string component;
    std::string method;

    // False (with a warning) when the target, component or method is missing.
    bool Run() const;

    static void Describe(TypeBuilder<UiCall>& t) {
        t.Field("target", &UiCall::target).Field("component", &UiCall::component).Field("method", &UiCall::method);
    }
};

// Logs a handler that threw during a widget event.
void ReportUiEventFailure(const EventFailure& f);

template <class... Args>
class UiEvent : public Event<Args...> {
public:
    std::vector<UiCall> calls; // bound in content, run before the attached handlers

    // Bound calls first, then code handlers; both isolated, so one faulty handler cannot
    // keep a widget from working.
    void Invoke(Args... args) const {
        for (const UiCall& c : calls) c.Run();
        for (const EventFailure& f : this->RaiseIsolated(args...)) ReportUiEventFailure(f);
    }
};

// Content writes a widget event as its list of bound calls.
template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    using List = FieldCodec<std::vector<UiCall>>;
    static constexpr FieldKind Kind = FieldKind::List;
    static std::string TypeName() { return List::TypeName(); }
    static Json Write(const UiEvent<Args...>& v, const WriteContext& ctx) { return List::Write(v.calls, ctx); }
    static bool Read(UiEvent<Args...>& v, const Json& j, ReadContext& ctx) { return List::Read(v.calls, j, ctx); }
};

} // namespace fp
