// Frostpath: the journal's current-quest tab: the quest's short and full texts, logo and icon, or
// the way back when the quest lies in another scene.
#pragma once

#include "engine/core/GameObject.h"

namespace fp {

class Image;
class Quest;
class Text;

class CurrentQuestUI : public Component {
    FP_TYPE(CurrentQuestUI, Component)
public:
    static constexpr float RetryTime = 0.5f;

    void Show(bool on);
    void OnNewQuest(Quest* quest, int number);
    void OnLeftLocation(Quest* quest);
    const Quest* Shown() const { return _quest; }

    static void Describe(TypeBuilder<CurrentQuestUI>& t);

private:
    // Fills the views once they all exist, else tries again every RetryTime.
    void FillViews();

    Handle<GameObject> _panel;
    Handle<Text> _shortText, _fullText;
    Handle<Image> _logo, _icon;
    Quest* _quest = nullptr;
};

} // namespace fp
