// Frostpath: the skills window: the player's free skill points, the four categories with their
// skills, and for a chosen skill its texts and the change the planned points would bring.
// Points cannot be spent yet, so the plan stays at zero.
#pragma once

#include "engine/core/Event.h"
#include "foundation/Window.h"
#include "progression/SkillAsset.h"

#include <array>
#include <vector>

namespace fp {

class Button;
class SkillPanelUI;
class SkillsUILocalization;

class SkillsUI : public Window {
    FP_TYPE(SkillsUI, Window)
public:
    static constexpr int Rows = 7;
    static constexpr const char* PointsPrice = "9.99$";

    // The level bar's press: opens the window.
    void Show();
    // Any opening, the level bar's or another's.
    void Init() override;
    // The close button's press.
    void Hide() override;
    void OnCategoryButtonClicked(int buttonNum);
    void OnSkillInfoButtonClicked(int buttonNum);
    // The upgrade, reset and buy-points buttons: spending waits, but a press still answers.
    void OnPointsButtonClicked();

    // The change, in whole percent, from the factor at `level` to the factor `planned` levels on
    // (kept within 0 and `maxLevel`); a skill whose factor is 0 shows 0.
    static int Percent(const SkillAsset& skill, int level, int planned, int maxLevel);

    bool IsOpen() const { return _isOpen; }
    SkillCategories CurrentCategory() const { return _currentCategory; }
    const SkillAsset* CurrentSkill() const { return _currentSkill; }
    int FreePoints() const { return _currentFreePointsCount; }
    int LastPercent() const { return _lastPercent; }

    void Start() override;
    void OnDestroy() override { _buttons.Reset(); }
    static void Describe(TypeBuilder<SkillsUI>& t);

    // Designer data.
    std::vector<Handle<Button>> _categoryButtons;
    std::vector<Handle<SkillPanelUI>> _skillButtons;

private:
    void ShowCategory(SkillCategories category);

    SkillsUILocalization* Texts() const;
    SkillCategories _currentCategory = SkillCategories::Character;
    const SkillAsset* _currentSkill = nullptr;
    std::array<int, Rows> _alreadyAddedPoints{};
    std::array<int, Rows> _temporaryAddedPoints{};
    int _currentFreePointsCount = 0;
    int _lastPercent = 0;
    bool _isOpen = false;
    EventConnections _buttons;
};

} // namespace fp
