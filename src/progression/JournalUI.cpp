/*
 * Turns quest events into the HUD panel's text, icon, counter and fill, and button presses into
 * opening, closing and switching the journal's tabs. SetEvents connects the handlers and also
 * routes new-quest and left-location events to the two tab components. The panel can vanish in two
 * independent ways: MovePanel slides it away and deactivates it, while SetQuestUI only switches
 * the canvas and its raycaster. Start has to run before the first slide, because it records the
 * resting position both slide targets are built from.
 */
#include "progression/JournalUI.h"

#include "engine/core/Enum.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "economy/ShopUI.h"
#include "foundation/BraskLibrary.h"
#include "items/InventoryView.h"
#include "progression/ButtonFeedback.h"
#include "progression/CurrentQuestUI.h"
#include "progression/FinishedQuestsUI.h"
#include "progression/QuestLocalizationIDs.h"
#include "progression/QuestSystem.h"
#include "world/MiniGame.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(JournalUI);

void JournalUI::Describe(TypeBuilder<JournalUI>& t) {
    t.Field("_canvas", &JournalUI::_canvas).Field("_raycaster", &JournalUI::_raycaster)
        .Field("_currentQuestUI", &JournalUI::_currentQuestUI).Field("_finishedQuestsUI", &JournalUI::_finishedQuestsUI)
        .Field("_questPanel", &JournalUI::_questPanel).Field("_questFiller", &JournalUI::_questFiller)
        .Field("_questDescription", &JournalUI::_questDescription).Field("_questCounter", &JournalUI::_questCounter)
        .Field("_questIcon", &JournalUI::_questIcon)
        .Field("_currentQuestButton", &JournalUI::_currentQuestButton).Field("_finishedQuestButton", &JournalUI::_finishedQuestButton)
        .Field("_currentQuestButtonBack", &JournalUI::_currentQuestButtonBack)
        .Field("_finishedQuestButtonBack", &JournalUI::_finishedQuestButtonBack).Field("_panelOffset", &JournalUI::_panelOffset)
        .Field("_isActive", &JournalUI::_isActive).Field("_panelShown", &JournalUI::_panelShown);
    t.Method("OnOpenJournalButtonClick", &JournalUI::OnOpenJournalButtonClick);
    t.Method("OnCurrentQuestButtonClick", &JournalUI::OnCurrentQuestButtonClick);
    t.Method("OnFinishedQuestButtonClick", &JournalUI::OnFinishedQuestButtonClick);
    t.Method("OnCloseJournalButtonClick", &JournalUI::OnCloseJournalButtonClick);
}

// The scene's enumerator name plus "_Name" forms the text key, so renaming an enumerator also
// means renaming its key in the localization data.
std::string JournalUI::ReturnText(const Quest& quest) {
    const Localization& texts = Services::Localization();
    return Localized(QuestLocalizationIDs::Quest_ReturnToTargetScene) + " " + texts.Get(std::string(EnumName(quest.QuestScene)) + "_Name");
}

void JournalUI::Start() {
    if (_questPanel) {
        // Placed in its canvas now: the first layout pass comes only after this frame.
        if (auto* rect = _questPanel->GetComponent<RectTransform>()) rect->Sync();
        // The authored position is the shown one and must be read before the offset is added. With
        // the default offset, a panel authored at y = 400 waits hidden at y = 1400.
        Transform& panel = _questPanel->GetTransform();
        _panelShownPos = panel.LocalPosition();
        panel.SetLocalPosition(_panelShownPos + _panelOffset);
        _questPanel->SetActive(false);
    }
    // The authored colours of the two backs serve as the active and inactive tab colours. ShowTabs
    // overwrites both images, so they are sampled here, before a tab is switched.
    if (_currentQuestButtonBack) _activeColor = _currentQuestButtonBack->color;
    if (_finishedQuestButtonBack) _inactiveColor = _finishedQuestButtonBack->color;
}

void JournalUI::MovePanel(bool shown) {
    if (!_questPanel) return;
    // Both routines are stopped before a new move. Otherwise a panel hidden and shown again within
    // AnimationTime would be switched off by the earlier hide's pending deactivation.
    StopRoutine(_move);
    StopRoutine(_deactivate);
    // Records the requested state at once, not the end of the slide, so IsQuestPanelShown is
    // already false while the panel is still moving out.
    _panelShown = shown;
    _move = StartRoutine(BraskLibrary::LocalLinearMovement(&_questPanel->GetTransform(), shown ? _panelShownPos : _panelShownPos + _panelOffset,
                                                            AnimationTime));
    // Showing activates the panel immediately so the slide can be seen; hiding keeps it active
    // until the 0.5 second slide has had its time.
    if (shown) _questPanel->SetActive(true);
    else _deactivate = StartRoutine(BraskLibrary::Deactivate(_questPanel, AnimationTime));
}

