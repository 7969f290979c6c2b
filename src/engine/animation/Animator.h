// Frostpath engine: an animation state machine on an object. It plays the states of its
// controller (AnimatorController) on each layer, follows transitions when their parameter
// conditions hold, and turns the states' events into named calls on the object's components
// (a swing's hit moment). The AnimationSystem steps every enabled animator after Update.
//
// Disabling the component freezes it where it is; enabling it again carries on. The first
// enable starts each layer in its default state.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace fp {

class AnimationSystem;

// One parameter's value as the state dump and content show it ({"name", "value"}); bools and
// triggers are 0 or 1.
struct AnimatorParameterValue {
    FP_RECORD(AnimatorParameterValue)
    std::string name;
    float value = 0;
    static void Describe(TypeBuilder<AnimatorParameterValue>& t) { t.Field("name", &AnimatorParameterValue::name).Field("value", &AnimatorParameterValue::value); }
};

class Animator : public Component {
    FP_TYPE(Animator, Component)
public:
    AnimatorController* Controller();
    // Starts over with the new controller: default states, default parameter values.
    void SetController(AnimatorController* controller);

    // Parameters by name. An unknown name or a call of the wrong kind is a warning (once per
    // name) and changes nothing; reads of it give false / 0.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name);

    // States. Play switches at once, from the given normalized time; a state the layer does
    // not have is a warning and returns false.
    bool HasState(std::string_view state, int layer = 0);
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    // "" when the layer has no state (no controller, or no such layer).
    std::string CurrentStateName(int layer = 0);
    bool IsInState(std::string_view state, int layer = 0) { return CurrentStateName(layer) == state; }
    // Cycles of the current state played: 0.5 halfway through the first, 2.25 a quarter into
    // the third of a looping state; a state that does not loop keeps counting past 1.
    float NormalizedTime(int layer = 0);

    // Playback speed of the whole machine (0 freezes it but keeps it enabled).
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Advances every layer by dt seconds of frame time: time, events, then one transition at most.
    void Step(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Animator>& t) {
        // _state and _parameters are run-time state for the dump; content and clones may give
        // them as a starting state and starting values.
        t.Field("_controller", &Animator::_controller).Field("_speed", &Animator::_speed).Field("_state", &Animator::_state)
            .Field("_normalizedTime", &Animator::_normalizedTime).Field("_parameters", &Animator::_parameters);
    }

private:
    struct LayerRun {
        int state = -1;
        float time = 0;
        bool fresh = true; // the first step of a state also fires its events at time 0
        unsigned generation = 0;
    };

    void EnsureReady();
    void Reset(bool keepLoaded);
    void Enter(int layer, int state, float normalizedTime);
    void StepLayer(int layer, float dt);
    void FireEvents(int layer, const AnimatorState& s, float from, float to, bool includeFrom, bool endsCycle);
    void SendEvent(const AnimatorState& s, const AnimationEvent& e);
    bool ConditionHolds(const AnimatorController::Condition& c) const;
    AnimatorParameterValue* Value(std::string_view name, AnimatorParameterType type);
    void WarnOnce(const std::string& key, const std::string& message);

    // Its place in the animation system's list while it is stepped, so joining and leaving need
    // no lookup (and no allocation) however many animators there are. First among the fields:
    // leaving reads it beside the base's, in one cache line.
    friend class AnimationSystem;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    size_t _slot = kNoSlot;
    AnimationSystem* _system = nullptr; // the one stepping it, so leaving needs no look-up of it

    std::string _controller; // the controller's name
    float _speed = 1;
    std::string _state;      // layer 0's current state
    float _normalizedTime = 0;
    std::vector<AnimatorParameterValue> _parameters; // in the controller's parameter order

    AnimatorController* _resolved = nullptr;
    bool _ready = false;
    std::vector<LayerRun> _layers;
    unsigned _enterCount = 0;
    std::vector<std::string> _warned;

};

} // namespace fp
