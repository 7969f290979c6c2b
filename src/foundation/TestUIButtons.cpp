/*
 * Passes button clicks, bound by name in Describe, on to the save system, the clock and two static
 * hooks. Handlers that need a singleton skip that work while it is absent. Clearing the story
 * takes two steps: the save changes at once, and the travel follows through a delayed Invoke.
 */
#include "foundation/TestUIButtons.h"

#include "engine/core/GameObject.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"

namespace fp {

FP_REGISTER(TestUIButtons);

void TestUIButtons::Describe(TypeBuilder<TestUIButtons>& t) {
    t.Field("_testButtons", &TestUIButtons::_testButtons).Field("_speedUpValue", &TestUIButtons::_speedUpValue);
    // The name "SpeedUpTime" binds SpeedUpTimeButton, which takes no argument and supplies
    // _speedUpValue itself.
    t.Method("SaveButton", &TestUIButtons::SaveButton)
        .Method("LoadButton", &TestUIButtons::LoadButton)
        .Method("SkipQuestButton", &TestUIButtons::SkipQuestButton)
        .Method("ClearQuestButton", &TestUIButtons::ClearQuestButton)
        .Method("SpeedUpTime", &TestUIButtons::SpeedUpTimeButton)
        .Method("SpeedDefaultTime", &TestUIButtons::SpeedDefaultTime)
        .Method("OnDateSkipClick", &TestUIButtons::OnDateSkipClick);
}

void TestUIButtons::Start() {
    if (GameObject* panel = _testButtons.Get()) panel->SetActive(Initializer::CurrentBuildType() == Initializer::BuildTypes::Test);
}

void TestUIButtons::SaveButton() {
    if (SaveSystem* save = SaveSystem::Instance()) save->Save(false, true);
}

void TestUIButtons::LoadButton() {
    if (SaveSystem* save = SaveSystem::Instance()) save->TryToLoadScene();
}

void TestUIButtons::SkipQuestButton() { OnSkipQuestButtonClick.Raise(); }

void TestUIButtons::ClearQuestButton() {
    if (SaveSystem* save = SaveSystem::Instance()) {
        save->ClearSave();
        save->Tutorial().IsBaseTutorialPassed = true;
        save->Tutorial().IsContextTutorialPassed = true;
    }
    Invoke("TravelToStory", GameController::TransiteTime, [this] { TravelToStory(); });
}

void TestUIButtons::TravelToStory() {
    GameController::OnTransiteScene(ClearQuestScene);
    GameController::LoadSceneDelay();
}

void TestUIButtons::SpeedUpTime(float value) {
    if (TimeSystem* clock = TimeSystem::Instance()) {
        // Starting from 1 keeps repeated presses from compounding: with the default 10, a second
        // press gives 10 again, not 100. It also lets a paused clock run, since a scale of 0 would
        // stay 0 when multiplied.
        clock->SetTimeSpeed(1);
        clock->MultiplySpeed(value);
    }
}

void TestUIButtons::SpeedDefaultTime() {
    if (TimeSystem* clock = TimeSystem::Instance()) clock->SetTimeSpeed(1);
}

void TestUIButtons::OnDateSkipClick() {
    if (DateSkip) DateSkip();
}

} // namespace fp