void JournalUI::ShowQuestPanel() { MovePanel(true); }
void JournalUI::HideQuestPanel() { MovePanel(false); }

// Stops the running fill first, so an older animation can't overwrite the new value. A timed fill
// starts from the amount on screen and therefore doesn't jump when it replaces an unfinished one;
// a time of zero or less sets the amount directly.
void JournalUI::Fill(float to, float time) {
    StopRoutine(_fill);
    if (!_questFiller) return;
    if (time <= 0) {
        _questFiller->SetFillAmount(to);
        return;
    }
    _fill = StartRoutine(BraskLibrary::SmoothFillerAmount(_questFiller, _questFiller->FillAmount(), to, time));
}

void JournalUI::OnNewQuest(Quest* quest, int) {
    if (!quest) return;
    if (_questDescription) _questDescription->SetText(Services::Localization().Get(quest->ShortDescCode));
    if (_questIcon) _questIcon->sprite = quest->QuestIcon;
    // Progress starts at zero and the total depends on the quest kind: three quest items give
    // "0/3", an insert quest gives "0/1", and a walk with five points gives "0/5".
    std::string counter = "0/";
    switch (quest->Kind) {
    case QuestActionTypes::CollectQuestItems: counter += std::to_string(quest->QuestObjects.Items.size()); break;
    case QuestActionTypes::InsertItems: counter += "1"; break;
    case QuestActionTypes::Walk: counter += std::to_string(quest->Points.Points.size()); break;
    default: break;
    }
    if (_questCounter) _questCounter->SetText(counter);
    // Emptied without animation, which also cancels a completion fill still running from the
    // previous quest.
    Fill(0, 0);
    ShowQuestPanel();
}

void JournalUI::OnUpdateQuest(int current, int total) {
    if (_questCounter) {
        _questCounter->SetText(fmt::format("{}/{}", current, total));
        StartRoutine(BraskLibrary::PopScale(&_questCounter->GetTransform(), CounterPopTime, true));
    }
    // The casts come before the division because integer division would give 0 until the last
    // step: 2 of 5 fills to 0.4. A total of zero leaves the bar empty instead of dividing by zero.
    Fill(total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f, FillTime);
}

void JournalUI::OnCompleteQuest(Quest*, int) {
    // The bar fills in 0.1 seconds while the slide takes 0.5, so it is seen full before the panel
    // is gone. A new quest arriving meanwhile cancels the slide through MovePanel.
    Fill(1, CompleteFillTime);
    if (_questCounter) _questCounter->SetText("");
    HideQuestPanel();
}

void JournalUI::OnLeftLocation(Quest* quest) {
    if (!quest) return;
    if (_questDescription) _questDescription->SetText(Localized(QuestLocalizationIDs::Quest_NotTargetScene));
    // The counter's text field carries the return text here, since there is no progress to count
    // in this scene; the next OnNewQuest or OnUpdateQuest replaces it.
    if (_questCounter) _questCounter->SetText(ReturnText(*quest));
    if (_questIcon) _questIcon->sprite = quest->QuestIcon;
    Fill(0, 0);
    ShowQuestPanel();
}

void JournalUI::SetQuestUI(bool on) {
    // Leaves _panelShown and the slide routines alone, so quest events handled while the canvas is
    // off still take effect and show once it is switched on again.
    if (_canvas) _canvas->SetEnabled(on);
    if (_raycaster) _raycaster->SetEnabled(on);
}

void JournalUI::Pause() {
    // Without a QuestSystem, or with an inactive one, the panel stays as it is; Resume applies the
    // same test.
    if (QuestSystem* quests = QuestSystem::Instance(); quests && quests->IsActive()) HideQuestPanel();
}

void JournalUI::Resume() {
    if (QuestSystem* quests = QuestSystem::Instance(); quests && quests->IsActive()) ShowQuestPanel();
}

// --- The window -----------------------------------------------------------------------------

