/*
 * Lists the quests that stand before a given one in QuestSystem's chain and shows the details of
 * the entry that is clicked. OnNewQuest and OnLeftLocation both rebuild the list from scratch, and
 * a new quest also picks the layout for a short or a long list. A click comes back from the entry
 * as a chain index; _isShowingDetail then holds further clicks off until the detail panel, closed
 * by its timer or its button, has had time to shrink.
 */
#include "progression/FinishedQuestsUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "foundation/BraskLibrary.h"
#include "progression/ButtonFeedback.h"
#include "progression/FinishedQuestPanelUI.h"
#include "progression/QuestSystem.h"

#include <algorithm>

namespace fp {

FP_REGISTER(FinishedQuestsUI);

void FinishedQuestsUI::Describe(TypeBuilder<FinishedQuestsUI>& t) {
    t.Field("_panel", &FinishedQuestsUI::_panel).Field("_entriesParent", &FinishedQuestsUI::_entriesParent)
        .Field("_entryTemplate", &FinishedQuestsUI::_entryTemplate).Field("_detailPanel", &FinishedQuestsUI::_detailPanel)
        .Field("_detailText", &FinishedQuestsUI::_detailText).Field("_layout", &FinishedQuestsUI::_layout)
        .Field("_fitter", &FinishedQuestsUI::_fitter).Field("_detailedInfoShowTime", &FinishedQuestsUI::_detailedInfoShowTime)
        .Field("_isShowingDetail", &FinishedQuestsUI::_isShowingDetail);
    t.Method("OnDetailedInfoCloseClick", &FinishedQuestsUI::OnDetailedInfoCloseClick);
    t.Method("HideDetail", &FinishedQuestsUI::HideDetail);
    t.Method("ClearDetailMark", &FinishedQuestsUI::ClearDetailMark);
}

// The tab starts hidden in its layout; it wakes only when the journal first shows it.
void FinishedQuestsUI::Start() {
    // The designer's size and top padding are kept because a long list changes them, and
    // OnNewQuest puts them back when the list is short.
    if (_fitter)
        if (auto* rect = _fitter->GetComponent<RectTransform>()) _fitterSize = rect->sizeDelta;
    if (_layout) _layoutTop = _layout->padding.top;
}

void FinishedQuestsUI::Show(bool on) {
    if (_panel) _panel->SetActive(on);
}

bool FinishedQuestsUI::IsFitted() const { return _fitter && _fitter->Enabled(); }

// In a chain of five, a quest at index 2 gives entries 0 and 1 and returns true. A quest that is
// not in the chain gives all five and returns false. With no chain, template or parent the old
// entries are still removed and the tab stays empty.
bool FinishedQuestsUI::Rebuild(const Quest* quest) {
    for (Handle<FinishedQuestPanelUI>& entry : _entries)
        if (entry) Object::Destroy(&entry->GetGameObject());
    _entries.clear();
    QuestSystem* chain = QuestSystem::Instance();
    if (!chain || !_entryTemplate || !_entriesParent) return false;
    const std::vector<Quest*>& quests = chain->QuestList();
    const auto end = std::find(quests.begin(), quests.end(), quest);
    const Localization& texts = Services::Localization();
    for (auto it = quests.begin(); it != end; ++it) {
        GameObject* copy = Engine::Current().Instantiate(_entryTemplate->GetGameObject(), _entriesParent.Get());
        auto* entry = copy ? copy->GetComponent<FinishedQuestPanelUI>() : nullptr;
        if (!entry) continue;
        copy->SetActive(true);
        entry->Init(this, static_cast<int>(it - quests.begin()), *it ? texts.Get((*it)->ShortDescCode) : std::string());
        _entries.emplace_back(entry);
    }
    return end != quests.end();
}

void FinishedQuestsUI::OnNewQuest(Quest* quest, int) {
    Rebuild(quest);
    const bool fitted = EntryCount() >= FittedEntries;
    if (_fitter) _fitter->SetEnabled(fitted);
    if (!_layout) return;
    if (fitted) {
        _layout->padding.top = 20;
        _layout->padding.bottom = 50;
        return;
    }
    // The fitter is already off here, so it won't resize the rect again after the kept size is
    // restored.
    if (_fitter)
        if (auto* rect = _fitter->GetComponent<RectTransform>()) rect->sizeDelta = _fitterSize;
    _layout->padding.top = _layoutTop;
    _layout->padding.bottom = 0;
}

void FinishedQuestsUI::OnLeftLocation(Quest* quest) { Rebuild(quest); }

void FinishedQuestsUI::OnDetailedInfoClicked(int index) {
    ButtonFeedback();
    QuestSystem* chain = QuestSystem::Instance();
    if (_isShowingDetail || !chain || !_detailPanel || index < 0 || index >= static_cast<int>(chain->QuestList().size())) return;
    _isShowingDetail = true;
    const auto at = static_cast<size_t>(index);
    if (at < _entries.size() && _entries[at]) {
        const Vector3 entry = _entries[at]->GetTransform().LocalPosition();
        // The panel sits half a screen width to the left of its entry: on a screen 1000 wide, an
        // entry at x 600 puts it at x 100.
        _detailPanel->GetTransform().SetLocalPosition(entry - Vector3(Screen::Size().x / 2.0f, 0, 0));
    }
    if (_detailText && chain->QuestList()[at]) _detailText->SetText(Services::Localization().Get(chain->QuestList()[at]->CompleteDescCode));
    _detailPanel->SetActive(true);
    StartRoutine(BraskLibrary::PopScaleFromZero(&_detailPanel->GetTransform(), AnimationTime));
    Invoke("HideDetail", _detailedInfoShowTime);
}

void FinishedQuestsUI::OnDetailedInfoCloseClick() {
    if (!_isShowingDetail || !_detailPanel) return;
    ButtonFeedback();
    HideDetail();
}

void FinishedQuestsUI::HideDetail() {
    if (!_isShowingDetail || !_detailPanel) return;
    // When the close button comes first, the automatic hide is still pending and could close the
    // next detail too early.
    CancelInvoke("HideDetail");
    StartRoutine(BraskLibrary::LocalScale(&_detailPanel->GetTransform(), Vector3(0), AnimationTime));
    // The extra 0.03 seconds let the shrink finish before the panel is switched off.
    StartRoutine(BraskLibrary::Deactivate(_detailPanel, AnimationTime + 0.03f));
    // The mark stays set for the length of the shrink, so an entry clicked meanwhile can't reopen
    // the closing panel.
    Invoke("ClearDetailMark", AnimationTime);
}

} // namespace fp
