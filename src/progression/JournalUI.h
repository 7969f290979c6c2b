// Frostpath: the quest journal window and the HUD quest panel it owns. The panel slides in with
// the current quest's short text, a counter and a fill bar, and out when the quest completes; when
// the quest lies in another scene it names the scene to return to. The journal has two tabs: the
// current quest and the finished ones.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "foundation/SingletonBehaviour.h"
#include "foundation/Window.h"

#include <string>

namespace fp {

class Canvas;
class CanvasRaycaster;
class CurrentQuestUI;
class FinishedQuestsUI;
class Image;
class Quest;
class Text;

class JournalUI : public Window, public IEventable, public IPausable {
    FP_TYPE(JournalUI, Window)
public:
    static constexpr float AnimationTime = 0.5f;
    static constexpr float CounterPopTime = 0.3f;
    static constexpr float FillTime = 0.3f;
    static constexpr float CompleteFillTime = 0.1f;

    // The return texts: "Quest_ReturnToTargetScene", a space and the scene's localized name.
    static std::string ReturnText(const Quest& quest);

    void Init() override;
    void Hide() override;
    bool IsActive() const { return _isActive; }

    // Bound to the buttons.
    void OnOpenJournalButtonClick();
    void OnCurrentQuestButtonClick();
    void OnFinishedQuestButtonClick();
    void OnCloseJournalButtonClick();

    void OnNewQuest(Quest* quest, int number);
    void OnUpdateQuest(int current, int total);
    void OnCompleteQuest(Quest* quest, int number);
    void OnLeftLocation(Quest* quest);

    void ShowQuestPanel();
    void HideQuestPanel();
    bool IsQuestPanelShown() const { return _panelShown; }
    const Text* Counter() const { return _questCounter.Get(); }
    const Text* Description() const { return _questDescription.Get(); }
    const Image* QuestIcon() const { return _questIcon.Get(); }
    void ShowQuestUI() { SetQuestUI(true); }
    void HideQuestUI() { SetQuestUI(false); }

    void Pause() override;
    void Resume() override;
    void SetEvents() override;
    void ClearEvents() override;

    void Start() override;
    static void Describe(TypeBuilder<JournalUI>& t);

private:
    void SetQuestUI(bool on);
    void MovePanel(bool shown);
    void Fill(float to, float time);
    void ShowTabs(bool current);

    Handle<Canvas> _canvas;
    Handle<CanvasRaycaster> _raycaster;
    Handle<CurrentQuestUI> _currentQuestUI;
    Handle<FinishedQuestsUI> _finishedQuestsUI;
    Handle<GameObject> _questPanel;
    Handle<Image> _questFiller;
    Handle<Text> _questDescription;
    Handle<Text> _questCounter;
    Handle<Image> _questIcon; // the quest's own icon beside its text
    Handle<GameObject> _currentQuestButton, _finishedQuestButton;
    Handle<Image> _currentQuestButtonBack, _finishedQuestButtonBack;
    Vector3 _panelOffset{0, 1000, 0};
    Vector3 _panelShownPos{0};
    Color _activeColor, _inactiveColor;
    RoutineHandle _move, _deactivate, _fill;
    bool _panelShown = false;
    bool _isActive = false;
    EventConnections _wiring;
};

} // namespace fp