void JournalUI::ShowTabs(bool current) {
    // One flag drives both tabs and both colours, so the visible tab and the highlighted button
    // can't disagree.
    if (_currentQuestUI) _currentQuestUI->Show(current);
    if (_finishedQuestsUI) _finishedQuestsUI->Show(!current);
    if (_currentQuestButtonBack) _currentQuestButtonBack->color = current ? _activeColor : _inactiveColor;
    if (_finishedQuestButtonBack) _finishedQuestButtonBack->color = current ? _inactiveColor : _activeColor;
}

void JournalUI::Init() {
    Window::Init();
    // Set in the override rather than in the button handler, so the flag also holds when other
    // code opens the window through Init.
    _isActive = true;
}

void JournalUI::Hide() {
    Window::Hide();
    _isActive = false;
}

void JournalUI::OnOpenJournalButtonClick() {
    // Feedback comes before the guard: a press while the journal is open still responds, but
    // doesn't initialise the window again or change the tab.
    ButtonFeedback();
    if (_isActive) return;
    Init();
    if (_currentQuestButton) _currentQuestButton->SetActive(true);
    if (_finishedQuestButton) _finishedQuestButton->SetActive(true);
    ShowTabs(true);
}

void JournalUI::OnCurrentQuestButtonClick() {
    ButtonFeedback();
    ShowTabs(true);
}

void JournalUI::OnFinishedQuestButtonClick() {
    ButtonFeedback();
    ShowTabs(false);
}

void JournalUI::OnCloseJournalButtonClick() {
    ButtonFeedback();
    if (!_isActive) return;
    // Both tabs are turned off one by one because ShowTabs would turn one of them on.
    if (_currentQuestUI) _currentQuestUI->Show(false);
    if (_finishedQuestsUI) _finishedQuestsUI->Show(false);
    if (_currentQuestButton) _currentQuestButton->SetActive(false);
    if (_finishedQuestButton) _finishedQuestButton->SetActive(false);
    Hide();
}

// --- Wiring ---------------------------------------------------------------------------------

void JournalUI::SetEvents() {
    // Old connections are dropped first; a second call would otherwise deliver each event twice.
    _wiring.Reset();
    _wiring.Add(QuestSystem::OnNewQuest, this, &JournalUI::OnNewQuest);
    _wiring.Add(QuestSystem::OnUpdateQuest, this, &JournalUI::OnUpdateQuest);
    _wiring.Add(QuestSystem::OnCompleteQuest, this, &JournalUI::OnCompleteQuest);
    _wiring.Add(QuestSystem::OnLeftLocation, this, &JournalUI::OnLeftLocation);
    // The quest panel steps aside for the screens that cover the game.
    _wiring.Add(ShopUI::OnOpenShop, this, &JournalUI::HideQuestUI);
    _wiring.Add(ShopUI::OnCloseShop, this, &JournalUI::ShowQuestUI);
    _wiring.Add(MiniGame::OnStartMiniGame, this, &JournalUI::HideQuestUI);
    // A mini-game can end by finishing or by being left, and either has to bring the canvas back.
    // Should both events arrive, the second only sets the same state again.
    _wiring.Add(MiniGame::OnFinishMiniGameEvent, this, &JournalUI::ShowQuestUI);
    _wiring.Add(MiniGame::OnExitMiniGameEvent, this, &JournalUI::ShowQuestUI);
    _wiring.Add(InventoryView::OnOpenInventory, this, &JournalUI::HideQuestUI);
    _wiring.Add(InventoryView::OnCloseInventory, this, &JournalUI::ShowQuestUI);
    // The tabs' connections live in the same _wiring, so ClearEvents cuts them too. A tab whose
    // handle is empty at this moment gets no events until SetEvents runs again.
    if (_currentQuestUI) {
        _wiring.Add(QuestSystem::OnNewQuest, _currentQuestUI.Get(), &CurrentQuestUI::OnNewQuest);
        _wiring.Add(QuestSystem::OnLeftLocation, _currentQuestUI.Get(), &CurrentQuestUI::OnLeftLocation);
    }
    if (_finishedQuestsUI) {
        _wiring.Add(QuestSystem::OnNewQuest, _finishedQuestsUI.Get(), &FinishedQuestsUI::OnNewQuest);
        _wiring.Add(QuestSystem::OnLeftLocation, _finishedQuestsUI.Get(), &FinishedQuestsUI::OnLeftLocation);
    }
}

void JournalUI::ClearEvents() { _wiring.Reset(); }

} // namespace fp
