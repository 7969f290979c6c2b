// Frostpath: the skills window's texts: its fixed labels, the buy-points button, the chosen
// category's description, the free points and the chosen skill's name, description and effect.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace fp {

class SkillAsset;
class Text;
enum class SkillCategories : int;

class SkillsUILocalization : public Component {
    FP_TYPE(SkillsUILocalization, Component)
public:
    // The labels that never change while the window lives.
    void SetFixedTexts();
    void UpdateBuyPointButton(int buyedCount, const std::string& price);
    void UpdateCategoryDescription(SkillCategories category);
    void ClearSkillInfo();
    void UpdateSkillPointsCount(int points);
    void UpdateSkillInfo(const SkillAsset& skill, int count, int percent);

    // "Adding 2 skill points reduces thirst by 20%" in the current language.
    static std::string EffectLine(const SkillAsset& skill, int count, int percent);

    static void Describe(TypeBuilder<SkillsUILocalization>& t);

    // Designer data.
    Handle<Text> _header;
    std::vector<Handle<Text>> _categories; // one label per category, in category order
    Handle<Text> _resetButtonText;
    Handle<Text> _buyPointsText;
    Handle<Text> _buyPointsPriceText;
    Handle<Text> _youHaveText;
    Handle<Text> _pointsCountText;
    Handle<Text> _upgradeButtonText;
    Handle<Text> _currentCategoryDescText;
    Handle<Text> _skillHeaderText;
    Handle<Text> _skillDescText;
    Handle<Text> _skillProfitText;
};

} // namespace fp
