// Frostpath: the designer's skills: one asset per skill with its texts and its factor at each
// level, and the skill system's own settings. Skills are shown, not yet spent or applied.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/TypeInfo.h"

#include <string>
#include <vector>

namespace fp {

enum class SkillCategories : int { Character = 0, Craft = 1, Attack = 2, Interaction = 3 };

class SkillAsset : public Asset {
    FP_TYPE(SkillAsset, Asset)
public:
    // Localization keys of the name, the description, and the verb and object of the effect line.
    std::string Name_Code;
    std::string Desc_Code;
    std::string Verb_Code;
    std::string Obj_Code;
    std::vector<float> CoefficientByLevel; // the factor at each level, 0 to the maximum
    SkillCategories Category = SkillCategories::Character;

    // The factor at `level`, the nearest end of the list outside it; 0 for an empty list.
    float Coefficient(int level) const;

    static void Describe(TypeBuilder<SkillAsset>& t);
};

class SkillSystemAsset : public Asset {
    FP_TYPE(SkillSystemAsset, Asset)
public:
    int MaxSkillLevel = 5;
    int IAPPointsCount = 5; // the points the buy-points button offers

    static void Describe(TypeBuilder<SkillSystemAsset>& t);
};

} // namespace fp

FP_ENUM_NAMES(fp::SkillCategories, Character, Craft, Attack, Interaction)
