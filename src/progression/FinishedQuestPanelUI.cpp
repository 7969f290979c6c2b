/*
 * Fills one list entry and, on a click, hands its stored index back to the owning
 * FinishedQuestsUI, which shows the details.
 */
#include "progression/FinishedQuestPanelUI.h"

#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "progression/FinishedQuestsUI.h"

namespace fp {

FP_REGISTER(FinishedQuestPanelUI);

void FinishedQuestPanelUI::Describe(TypeBuilder<FinishedQuestPanelUI>& t) {
    t.Field("_text", &FinishedQuestPanelUI::_text).Field("_buttonText", &FinishedQuestPanelUI::_buttonText)
        .Field("_index", &FinishedQuestPanelUI::_index);
    t.Method("OnClick", &FinishedQuestPanelUI::OnClick);
}

void FinishedQuestPanelUI::Init(FinishedQuestsUI* owner, int index, const std::string& shortText) {
    _owner = Handle<FinishedQuestsUI>(owner);
    // The quest's place in the chain's list, counted from 0; the owner looks the quest up by it
    // again on a click.
    _index = index;
    if (_text) _text->SetText(shortText);
    if (_buttonText) _buttonText->SetText(Services::Localization().Get("Menu_Details"));
}

void FinishedQuestPanelUI::OnClick() {
    if (_owner) _owner->OnDetailedInfoClicked(_index);
}

} // namespace fp
