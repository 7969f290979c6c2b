// Frostpath: one day of the daily gift calendar: its number, the gift's icon and count, and the
// collected and today marks. An uncollected day tells what its gift is when tapped.
#pragma once

#include "engine/core/GameObject.h"

#include <string>

namespace fp {

class Button;
class DailyRewardWindow;
class Image;
class Text;
struct DailyRewardItem;

class DailyRewardItemUI : public Component {
    FP_TYPE(DailyRewardItemUI, Component)
public:
    void Initialize(DailyRewardWindow* window, const DailyRewardItem& gift, const std::string& localizedDay, int dayNumber,
                    bool isCollected, bool currentReward);
    void OnItemClick();

    bool IsCollected() const { return _isCollected; }
    bool IsCurrent() const { return _isCurrent; }

    static void Describe(TypeBuilder<DailyRewardItemUI>& t);

    // Designer data.
    Handle<Button> _infoButton;
    Handle<Text> _dayText;
    Handle<Image> _icon;
    Handle<Text> _countText;
    Handle<GameObject> _collectedMark;
    Handle<GameObject> _currentMark;

private:
    DailyRewardWindow* _window = nullptr;
    int _dayNumber = 0;
    bool _isCollected = false;
    bool _isCurrent = false;
};

} // namespace fp
