// Frostpath engine: the designer data of an animation state machine: named parameters, and per
// layer the states (length, speed, loop, events at normalized times) and the transitions between
// them. Controllers are assets; one that no asset file defines is read from
// content/animators/NAME.json (the asset's fields, or a whole {"type", "name", "fields"} entry).
#pragma once

#include "engine/core/Asset.h"

#include <string>
#include <string_view>
#include <vector>

namespace fp {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
// If / IfNot test a bool or trigger; the others compare a number with the threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    FP_RECORD(AnimatorParameter)
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    static void Describe(TypeBuilder<AnimatorParameter>& t) {
        t.Field("name", &AnimatorParameter::name).Field("type", &AnimatorParameter::type).Field("defaultFloat", &AnimatorParameter::defaultFloat)
            .Field("defaultInt", &AnimatorParameter::defaultInt).Field("defaultBool", &AnimatorParameter::defaultBool);
    }
};

// Calls the method `function` (declared with TypeBuilder::Method) on the animated object's
// components when the state's normalized time passes `time` (0 start, 1 end of one cycle).
struct AnimationEvent {
    FP_RECORD(AnimationEvent)
    float time = 0;
    std::string function;
    static void Describe(TypeBuilder<AnimationEvent>& t) { t.Field("time", &AnimationEvent::time).Field("function", &AnimationEvent::function); }
};

struct AnimatorState {
    FP_RECORD(AnimatorState)
    std::string name;
    float length = 1;  // seconds of one cycle at speed 1
    float speed = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;
    static void Describe(TypeBuilder<AnimatorState>& t) {
        t.Field("name", &AnimatorState::name).Field("length", &AnimatorState::length).Field("speed", &AnimatorState::speed)
            .Field("loop", &AnimatorState::loop).Field("events", &AnimatorState::events);
    }
};

struct AnimatorCondition {
    FP_RECORD(AnimatorCondition)
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    static void Describe(TypeBuilder<AnimatorCondition>& t) {
        t.Field("parameter", &AnimatorCondition::parameter).Field("mode", &AnimatorCondition::mode).Field("threshold", &AnimatorCondition::threshold);
    }
};

// Taken when every condition holds and, with an exit time, once the source state's normalized
// time has reached it. An empty `from` is any state (never the target itself, so a held bool
// does not restart its state every frame). Transitions are instant: no cross-fade.
struct AnimatorTransition {
    FP_RECORD(AnimatorTransition)
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    static void Describe(TypeBuilder<AnimatorTransition>& t) {
        t.Field("from", &AnimatorTransition::from).Field("to", &AnimatorTransition::to).Field("conditions", &AnimatorTransition::conditions)
            .Field("hasExitTime", &AnimatorTransition::hasExitTime).Field("exitTime", &AnimatorTransition::exitTime);
    }
};

struct AnimatorLayer {
    FP_RECORD(AnimatorLayer)
    std::string name = "Base Layer";
    std::string defaultState; // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    static void Describe(TypeBuilder<AnimatorLayer>& t) {
        t.Field("name", &AnimatorLayer::name).Field("defaultState", &AnimatorLayer::defaultState).Field("states", &AnimatorLayer::states)
            .Field("transitions", &AnimatorLayer::transitions);
    }
};

class AnimatorController : public Asset {
    FP_TYPE(AnimatorController, Asset)
public:
    // By name: a loaded asset first, else content/animators/NAME.json (kept with the content's
    // assets from then on). None, with a warning, when neither exists or the name is not a plain
    // file name.
    static AnimatorController* Load(std::string_view name);

    int ParameterIndex(std::string_view name) const;
    int StateIndex(int layer, std::string_view name) const;
    int LayerCount() const { return static_cast<int>(_layers.size()); }

    // Names resolved to indices once, so stepping many animators does no string work.
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from; // -1: any state
        int to;
        bool hasExitTime;
        float exitTime;
        std::vector<Condition> conditions;
    };
    const std::vector<Transition>& Transitions(int layer) const { return _compiled[static_cast<size_t>(layer)].transitions; }
    int DefaultState(int layer) const { return _compiled[static_cast<size_t>(layer)].defaultState; }

    // Checks names and builds the index tables; broken entries are warned about and left out.
    void OnLoaded() override;

    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;

    static void Describe(TypeBuilder<AnimatorController>& t) {
        t.Field("_parameters", &AnimatorController::_parameters).Field("_layers", &AnimatorController::_layers);
    }

private:
    struct CompiledLayer {
        int defaultState = -1;
        std::vector<Transition> transitions;
    };
    std::vector<CompiledLayer> _compiled;
};

} // namespace fp

FP_ENUM_NAMES(fp::AnimatorParameterType, Float, Int, Bool, Trigger)
FP_ENUM_NAMES(fp::AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)
