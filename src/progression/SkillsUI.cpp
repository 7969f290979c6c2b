/*
 * Runs the skills window and its rows. Opening it or pressing a category button goes through
 * ShowCategory, which copies the saved levels and free points into the window and fills the rows;
 * a row's info button then works from those copies. One row number selects the panel, the skill
 * asset, the saved level and the planned points, so the four must stay in the same order. The
 * window writes nothing back to the skill system, and its texts go through the localization
 * component on its own object, whose absence is tolerated.
 */
#include "progression/SkillsUI.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "progression/ButtonFeedback.h"
#include "progression/PlayerLevelSystem.h"
#include "progression/SkillPanelUI.h"
#include "progression/SkillSystem.h"
#include "progression/SkillsUILocalization.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(SkillsUI);
FP_REGISTER(SkillPanelUI);

void SkillsUI::Describe(TypeBuilder<SkillsUI>& t) {
    t.Field("_categoryButtons", &SkillsUI::_categoryButtons)
        .Field("_skillButtons", &SkillsUI::_skillButtons)
        .Field("_currentCategory", &SkillsUI::_currentCategory)
        .Field("_currentFreePointsCount", &SkillsUI::_currentFreePointsCount)
        .Field("_lastPercent", &SkillsUI::_lastPercent)
        .Field("_isOpen", &SkillsUI::_isOpen);
    t.Method("Show", &SkillsUI::Show);
    t.Method("Hide", &SkillsUI::Hide);
    t.Method("OnPointsButtonClicked", &SkillsUI::OnPointsButtonClicked);
}

namespace {
// A scene without a level system shows 0 free points.
int AvailablePoints() {
    const PlayerLevelSystem* level = PlayerLevelSystem::Instance();
    return level ? level->AvailablePoints() : 0;
}
} // namespace

SkillsUILocalization* SkillsUI::Texts() const { return GetComponent<SkillsUILocalization>(); }

// The category buttons and the rows' info buttons say which one they are.
void SkillsUI::Start() {
    if (SkillsUILocalization* texts = Texts()) texts->SetFixedTexts();
    // Old connections are dropped before new ones are added, so a repeated start cannot make one
    // press answer twice.
    _buttons.Reset();
    // The index is captured by value, so each handler keeps its own number. That number becomes
    // the category's enum value, so the buttons must be listed in enum order: button 2 opens
    // Attack. An unset button is skipped without shifting the others.
    for (size_t i = 0; i < _categoryButtons.size(); ++i)
        if (Button* b = _categoryButtons[i].Get())
            _buttons.Add(b->onClick, [this, i] {
                ButtonFeedback();
                OnCategoryButtonClicked(static_cast<int>(i));
            });
    for (size_t i = 0; i < _skillButtons.size(); ++i)
        if (SkillPanelUI* row = _skillButtons[i].Get())
            if (Button* b = row->_infoButton.Get())
                _buttons.Add(b->onClick, [this, i] {
                    ButtonFeedback();
                    OnSkillInfoButtonClicked(static_cast<int>(i));
                });
}

// The sign is dropped, so a rise and a fall of the same size read alike, and the fraction is cut,
// not rounded. With the factors 1, 0.75 and 0.5, level 0 and one planned point give 25; level 1
// and one planned point give 0.25 * 100 / 0.75 = 33.3, shown as 33.
int SkillsUI::Percent(const SkillAsset& skill, int level, int planned, int maxLevel) {
    const float before = skill.Coefficient(level);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. Coefficient clamps again to its own list, so a maximum above the listed levels
    // reads the last factor.
    const float after = skill.Coefficient(std::clamp(level + planned, 0, std::max(maxLevel, 0)));
    Log::Debug("Update from {} to {}", before, after);
    // The change is relative to this factor, so 0 would divide by zero.
    if (before == 0) return 0;
    return static_cast<int>(std::fabs(before - after) * 100.0f / before);
}

// The feedback belongs to the press, so it stays out of Init, which other openings call directly.
void SkillsUI::Show() {
    ButtonFeedback();
    Init();
}

void SkillsUI::Init() {
    // Opening an open window again must not throw away the category and skill the player has
    // chosen.
    if (_isOpen) return;
    Window::Init();
    _isOpen = true;
    _currentSkill = nullptr;
    _currentCategory = SkillCategories::Character;
    // Comes before the texts because it refreshes _currentFreePointsCount, which is written to its
    // label below.
    ShowCategory(_currentCategory);
    if (SkillsUILocalization* texts = Texts()) {
        const SkillSystem* skills = SkillSystem::Instance();
        texts->UpdateBuyPointButton(skills ? skills->BuyedCount() : 0, PointsPrice);
        texts->UpdateCategoryDescription(_currentCategory);
        texts->ClearSkillInfo();
        texts->UpdateSkillPointsCount(_currentFreePointsCount);
    }
}

void SkillsUI::Hide() {
    // Closing a closed window gives no feedback and does not reach Window::Hide.
    if (!_isOpen) return;
    ButtonFeedback();
    _isOpen = false;
    Window::Hide();
}

void SkillsUI::OnPointsButtonClicked() { ButtonFeedback(); }

