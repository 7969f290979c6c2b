/*
 * Copies a quest's texts and pictures into the tab's views. A quest arrives through OnNewQuest,
 * whose fill waits until all four views exist, or through OnLeftLocation, which at once fills the
 * views it finds. Both keep the quest as a plain pointer that is not owned, so the quest has to
 * outlive its use here.
 */
#include "progression/CurrentQuestUI.h"

#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "progression/JournalUI.h"
#include "progression/Quest.h"
#include "progression/QuestLocalizationIDs.h"

namespace fp {

FP_REGISTER(CurrentQuestUI);

void CurrentQuestUI::Describe(TypeBuilder<CurrentQuestUI>& t) {
    t.Field("_panel", &CurrentQuestUI::_panel).Field("_shortText", &CurrentQuestUI::_shortText)
        .Field("_fullText", &CurrentQuestUI::_fullText).Field("_logo", &CurrentQuestUI::_logo).Field("_icon", &CurrentQuestUI::_icon);
    // The name has to match the string FillViews passes to Invoke.
    t.Method("FillViews", &CurrentQuestUI::FillViews);
}


void CurrentQuestUI::Show(bool on) {
    if (_panel) _panel->SetActive(on);
}

void CurrentQuestUI::OnNewQuest(Quest* quest, int) {
    _quest = quest;
    FillViews();
}

void CurrentQuestUI::FillViews() {
    if (!_quest) return;
    if (!_shortText || !_fullText || !_logo || !_icon) {
        // The retry reads _quest again, so a quest that arrived meanwhile is the one shown.
        Invoke("FillViews", RetryTime);
        return;
    }
    const Localization& texts = Services::Localization();
    _shortText->SetText(texts.Get(_quest->ShortDescCode));
    _fullText->SetText(texts.Get(_quest->FullDescCode));
    _logo->sprite = _quest->QuestLogo;
    _icon->sprite = _quest->QuestIcon;
}

void CurrentQuestUI::OnLeftLocation(Quest* quest) {
    if (!quest) return;
    _quest = quest;
    if (_shortText) _shortText->SetText(Localized(QuestLocalizationIDs::Quest_NotTargetScene));
    if (_fullText) _fullText->SetText(JournalUI::ReturnText(*quest));
    if (_logo) _logo->sprite = quest->QuestLogo;
    if (_icon) _icon->sprite = quest->QuestIcon;
}

} // namespace fp
