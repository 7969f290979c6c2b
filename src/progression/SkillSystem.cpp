/*
 * Holds the levels and skill assets the skills window shows, and ties the levels to saving and to
 * a new game. Levels and assets are paired only by position: an asset's index in its category list
 * is also the index of its level in the record, so reordering a list hands saved levels to other
 * skills. The two category look-ups use the same switch, and the reads of a level or a factor
 * accept any number.
 */
#include "progression/SkillSystem.h"

#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"
#include "foundation/SaveSystem.h"

#include <algorithm>

namespace fp {

FP_REGISTER(SkillAsset);
FP_REGISTER(SkillSystemAsset);
FP_REGISTER(SkillSystem);
// The system sits on the HUD's skills window, one per scene: a scene left must let the next
// scene's window register, or the window is thrown away as a duplicate.
static const SaveSystem::SceneInstance skillsSlot{"SkillSystem", &SkillSystem::ClearInstance};

// The levels are read once when the system is made and written with every save as they are; a
// new game starts every skill at level 0 again, as it does the skill points.
static const SaveParticipant skills{{
    .key = SkillSystem::SkillsFilename,
    .order = SaveOrder::Skills,
    .save = [] { if (SkillSystem* s = LiveParticipant<SkillSystem>()) s->Save(); },
    .newGame =
        [] {
            // The stored record goes first because Load reads what is stored: the other way round,
            // the old levels would return to memory and be written by the next save. With no live
            // system the deletion is enough, as the next one loads when it is made.
            GameRecords::DeleteIfExists(SkillSystem::SkillsFilename);
            if (SkillSystem* s = LiveParticipant<SkillSystem>()) s->Load();
        },
}};

void SkillAsset::Describe(TypeBuilder<SkillAsset>& t) {
    t.Field("Name_Code", &SkillAsset::Name_Code)
        .Field("Desc_Code", &SkillAsset::Desc_Code)
        .Field("Verb_Code", &SkillAsset::Verb_Code)
        .Field("Obj_Code", &SkillAsset::Obj_Code)
        .Field("CoefficientByLevel", &SkillAsset::CoefficientByLevel)
        .Field("Category", &SkillAsset::Category);
}

float SkillAsset::Coefficient(int level) const {
    // An empty list would make `last` -1, and std::clamp is undefined when its low bound lies
    // above its high one.
    if (CoefficientByLevel.empty()) return 0;
    const int last = static_cast<int>(CoefficientByLevel.size()) - 1;
    // With the factors 1, 0.75 and 0.5, `last` is 2: level 5 gives 0.5 and level -1 gives 1.
    return CoefficientByLevel[static_cast<size_t>(std::clamp(level, 0, last))];
}

void SkillSystemAsset::Describe(TypeBuilder<SkillSystemAsset>& t) {
    t.Field("MaxSkillLevel", &SkillSystemAsset::MaxSkillLevel).Field("IAPPointsCount", &SkillSystemAsset::IAPPointsCount);
}

void SkillsData::Describe(TypeBuilder<SkillsData>& t) {
    t.Field("CharacterLevels", &SkillsData::CharacterLevels)
        .Field("CraftLevels", &SkillsData::CraftLevels)
        .Field("AttackLevels", &SkillsData::AttackLevels)
        .Field("InteractionLevels", &SkillsData::InteractionLevels);
}

const std::vector<int>& SkillsData::Levels(SkillCategories category) const {
    switch (category) {
    case SkillCategories::Craft: return CraftLevels;
    case SkillCategories::Attack: return AttackLevels;
    case SkillCategories::Interaction: return InteractionLevels;
    // Character shares the return below the switch, so a value outside the enum also gets a real
    // list and the reference is valid.
    case SkillCategories::Character: break;
    }
    return CharacterLevels;
}

int SkillsData::Level(SkillCategories category, int index) const {
    const std::vector<int>& levels = Levels(category);
    // The bound is the list's own size, not SkillsPerCategory, so a list of another length is
    // still read within its end: of ten levels, index 9 is read while 10 and -1 give 0.
    return index >= 0 && index < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(index)] : 0;
}

void SkillSystem::Describe(TypeBuilder<SkillSystem>& t) {
    t.Field("_config", &SkillSystem::_config)
        .Field("_characterConfigs", &SkillSystem::_characterConfigs)
        .Field("_craftConfigs", &SkillSystem::_craftConfigs)
        .Field("_attackConfigs", &SkillSystem::_attackConfigs)
        .Field("_interactionConfigs", &SkillSystem::_interactionConfigs);
}

void SkillSystem::Load() { _skillsData = GameRecords::Load<SkillsData>(SkillsFilename); }

void SkillSystem::Save() { GameRecords::Save(SkillsFilename, _skillsData); }

// Must choose by category exactly as SkillsData::Levels does, or the window would pair one
// category's skills with another's levels.
const std::vector<SkillAsset*>& SkillSystem::Skills(SkillCategories category) const {
    switch (category) {
    case SkillCategories::Craft: return _craftConfigs;
    case SkillCategories::Attack: return _attackConfigs;
    case SkillCategories::Interaction: return _interactionConfigs;
    case SkillCategories::Character: break;
    }
    return _characterConfigs;
}

} // namespace fp