// The rows take the category's skills with their saved levels; rows past the list stay empty.
void SkillsUI::ShowCategory(SkillCategories category) {
    _currentCategory = category;
    // The points and both arrays are reset ahead of the system check, so an early return leaves no
    // levels or plan from the category shown before.
    _currentFreePointsCount = AvailablePoints();
    _temporaryAddedPoints.fill(0);
    _alreadyAddedPoints.fill(0);
    const SkillSystem* system = SkillSystem::Instance();
    if (!system) {
        Log::Warning("SkillsUI: no skill system in the scene; the window shows no skills");
        return;
    }
    const std::vector<SkillAsset*>& skills = system->Skills(category);
    // Fills the whole array whatever the number of skills; Level answers 0 for places the record
    // does not have.
    for (int row = 0; row < Rows; ++row) _alreadyAddedPoints[static_cast<size_t>(row)] = system->Data().Level(category, row);
    for (size_t row = 0; row < _skillButtons.size(); ++row) {
        SkillPanelUI* panel = _skillButtons[row].Get();
        if (!panel) continue;
        // Two limits apply: the category may have fewer skills than there are rows, and the arrays
        // hold only Rows entries. With four skills, rows 0 to 3 are shown and the rest hidden; a
        // row with index 7 or above is hidden in any case, as is one whose list entry is null.
        const SkillAsset* skill = row < skills.size() && row < static_cast<size_t>(Rows) ? skills[row] : nullptr;
        panel->GetGameObject().SetActive(skill != nullptr);
        if (skill) panel->Show(Services::Localization().Get(skill->Name_Code), _alreadyAddedPoints[row], system->MaxSkillLevel());
    }
}

void SkillsUI::OnCategoryButtonClicked(int buttonNum) {
    // Interaction is the last category, so 0 to 3 pass; the test must come before the cast.
    if (buttonNum < 0 || buttonNum > static_cast<int>(SkillCategories::Interaction)) return;
    ShowCategory(static_cast<SkillCategories>(buttonNum));
    // The chosen skill came from the previous category's list, so the choice ends here and its
    // texts are cleared below.
    _currentSkill = nullptr;
    // The description follows the category shown, so it never describes another one.
    if (SkillsUILocalization* texts = Texts()) {
        texts->UpdateCategoryDescription(_currentCategory);
        texts->ClearSkillInfo();
        texts->UpdateSkillPointsCount(_currentFreePointsCount);
    }
}

void SkillsUI::OnSkillInfoButtonClicked(int buttonNum) {
    const SkillSystem* system = SkillSystem::Instance();
    // The number indexes the two arrays of Rows entries, so Rows is the bound here, not the number
    // of row panels.
    if (!system || buttonNum < 0 || buttonNum >= Rows) return;
    const std::vector<SkillAsset*>& skills = system->Skills(_currentCategory);
    // Checked again here because a category can hold fewer skills than the window has rows, or a
    // null entry.
    if (buttonNum >= static_cast<int>(skills.size()) || !skills[static_cast<size_t>(buttonNum)]) return;
    _currentSkill = skills[static_cast<size_t>(buttonNum)];
    const int planned = _temporaryAddedPoints[static_cast<size_t>(buttonNum)];
    _lastPercent = Percent(*_currentSkill, _alreadyAddedPoints[static_cast<size_t>(buttonNum)], planned, system->MaxSkillLevel());
    if (SkillsUILocalization* texts = Texts()) texts->UpdateSkillInfo(*_currentSkill, planned, _lastPercent);
}

// --- One row --------------------------------------------------------------------------------

void SkillPanelUI::Describe(TypeBuilder<SkillPanelUI>& t) {
    t.Field("_infoButton", &SkillPanelUI::_infoButton)
        .Field("_nameText", &SkillPanelUI::_nameText)
        .Field("_pointIcons", &SkillPanelUI::_pointIcons)
        .Field("_emptyPointColor", &SkillPanelUI::_emptyPointColor)
        .Field("_chosenPointColor", &SkillPanelUI::_chosenPointColor)
        .Field("_fullPointColor", &SkillPanelUI::_fullPointColor);
    t.Method("OnPlusClicked", &SkillPanelUI::OnPlusClicked);
    t.Method("OnMinusClicked", &SkillPanelUI::OnMinusClicked);
}

// Points cannot be spent yet: the press only answers.
void SkillPanelUI::OnPlusClicked() { ButtonFeedback(); }
void SkillPanelUI::OnMinusClicked() { ButtonFeedback(); }

// With level 2, a maximum of 5 and seven icons, icons 0 and 1 are full, 2 to 4 are empty and 5 and
// 6 are hidden. A maximum of 0, as when the system has no settings, hides them all.
void SkillPanelUI::Show(const std::string& name, int level, int maxLevel) {
    if (_nameText) _nameText->SetText(name);
    for (size_t i = 0; i < _pointIcons.size(); ++i) {
        Image* icon = _pointIcons[i].Get();
        if (!icon) continue;
        icon->GetGameObject().SetActive(static_cast<int>(i) < maxLevel);
        icon->color = static_cast<int>(i) < level ? _fullPointColor : _emptyPointColor;
    }
}

} // namespace fp
