/*
 * Reads animator controllers from JSON content and turns the names inside them into indices, so
 * that stepping an animator needs no name lookups for transitions and conditions. Load returns a
 * controller that content already holds, or reads the file, fills the fields by reflection, calls
 * OnLoaded and hands the result to content. OnLoaded repairs what it can with a warning and leaves
 * out transitions it cannot resolve.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace fp {

FP_REGISTER(AnimatorController);

namespace {
// Controller names come from content; keep them to plain names below content/animators.
bool PlainName(std::string_view name) {
    // Single forward slashes inside a name are accepted, so a name such as a/b reaches a
    // subfolder, while ../a and /a are refused.
    return !name.empty() && name.find("..") == std::string_view::npos && name.front() != '/' && name.find('\\') == std::string_view::npos;
}
} // namespace

AnimatorController* AnimatorController::Load(std::string_view name) {
    Content& content = Engine::Current().GetContent();
    // Looked up before the name check, so an asset already held is found whatever its name looks
    // like, and a file is not read again for each animator.
    if (auto* c = content.Find<AnimatorController>(name)) return c;
    if (!PlainName(name)) {
        Log::Warning("'{}' is not a usable animator controller name", name);
        return nullptr;
    }
    const std::string source = "animators/" + std::string(name) + ".json";
    const auto file = content.Root() / source;
    std::error_code ec;
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    if (!std::filesystem::exists(file, ec)) {
        Log::Warning("no animator controller named '{}' (no asset and no content/{})", name, source);
        return nullptr;
    }
    auto json = Content::ReadJsonFile(file);
    if (!json) return nullptr; // the reader logged the file and line
    const Json* fields = &*json;
    // Both layouts are accepted: the fields wrapped in a "fields" object, or directly at the top
    // level.
    if (json->is_object() && json->contains("fields")) fields = &(*json)["fields"];
    if (!fields->is_object()) {
        Log::Warning("{}: an animator controller should be a JSON object", source);
        return nullptr;
    }
    auto controller = std::make_unique<AnimatorController>();
    controller->SetName(std::string(name));
    ReadContext ctx;
    ctx.source = source;
    ctx.resolveAsset = [&content](std::string_view t, std::string_view n) { return content.FindAsset(t, n); };
    StaticType().Read(controller.get(), *fields, ctx);
    ctx.RunFixups();
    // Has to follow the reading and the fixups, because it resolves names against the filled
    // parameters and layers.
    controller->OnLoaded();
    // Ownership passes to content; callers get a plain pointer they must not free.
    return static_cast<AnimatorController*>(&content.AddAsset(std::move(controller)));
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    // With duplicate names the first one wins.
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::StateIndex(int layer, std::string_view name) const {
    if (layer < 0 || layer >= LayerCount()) return -1;
    const auto& states = _layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimatorController::OnLoaded() {
    _compiled.assign(_layers.size(), {});
    for (size_t li = 0; li < _layers.size(); ++li) {
        AnimatorLayer& layer = _layers[li];
        const int l = static_cast<int>(li);
        CompiledLayer& out = _compiled[li];
        for (AnimatorState& s : layer.states) {
            // Events fire in time order within a cycle whatever order the file lists them in.
            std::stable_sort(s.events.begin(), s.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
            // Animator::StepLayer divides by the length, so it has to be above zero.
            if (s.length <= 0) {
                Log::Warning("animator controller '{}': state '{}' has length {}; 1 s is used", Name(), s.name, s.length);
                s.length = 1;
            }
        }
        // An empty default name selects the first state; an unknown one gives -1 and is replaced
        // just below.
        if (!layer.states.empty()) out.defaultState = layer.defaultState.empty() ? 0 : StateIndex(l, layer.defaultState);
        if (out.defaultState < 0 && !layer.states.empty()) {
            Log::Warning("animator controller '{}': default state '{}' does not exist; '{}' is used", Name(), layer.defaultState, layer.states[0].name);
            out.defaultState = 0;
        }
        for (const AnimatorTransition& t : layer.transitions) {
            // An empty source is stored as -1, which the animator takes as any state. A misspelled
            // source also gives -1, so the check below must drop it, or the transition would apply
            // everywhere.
            Transition c{t.from.empty() ? -1 : StateIndex(l, t.from), StateIndex(l, t.to), t.hasExitTime, t.exitTime, {}};
            bool ok = true;
            if ((!t.from.empty() && c.from < 0) || c.to < 0) {
                Log::Warning("animator controller '{}': transition '{}' -> '{}' names a missing state; left out", Name(), t.from, t.to);
                ok = false;
            }
            for (const AnimatorCondition& cond : t.conditions) {
                const int p = ParameterIndex(cond.parameter);
                if (p < 0) {
                    Log::Warning("animator controller '{}': transition '{}' -> '{}' tests a missing parameter '{}'; left out", Name(), t.from, t.to, cond.parameter);
                    ok = false;
                    // Goes on to the remaining conditions, so each missing parameter is reported.
                    continue;
                }
                c.conditions.push_back({p, cond.mode, cond.threshold});
            }
            // The whole transition is dropped, since without one of its conditions it would be
            // taken too readily.
            if (ok) out.transitions.push_back(std::move(c));
        }
    }
}

} // namespace fp
