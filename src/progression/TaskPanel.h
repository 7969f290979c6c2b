// Frostpath: the HUD panel of the current task: its sentence, a count/needed counter, a fill bar
// and a done mark. It slides in from above the screen and back out.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"

#include <string>

namespace fp {

class Image;
class Quest;
class Text;
struct Task;

class TaskPanel : public Component, public ITutoriable {
    FP_TYPE(TaskPanel, Component)
public:
    static constexpr float AnimationTime = 0.5f;
    static constexpr float DoneHideDelay = 1.0f;
    static inline const Vector2 Offset{0, 1000}; // the hidden place, from the shown one

    // Fills the panel for a task and shows it, also over a task it is still showing; with the
    // inventory open it waits for the window to close rather than lie over it.
    void Init(const Task& task);
    void UpdateTask(int count, const Task& task);
    void Show();
    void Hide();
    void ClearData();
    // The panel's sentence for a task, in the current language.
    static std::string Description(const Task& task);

    void OnOpenInventory();
    void OnCloseInventory();
    void OnStartNewQuest(Quest*, int);
    void OnCompleteAllQuests() { _isActive = true; }

    bool IsShowing() const { return _isShowing; }
    bool IsActive() const { return _isActive; }
    const std::string& DescriptionText() const { return _description; }
    const std::string& CounterText() const { return _counter; }
    bool IsDone() const { return _isDone; }

    // Wired by the messages layer with the other HUD parts under it.
    void SetEvents();
    void ClearEvents();
    void OnStartTutorial() override { Park(); }
    void OnUpdateTutorialState(const TutorialStateSetting&) override { Park(); }
    void OnFinishTutorial() override {}
    void Awake() override;
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<TaskPanel>& t);

    // Designer data.
    Handle<GameObject> _doneMark;
    Handle<Image> _fillBar;
    Handle<Text> _counterText;
    Handle<Text> _descriptionText;

private:
    void MoveTo(Vector2 to);
    void Park();
    void SetCounterText(std::string text);
    void SetDone(bool done);

    Vector2 _shownPos{0, 0};
    RoutineHandle _move;
    RoutineHandle _fill;
    bool _isShowing = false;
    bool _isActive = false;
    bool _isDone = false;
    bool _inventoryOpen = false;
    std::string _description;
    std::string _counter;
    EventConnections _wiring;
};

} // namespace fp
