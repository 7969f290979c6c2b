// 500 animators stepping for one frame: hands, animals and lamps on a busy scene. Each plays a
// looping walk or swing with two events a cycle, and a tenth of them change state every 30 frames.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace fp {
namespace {

// Receives the animation events: the states below name Footstep as a string, and Describe
// registers the method under that name so that it can be found.
class StepCounter : public Component {
    FP_TYPE(StepCounter, Component)
public:
    long steps = 0;
    void Footstep() { ++steps; }
    static void Describe(TypeBuilder<StepCounter>& t) { t.Method("Footstep", &StepCounter::Footstep); }
};
FP_REGISTER(StepCounter);

AnimatorController& BuildController(Content& content) {
    auto c = std::make_unique<AnimatorController>();
    c->SetName("BenchWalker");
    c->_parameters = {{"Walk", AnimatorParameterType::Bool}, {"Speed", AnimatorParameterType::Float},
                      {"Kind", AnimatorParameterType::Int}, {"Hit", AnimatorParameterType::Trigger}};
    AnimatorLayer layer;
    layer.states = {{"Idle", 2.0f, 1, true, {}},
                    {"Walk", 0.8f, 1, true, {{0.25f, "Footstep"}, {0.75f, "Footstep"}}},
                    {"Swing", 0.5f, 1, false, {{0.6f, "Footstep"}}}};
    // The two rows from Walk to Idle are separate ways out. The second is only there to be tested:
    // Speed is set to 1 and Kind is never set to 7, so neither of its conditions comes true.
    layer.transitions = {{"Idle", "Walk", {{"Walk", AnimatorConditionMode::If, 0}}, false, 1},
                         {"Walk", "Idle", {{"Walk", AnimatorConditionMode::IfNot, 0}}, false, 1},
                         {"Walk", "Idle", {{"Speed", AnimatorConditionMode::Less, 0.1f}, {"Kind", AnimatorConditionMode::Equals, 7}}, false, 1},
                         {"", "Swing", {{"Hit", AnimatorConditionMode::If, 0}}, false, 1},
                         {"Swing", "Idle", {}, true, 1}};
    c->_layers = {layer};
    // Called by hand because this controller is built in code; the parameters and layers are
    // filled in before it.
    c->OnLoaded();
    // The content takes ownership here, so the reference is good only while the engine that holds
    // the content lives.
    return static_cast<AnimatorController&>(content.AddAsset(std::move(c)));
}

void BM_500AnimatorsStepping(benchmark::State& state) {
    Engine engine;
    engine.NewEmptyScene("Bench");
    AnimatorController& controller = BuildController(engine.GetContent());
    std::vector<Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        GameObject* g = engine.CreateObject("Walker " + std::to_string(i));
        g->AddComponent<StepCounter>();
        Animator* a = g->AddComponent<Animator>();
        a->SetController(&controller);
        a->SetBool("Walk", i % 2 == 0);
        a->SetFloat("Speed", 1.0f);
        animators.push_back(a);
    }
    engine.Step(1.0f / 60.0f);
    AnimationSystem& system = *engine.GetSystem<AnimationSystem>();
    long frame = 0;
    for (auto _ : state) {
        // Each 30th frame takes the next tenth: frame 30 flips animators 1, 11, 21 and so on up to
        // 491, 50 in all, and frame 300 takes the tenth that starts at 0.
        if (++frame % 30 == 0)
            for (size_t i = static_cast<size_t>(frame / 30 % 10); i < animators.size(); i += 10) {
                animators[i]->SetBool("Walk", !animators[i]->GetBool("Walk"));
                // Only the tenth that starts at 0 holds multiples of 20, so Hit is set on 25
                // animators once in 300 frames.
                if (i % 20 == 0) animators[i]->SetTrigger("Hit");
            }
        // Calls the system directly, so the rest of an engine step is not timed.
        system.AfterUpdate();
    }
    benchmark::DoNotOptimize(animators.front()->NormalizedTime());
    state.counters["animators"] = static_cast<double>(system.Count());
}
BENCHMARK(BM_500AnimatorsStepping);

} // namespace
} // namespace fp
