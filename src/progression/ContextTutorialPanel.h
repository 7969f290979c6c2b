// Frostpath: the craft hints. After the base tutorial a short text panel slides down the first
// time hunger, thirst or energy runs low (craft a bonfire or a shelter, and open the backpack for
// it), and again when the player first places a building (find a place and build it). Opening the
// craft panel while the first hint shows ends that stage; the first placement, built or cancelled,
// ends the hints for good. What has been shown is kept in the tutorial record.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class NeedView;
class RectTransform;
class Text;

enum class ContextTutorialType : int { Bonfire = 0, Shelter = 1, Build = 2 };

class ContextTutorialPanel : public Component {
    FP_TYPE(ContextTutorialPanel, Component)
public:
    static constexpr float AnimationTime = 1.0f;
    // The craft panel was opened while the first hint showed: the backpack shows its own hint.
    static inline Event<> OnShowInventoryStage;

    // Wired by the messages layer with the other HUD parts under it.
    void SetEvents();
    void ClearEvents();

    void OnHungerValueChanged(float value); // hunger and thirst
    void OnEnergyValueChanged(float value);
    void OnStartSkipping() { _isTimeSkip = true; }
    void OnFinishSkipping() { _isTimeSkip = false; }
    void OnOpenCraftWindow();
    void OnStartBuilding();
    void OnCancelBuilding();

    void ShowTutorialPanel(ContextTutorialType type);
    void HideTutorialPanel();
    bool IsShown() const { return _isLessonAboutOpenInventoryShowed; }
    const Text* HintText() const { return _tutorialText.Get(); }

    void Awake() override;
    void OnDestroy() override { ClearEvents(); }
    static void Describe(TypeBuilder<ContextTutorialPanel>& t);

private:
    bool MayShowFirstStage(float value) const;
    Vector2 AwayPosition() const;
    void SlideTo(Vector2 position);
    // The need bars not known yet, from one walk over the scene for all three.
    void FindBars();

    Handle<RectTransform> _tutorialPanel;
    Handle<Text> _tutorialText;
    Handle<NeedView> _hunger, _thirst, _energy;
    float _needValueToShowLesson = 0.5f;
    RoutineHandle _slide;
    Vector2 _tutorialPanelPos{0.0f, 0.0f};
    bool _isLessonAboutOpenInventoryShowed = false;
    bool _isTimeSkip = false;
    EventConnections _wiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::ContextTutorialType, Bonfire, Shelter, Build)
