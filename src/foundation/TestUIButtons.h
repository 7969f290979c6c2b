// Frostpath: the test panel of Test builds. It saves (the only save such a build makes), reloads,
// skips or clears the story, changes the clock's speed and moves the daily reward a day back.
// Release and Monetization builds hide it when it starts; its handlers still work if called.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace fp {

class TestUIButtons : public Component {
    FP_TYPE(TestUIButtons, Component)
public:
    // The quest system completes the current quest as if it had been done.
    static inline Event<> OnSkipQuestButtonClick;
    // The story scene a cleared save travels to.
    static constexpr const char* ClearQuestScene = "SCENE_03_1";
    // Moves the daily reward's last claim a day back and saves it; filled by the progression
    // subsystem, which foundation cannot reach.
    static inline void (*DateSkip)() = nullptr;

    void SaveButton();
    void LoadButton();
    void SkipQuestButton();
    // Wipes the save, marks both tutorials passed (written with the next save) and, a second
    // later, travels to the story scene through the loading scene.
    void ClearQuestButton();
    void SpeedUpTime(float value);
    // The panel's speed button: the designer's multiplier.
    void SpeedUpTimeButton() { SpeedUpTime(_speedUpValue); }
    void SpeedDefaultTime();
    void OnDateSkipClick();

    void Start() override;
    static void Describe(TypeBuilder<TestUIButtons>& t);

private:
    void TravelToStory();

    Handle<GameObject> _testButtons;
    // What the panel's speed button multiplies the clock by.
    float _speedUpValue = 10;
};

} // namespace fp
