// What the story costs per frame: the quest chain over a walk quest with sixteen points hearing a
// footstep every frame, and the tutorial's step machine hearing look and move actions it ignores.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/runner/Services.h"
#include "progression/QuestSystem.h"
#include "progression/TutorialUI.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>

namespace fp {
namespace {

// Each bench builds a small scene in a temporary data folder, runs some untimed frames to settle
// it, then times its event calls together with one engine step per iteration. The folder and
// services are declared before the engine, so they outlive it.
void QuestChainFootsteps(benchmark::State& state) {
    test::TempFolder folder{"frostpath-story-bench"};
    ScopedServices services{folder};
    Engine engine;
    engine.NewEmptyScene("Story");
    engine.InstantiateJson({{"name", "Game Controller"},
                            {"components", Json::array({{{"type", "TransitionManager"}, {"fields", {{"_currentScene", "SCENE_01"}}}},
                                                        {{"type", "GameController"}}})}},
                           "bench");
    const Json marker = {{"name", "Template"},
                         {"active", false},
                         {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Marker"}}})}};
    // The two path fields must match the child names built here: Strip, and the inactive Template
    // inside it.
    engine.InstantiateJson({{"name", "Compass"},
                            {"components", Json::array({{{"type", "Compass"}, {"fields", {{"_markerTemplate", "Strip/Template"}, {"_compassImage", "Strip"}}}}})},
                            {"children", Json::array({{{"name", "Strip"},
                                                       {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "RawImage"}}})},
                                                       {"children", Json::array({marker})}}})}},
                           "bench");
    Json points = Json::array();
    // P0 stands at x 0, P1 at 50, P2 at 100, all at z 0. The quest below finds them by path, so
    // both loops must build the same names.
    for (int i = 0; i < QuestSystem::MaxMarkersSize; ++i) points.push_back({{"name", fmt::format("P{}", i)}, {"position", {i * 50.0, 0, 0}}});
    engine.InstantiateJson({{"name", "Points"}, {"children", points}}, "bench");
    auto* chain = engine.CreateObject("Quest System")->AddComponent<QuestSystem>();
    chain->_isTestMode = true;
    Quest walk;
    walk.ShortDescCode = "Quest_1_Short";
    for (int i = 0; i < QuestSystem::MaxMarkersSize; ++i) walk.Points.Points.push_back(fmt::format("Points/P{}", i));
    chain->_quests = {&walk};
    chain->Load();
    // About 2.2 seconds of game time, kept outside the measurement.
    engine.RunFrames(130, 1.0f / 60);
    // No return is needed: after SkipWithError the range loop runs no iterations.
    if (!chain->IsActive()) state.SkipWithError("the walk quest was not set up");
    for (auto _ : state) {
        // The z offset alone keeps this position at least 1000 from each point.
        chain->OnMoving({1000, 0, 1000}); // far from every point: every point is examined
        engine.Step(1.0f / 60);
    }
}
BENCHMARK(QuestChainFootsteps);

// The reported time covers both CheckEvent calls and the engine step, not the calls alone.
void TutorialIgnoredActions(benchmark::State& state) {
    test::TempFolder folder{"frostpath-story-bench"};
    ScopedServices services{folder};
    Engine engine;
    engine.NewEmptyScene("Story");
    engine.Instantiate("SaveSystem");
    GameObject* object = engine.CreateObject("Tutorial");
    // Kept inactive until the step list is assigned, so the tutorial first becomes active with a
    // step to wait on.
    object->SetActive(false);
    auto* tutorial = object->AddComponent<TutorialUI>();
    TutorialStateSetting wait;
    // The loop sends only Rotate and Move, so neither is the awaited action.
    wait.WaitingAction = PlayerActionsTypes::OnLessonClick;
    tutorial->Steps() = {wait};
    object->SetActive(true);
    engine.RunFrames(20, 1.0f / 60);
    for (auto _ : state) {
        tutorial->CheckEvent(PlayerActionsTypes::Rotate);
        tutorial->CheckEvent(PlayerActionsTypes::Move);
        engine.Step(1.0f / 60);
    }
}
BENCHMARK(TutorialIgnoredActions);

} // namespace
} // namespace fp
