// Frostpath: the skills of the player: the four categories' skill lists and the saved record
// of their levels. A scene singleton the skills window reads; nothing spends points yet, so the
// levels stay as the record holds them.
#pragma once

#include "engine/core/TypeInfo.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/SkillAsset.h"

#include <vector>

namespace fp {

// One level per skill of a category, at the skill's place in its category list.
struct SkillsData {
    FP_RECORD(SkillsData)
    static constexpr size_t SkillsPerCategory = 10;
    std::vector<int> CharacterLevels = std::vector<int>(SkillsPerCategory, 0);
    std::vector<int> CraftLevels = std::vector<int>(SkillsPerCategory, 0);
    std::vector<int> AttackLevels = std::vector<int>(SkillsPerCategory, 0);
    std::vector<int> InteractionLevels = std::vector<int>(SkillsPerCategory, 0);

    const std::vector<int>& Levels(SkillCategories category) const;
    // The saved level of a skill; 0 outside the record.
    int Level(SkillCategories category, int index) const;

    static void Describe(TypeBuilder<SkillsData>& t);
};

class SkillSystem : public SingletonBehaviour<SkillSystem>, public IEventable {
    FP_TYPE(SkillSystem, Component)
public:
    static constexpr const char* SkillsFilename = "SkillsData";

    void Load();
    void Save();

    const SkillsData& Data() const { return _skillsData; }
    const SkillSystemAsset* Config() const { return _config; }
    int BuyedCount() const { return _config ? _config->IAPPointsCount : 0; }
    int MaxSkillLevel() const { return _config ? _config->MaxSkillLevel : 0; }
    const std::vector<SkillAsset*>& Skills(SkillCategories category) const;

    void SetEvents() override {}
    void ClearEvents() override {}

    static void Describe(TypeBuilder<SkillSystem>& t);

    // Designer data.
    SkillSystemAsset* _config = nullptr;
    std::vector<SkillAsset*> _characterConfigs;
    std::vector<SkillAsset*> _craftConfigs;
    std::vector<SkillAsset*> _attackConfigs;
    std::vector<SkillAsset*> _interactionConfigs;

protected:
    void AfterInit() override { Load(); }

private:
    SkillsData _skillsData;
};

} // namespace fp
