/*
 * Fills the labels of the skills window in two ways. A label that is one whole translation gets
 * its key, while a text that mixes in numbers or belongs to the chosen skill is looked up, put
 * together and set as a finished string. SkillsUI sets the fixed labels at its start and calls the
 * updates when the window opens or a category or skill is picked. Nothing but the label handles is
 * kept here, so each update needs its values passed in, and a label that is not set is passed
 * over.
 */
#include "progression/SkillsUILocalization.h"

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "progression/SkillAsset.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(SkillsUILocalization);

void SkillsUILocalization::Describe(TypeBuilder<SkillsUILocalization>& t) {
    t.Field("_header", &SkillsUILocalization::_header)
        .Field("_categories", &SkillsUILocalization::_categories)
        .Field("_resetButtonText", &SkillsUILocalization::_resetButtonText)
        .Field("_buyPointsText", &SkillsUILocalization::_buyPointsText)
        .Field("_buyPointsPriceText", &SkillsUILocalization::_buyPointsPriceText)
        .Field("_youHaveText", &SkillsUILocalization::_youHaveText)
        .Field("_pointsCountText", &SkillsUILocalization::_pointsCountText)
        .Field("_upgradeButtonText", &SkillsUILocalization::_upgradeButtonText)
        .Field("_currentCategoryDescText", &SkillsUILocalization::_currentCategoryDescText)
        .Field("_skillHeaderText", &SkillsUILocalization::_skillHeaderText)
        .Field("_skillDescText", &SkillsUILocalization::_skillDescText)
        .Field("_skillProfitText", &SkillsUILocalization::_skillProfitText);
}

namespace {
// The result is a finished string, so a label filled from it keeps its wording until its update
// runs again.
std::string Local(std::string_view key) { return Services::Localization().Get(key); }
void Put(const Handle<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}
} // namespace

void SkillsUILocalization::SetFixedTexts() {
    if (_header) _header->SetKey("Skills_Header");
    // Its own word: the window's title on the reset button would tell the player nothing.
    if (_resetButtonText) _resetButtonText->SetKey("Skills_Reset");
    if (_upgradeButtonText) _upgradeButtonText->SetKey("Skills_Upgrade");
    if (_youHaveText) _youHaveText->SetKey("Skills_YouHave");
    // The index is cast to a category, so the labels must follow the enum's order and be no more
    // than its values: label 2 gets the key Skills_Category_Attack. The key's last part is the
    // name listed in FP_ENUM_NAMES, so renaming a category there also needs new translation keys.
    for (size_t i = 0; i < _categories.size(); ++i)
        if (Text* label = _categories[i].Get()) label->SetKey(fmt::format("Skills_Category_{}", EnumName(static_cast<SkillCategories>(i))));
}

void SkillsUILocalization::UpdateBuyPointButton(int buyedCount, const std::string& price) {
    // A count of 5 gives "+5" and then the translated word for the points.
    Put(_buyPointsText, fmt::format("+{} {}", buyedCount, Local("Skills_SkillsPoints")));
    Put(_buyPointsPriceText, price);
}

void SkillsUILocalization::UpdateCategoryDescription(SkillCategories category) {
    // The category's enum name stands in the middle of the key: Craft asks for Skills_CraftDesc.
    if (_currentCategoryDescText) _currentCategoryDescText->SetKey(fmt::format("Skills_{}Desc", EnumName(category)));
}

// Used while no skill is chosen, so the texts of the last one do not stay under another category.
void SkillsUILocalization::ClearSkillInfo() {
    Put(_skillHeaderText, "");
    Put(_skillDescText, "");
    Put(_skillProfitText, "");
}

void SkillsUILocalization::UpdateSkillPointsCount(int points) { Put(_pointsCountText, fmt::format("{} {}", points, Local("Skills_SkillsPoints"))); }

// The order of the pieces is fixed here for every language: a translation can change the words but
// not their places.
std::string SkillsUILocalization::EffectLine(const SkillAsset& skill, int count, int percent) {
    return fmt::format("{} {} {} {} {}{} {}%", Local("Skills_Adding"), count, Local("Skills_skillpoints"), Local(skill.Verb_Code),
                       Local(skill.Obj_Code), Local("Skills_on"), percent);
}

// The percent arrives already worked out by SkillsUI::Percent; a count of 0 still writes the
// effect line.
void SkillsUILocalization::UpdateSkillInfo(const SkillAsset& skill, int count, int percent) {
    Put(_skillHeaderText, Local(skill.Name_Code));
    Put(_skillDescText, Local(skill.Desc_Code));
    Put(_skillProfitText, EffectLine(skill, count, percent));
}

} // namespace fp
