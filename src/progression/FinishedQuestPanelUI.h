// Frostpath: one entry of the finished-quests tab: the quest's short text and a details button.
#pragma once

#include "engine/core/GameObject.h"

namespace fp {

class FinishedQuestsUI;
class Text;

class FinishedQuestPanelUI : public Component {
    FP_TYPE(FinishedQuestPanelUI, Component)
public:
    void Init(FinishedQuestsUI* owner, int index, const std::string& shortText);
    // Bound to the details button.
    void OnClick();
    int Index() const { return _index; }

    static void Describe(TypeBuilder<FinishedQuestPanelUI>& t);

private:
    Handle<Text> _text;
    Handle<Text> _buttonText;
    Handle<FinishedQuestsUI> _owner;
    int _index = 0;
};

} // namespace fp
