/*
 * Runs a controller's state machine layer by layer and sends the timed events of its states to
 * components on the same object. EnsureReady loads the controller by name on first use, and Reset
 * builds the parameter values and layers from it. Each step then advances a layer's time, picks a
 * transition on the current parameters, fires the events passed and enters the next state. Enter
 * gives every entry a new generation number, by which the code running after an event handler
 * learns that the handler changed the state.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(Animator);

namespace {
// A stalled frame on a short looping state fires at most this many cycles of its events.
constexpr long kMaxCyclesPerStep = 16;
} // namespace

// --- Set-up ----------------------------------------------------------------------------------

void Animator::Awake() { EnsureReady(); }

void Animator::OnEnable() {
    EnsureReady();
    Engine::Current().GetOrAddSystem<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    // The system pointer is set while the animator is in a system's list and cleared on removal,
    // so an animator that never joined has nothing to leave.
    if (_system) _system->Remove(*this);
}

AnimatorController* Animator::Controller() {
    EnsureReady();
    return _resolved;
}

// Marking the animator ready keeps EnsureReady from loading by name over the controller given
// here. The remembered warnings belong to the old controller, so they are forgotten. Null is
// accepted and leaves no parameters, layers or state.
void Animator::SetController(AnimatorController* controller) {
    _resolved = controller;
    _controller = controller ? controller->Name() : std::string();
    _ready = true;
    _warned.clear();
    Reset(false);
}

void Animator::EnsureReady() {
    if (_ready) return;
    // Set before loading, so a controller that cannot be found is looked for and reported once,
    // not on every call.
    _ready = true;
    if (!_resolved && !_controller.empty()) {
        _resolved = AnimatorController::Load(_controller);
        if (!_resolved) Log::Warning("the animator on '{}' has no controller; it stays still", GetGameObject().Path());
    }
    Reset(true);
}

// Starts from the controller's defaults; with keepLoaded, values and a starting state given by
// content (or copied by a clone) are applied on top.
void Animator::Reset(bool keepLoaded) {
    std::vector<AnimatorParameterValue> loaded;
    // Given values arrive in the same vector that is rebuilt below, so they are moved out before
    // it is cleared.
    if (keepLoaded) loaded = std::move(_parameters);
    _parameters.clear();
    _layers.clear();
    if (!_resolved) {
        _state.clear();
        _normalizedTime = 0;
        return;
    }
    // One entry per controller parameter, in the same order, so an index from ParameterIndex is
    // valid in both lists.
    for (const AnimatorParameter& p : _resolved->_parameters) {
        float v = p.defaultFloat;
        if (p.type == AnimatorParameterType::Int) v = static_cast<float>(p.defaultInt);
        else if (p.type == AnimatorParameterType::Bool) v = p.defaultBool ? 1.0f : 0.0f;
        else if (p.type == AnimatorParameterType::Trigger) v = 0;
        _parameters.push_back({p.name, v});
    }
    for (const AnimatorParameterValue& v : loaded) {
        // Matched by name, because the given values may cover only some parameters or come in
        // another order.
        const int i = _resolved->ParameterIndex(v.name);
        if (i < 0) Log::Warning("the animator on '{}' has no parameter '{}'; its starting value is ignored", GetGameObject().Path(), v.name);
        else _parameters[static_cast<size_t>(i)].value = v.value;
    }
    // Copied before the fields are cleared; Enter writes both of them again for layer 0.
    const std::string startState = keepLoaded ? _state : std::string();
    const float startTime = keepLoaded ? _normalizedTime : 0.0f;
    _state.clear();
    _normalizedTime = 0;
    _layers.assign(static_cast<size_t>(_resolved->LayerCount()), {});
    for (int l = 0; l < _resolved->LayerCount(); ++l) {
        int s = _resolved->DefaultState(l);
        float t = 0;
        // Only layer 0 has a stored state and time; the other layers begin in their default state
        // at time 0.
        if (l == 0 && !startState.empty()) {
            if (const int given = _resolved->StateIndex(0, startState); given >= 0) {
                s = given;
                t = startTime;
            } else {
                Log::Warning("the animator on '{}' has no state '{}'; it starts in its default state", GetGameObject().Path(), startState);
            }
        }
        // A layer without a usable state keeps state -1, which StepLayer skips.
        if (s >= 0) Enter(l, s, t);
    }
}

void Animator::WarnOnce(const std::string& key, const std::string& message) {
    // Keys for states and events carry a prefix, so a state and a parameter of the same name each
    // get their own warning.
    if (std::find(_warned.begin(), _warned.end(), key) != _warned.end()) return;
    _warned.push_back(key);
    Log::Warning("{}", message);
}

// --- Parameters ------------------------------------------------------------------------------

AnimatorParameterValue* Animator::Value(std::string_view name, AnimatorParameterType type) {
    EnsureReady();
    if (!_resolved) {
        WarnOnce("", fmt::format("the animator on '{}' has no controller", GetGameObject().Path()));
        return nullptr;
    }
    const int i = _resolved->ParameterIndex(name);
    if (i < 0) {
        WarnOnce(std::string(name), fmt::format("the animator on '{}' has no parameter '{}'", GetGameObject().Path(), name));
        return nullptr;
    }
    const AnimatorParameterType actual = _resolved->_parameters[static_cast<size_t>(i)].type;
    if (actual != type) {
        WarnOnce(std::string(name), fmt::format("parameter '{}' of the animator on '{}' is a {}, not a {}", name, GetGameObject().Path(),
                                                EnumName(actual), EnumName(type)));
        return nullptr;
    }
    // Points into the live parameter list, so it must not be kept across a Reset, which rebuilds
    // that list.
    return &_parameters[static_cast<size_t>(i)];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Value(name, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) {
    auto* p = Value(name, AnimatorParameterType::Bool);
    return p && p->value != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
    // Every kind of parameter is stored as a float, which holds whole numbers exactly up to
    // 16,777,216.
    if (auto* p = Value(name, AnimatorParameterType::Int)) p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) {
    auto* p = Value(name, AnimatorParameterType::Int);
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Value(name, AnimatorParameterType::Float)) p->value = value;
}
float Animator::GetFloat(std::string_view name) {
    auto* p = Value(name, AnimatorParameterType::Float);
    return p ? p->value : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Value(name, AnimatorParameterType::Trigger)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Value(name, AnimatorParameterType::Trigger)) p->value = 0;
}
bool Animator::HasParameter(std::string_view name) {
    EnsureReady();
    return _resolved && _resolved->ParameterIndex(name) >= 0;
}

// --- States ----------------------------------------------------------------------------------

bool Animator::HasState(std::string_view state, int layer) {
    EnsureReady();
    return _resolved && _resolved->StateIndex(layer, state) >= 0;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    EnsureReady();
    const int s = _resolved ? _resolved->StateIndex(layer, state) : -1;
    if (s < 0) {
        WarnOnce("state:" + std::string(state), fmt::format("the animator on '{}' has no state '{}' on layer {}", GetGameObject().Path(), state, layer));
        return false;
    }
    // There is no check for the state already playing, so playing it again restarts it and makes
    // its events at the start time due again.
    Enter(layer, s, normalizedTime);
    return true;
}

std::string Animator::CurrentStateName(int layer) {
    EnsureReady();
    if (!_resolved || layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
    const int s = _layers[static_cast<size_t>(layer)].state;
    return s < 0 ? std::string() : _resolved->_layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}

float Animator::NormalizedTime(int layer) {
    EnsureReady();
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return 0;
    return _layers[static_cast<size_t>(layer)].time;
}

void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerRun& run = _layers[static_cast<size_t>(layer)];
    run.state = state;
    // A negative start time becomes 0, in line with StepLayer, which never lets time fall below 0.
    run.time = std::max(0.0f, normalizedTime);
    run.fresh = true;
    run.generation = ++_enterCount; // unique across controller swaps, so a stale step notices
    if (layer == 0) {
        _state = _resolved->_layers[0].states[static_cast<size_t>(state)].name;
        _normalizedTime = run.time;
    }
}

// --- Stepping --------------------------------------------------------------------------------

void Animator::Step(float dt) {
    EnsureReady();
    if (!_resolved) return;
    // The layer count is read afresh on each pass, because an event handler may set another
    // controller and rebuild the list.
    for (int l = 0; l < static_cast<int>(_layers.size()); ++l) {
        StepLayer(l, dt);
        if (!Alive() || !IsActiveAndEnabled()) return; // an event handler switched it off
    }
}

namespace {
// Whether the normalized time passed the exit time during this step. A looping state offers
// an exit time of 1 or less once per cycle (1: when a cycle ends); otherwise it stays open
// once reached.
bool ExitReached(bool loop, float exitTime, float from, float to) {
    // With exit time 0.75, a step from 0.7 to 0.8 raises the floor from -1 to 0 and counts; a step
    // from 0.8 to 1.7 stays at 0 and does not. A step that starts exactly on 0.75 does not count
    // it a second time.
    if (loop && exitTime <= 1) return std::floor(to - exitTime) > std::floor(from - exitTime);
    return to >= exitTime;
}


// Where in the step the exit time was passed: the end of the cycle that is being finished, or
// the step's start when the exit time lay behind already.
float ExitPoint(bool loop, float exitTime, float from) {
    // With exit time 0.75, a start at 0.7 gives -1 + 1 + 0.75 = 0.75, and a start at 1.8 gives 1 +
    // 1 + 0.75 = 2.75, the first exit point still ahead.
    if (loop && exitTime <= 1) return std::floor(from - exitTime) + 1 + exitTime;
    // For exit time 0.5 and a step starting at 0.9 this gives 0.9, so the clipped step has no
    // length and fires only what a fresh state has due at its very start.
    return std::max(exitTime, from);
}
} // namespace

void Animator::StepLayer(int layer, float dt) {
    const size_t l = static_cast<size_t>(layer);
    const int current = _layers[l].state;
    if (current < 0) return;
    const AnimatorState& state = _resolved->_layers[l].states[static_cast<size_t>(current)];
    const float from = _layers[l].time;
    const bool includeFrom = _layers[l].fresh;
    const unsigned generation = _layers[l].generation;
    // Time is counted in cycles: 0.5 s at speed 2 in a state of speed 1 and length 4 s adds 0.25.
    // OnLoaded replaces lengths of zero or less, so the division holds. Negative speeds run back
    // to 0 and stop there.
    const float to = std::max(0.0f, from + dt * _speed * state.speed / state.length);
    // Written before any event fires, so a handler reads the new time, and one that calls Play is
    // not overwritten afterwards.
    _layers[l].time = to;
    _layers[l].fresh = false;
    if (layer == 0) _normalizedTime = to;

    // The transition is chosen on the values the frame's Update left; a state left on its exit
    // time fires only the events up to that point (not the next cycle's start).
    const AnimatorController::Transition* chosen = nullptr;
    for (const AnimatorController::Transition& t : _resolved->Transitions(layer)) {
        // A negative source means the transition starts from any state, and it is skipped when it
        // would re-enter the current one. A transition with a named source may lead back to
        // itself.
        if (t.from >= 0 ? t.from != current : t.to == current) continue;
        if (t.hasExitTime && !ExitReached(state.loop, t.exitTime, from, to)) continue;
        // An empty condition list holds, so such a transition depends on its exit time alone, or
        // is taken at once if it has none. The first match in list order wins.
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](auto& c) { return ConditionHolds(c); })) continue;
        chosen = &t;
        break;
    }
    const bool clipped = chosen && chosen->hasExitTime;
    // A looping state stepping from 0.9 to 1.2 with exit time 1 fires events up to 1.0 and leaves
    // out those at time 0, which belong to the cycle that is not played.
    FireEvents(layer, state, from, clipped ? std::min(to, ExitPoint(state.loop, chosen->exitTime, from)) : to, includeFrom, clipped && state.loop);
    // A handler may have played another state, swapped the controller or removed the object.
    if (!chosen || !Alive() || l >= _layers.size() || _layers[l].generation != generation) return;
    // Triggers are used up only here, when the transition is really taken; one tested by a
    // transition that was not chosen stays set for later steps.
    for (const auto& c : chosen->conditions)
        if (_resolved->_parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger) _parameters[static_cast<size_t>(c.parameter)].value = 0;
    // The next state starts at 0 and gets none of this step's remaining time; its events at time 0
    // fire on the next step.
    Enter(layer, chosen->to, 0);
}

bool Animator::ConditionHolds(const AnimatorController::Condition& c) const {
    const float v = _parameters[static_cast<size_t>(c.parameter)].value;
    const bool isInt = _resolved->_parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
    // Int parameters compare after rounding, so a threshold of 2.6 equals 3; floats must match
    // exactly. Greater and Less use the unrounded threshold for both.
    const bool equal = isInt ? std::lround(v) == std::lround(c.threshold) : v == c.threshold;
    switch (c.mode) {
    case AnimatorConditionMode::If: return v != 0;
    case AnimatorConditionMode::IfNot: return v == 0;
    case AnimatorConditionMode::Greater: return v > c.threshold;
    case AnimatorConditionMode::Less: return v < c.threshold;
    case AnimatorConditionMode::Equals: return equal;
    case AnimatorConditionMode::NotEqual: return !equal;
    }
    return false;
}

void Animator::FireEvents(int layer, const AnimatorState& s, float from, float to, bool includeFrom, bool endsCycle) {
    // Nothing fires when time runs backwards, or when it stands still in a state that was not just
    // entered.
    if (s.events.empty() || to < from || (to == from && !includeFrom)) return;
    const size_t l = static_cast<size_t>(layer);
    const unsigned generation = _layers[l].generation;
    // With endsCycle, `to` is where the state is left: an event at the start of the next cycle is not due.
    auto due = [&](float at, const AnimationEvent& e) {
        // The start of the step is excluded and the end included, so an event lying on the border
        // of two steps fires once. A fresh state includes its start as well.
        return (at > from || (includeFrom && at >= from)) && (at < to || (at == to && !(endsCycle && e.time == 0)));
    };
    auto stillHere = [&] { return Alive() && IsActiveAndEnabled() && l < _layers.size() && _layers[l].generation == generation; };
    if (!s.loop) {
        for (const AnimationEvent& e : s.events) {
            if (!due(e.time, e)) continue;
            SendEvent(s, e);
            if (!stillHere()) return;
        }
        return;
    }
    const long last = static_cast<long>(std::floor(to));
    // A step from 0.9 to 2.1 visits cycles 0 to 2, and an event at 0.5 fires at 1.5 only. A step
    // from 0 to 40 begins at cycle 24, dropping the oldest cycles.
    const long first = std::max(static_cast<long>(std::floor(from)), last - kMaxCyclesPerStep);
    for (long k = first; k <= last; ++k) {
        for (const AnimationEvent& e : s.events) {
            if (!due(static_cast<float>(k) + e.time, e)) continue;
            SendEvent(s, e);
            // Once a handler has changed the state or switched the animator off, the old state's
            // remaining events are dropped.
            if (!stillHere()) return;
        }
    }
}

void Animator::SendEvent(const AnimatorState& s, const AnimationEvent& e) {
    // Collected first: a handler may add or remove components.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : GetGameObject().Components())
        if (c->Alive() && c->Type().methods.find(e.function) != c->Type().methods.end()) receivers.emplace_back(c.get());
    if (receivers.empty()) {
        WarnOnce("event:" + e.function,
                 fmt::format("animation event '{}' of state '{}' on '{}' has no receiver", e.function, s.name, GetGameObject().Path()));
        return;
    }
    // Each component that has the method is called, even if an earlier one changed the state;
    // FireEvents checks for that only after all of them. A handle that no longer yields a
    // component is skipped.
    for (const Handle<Component>& h : receivers)
        if (Component* c = h.Get()) Engine::SafeCall(*c, "an animation event", [c, &e] { c->CallMethod(e.function); });
}

} // namespace fp
