// Frostpath: the journal's finished-quests tab: one entry per passed quest, each with a details
// button that shows the quest's completion text for a while.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <vector>

namespace fp {

class ContentSizeFitter;
class FinishedQuestPanelUI;
class Quest;
class QuestSystem;
class Text;
class VerticalLayoutGroup;

class FinishedQuestsUI : public Component {
    FP_TYPE(FinishedQuestsUI, Component)
public:
    static constexpr float AnimationTime = 0.3f;
    // From this many entries on the list grows with them and scrolls.
    static constexpr int FittedEntries = 9;

    void Show(bool on);
    void OnNewQuest(Quest* quest, int number);
    void OnLeftLocation(Quest* quest);
    void OnDetailedInfoClicked(int index);
    void OnDetailedInfoCloseClick();

    int EntryCount() const { return static_cast<int>(_entries.size()); }
    bool IsFitted() const;
    bool IsShowingDetail() const { return _isShowingDetail; }
    const Text* DetailText() const { return _detailText.Get(); }

    void Start() override;
    static void Describe(TypeBuilder<FinishedQuestsUI>& t);

private:
    // One entry for every quest before `quest`; false when the quest is not in the chain.
    bool Rebuild(const Quest* quest);
    void ClearDetailMark() { _isShowingDetail = false; }
    // The close button's work, and the detail's own end when its time is up (which is silent).
    void HideDetail();

    Handle<GameObject> _panel;
    Handle<Transform> _entriesParent;
    Handle<FinishedQuestPanelUI> _entryTemplate;
    Handle<GameObject> _detailPanel;
    Handle<Text> _detailText;
    Handle<VerticalLayoutGroup> _layout;
    Handle<ContentSizeFitter> _fitter;
    float _detailedInfoShowTime = 3;
    Vector2 _fitterSize{0};
    int _layoutTop = 0;
    bool _isShowingDetail = false;
    std::vector<Handle<FinishedQuestPanelUI>> _entries;
};

} // namespace fp
