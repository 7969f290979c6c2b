/*
 * Turns the target, component name and method name stored in content into a live call, looked up
 * afresh on each run. A failed lookup or a throwing handler ends up in the log.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fp {

bool UiCall::Run() const {
    GameObject* object = target.Get();
    if (!object) {
        Log::Warning("UI: bound call {}.{} has no target object", component, method);
        return false;
    }
    const TypeInfo* type = TypeRegistry::Find(component);
    // An unknown type name and a known type that the object lacks both leave c null and share one
    // warning.
    Component* c = type ? FindComponentOfType(object, *type) : nullptr;
    if (!c) {
        Log::Warning("UI: bound call on '{}': no component '{}'", object->Path(), component);
        return false;
    }
    bool found = true; // a method that throws is logged by SafeCall, not reported missing
    Engine::SafeCall(*c, method.c_str(), [&] { found = c->CallMethod(method); });
    if (!found) Log::Warning("UI: bound call on '{}': {} has no method '{}'", object->Path(), component, method);
    return found;
}

void ReportUiEventFailure(const EventFailure& f) {
    Log::Error("UI: event handler {} ({}) failed: {}", f.index, f.owner.empty() ? "no owner" : f.owner, f.what);
}

} // namespace fp
