// Skills: the change a skill's next points would bring, the window's free points and texts for a
// chosen skill, the saved levels read within their record, and the skill content's texts.
#include "ProgressionFixture.h"

#include "engine/localization/Localization.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameRecords.h"
#include "progression/LevelUpWindow.h"
#include "progression/SkillPanelUI.h"
#include "progression/SkillSystem.h"
#include "progression/SkillsUI.h"
#include "progression/SkillsUILocalization.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fp::test {
namespace {

// Checks the percent calculation on hand-made skills, then the skills window in a booted game,
// then the shipped skill content. The window tests go the player's way: Show, choose a category,
// choose a row, and compare the drawn texts with the localization table or with EffectLine. Levels
// reach the window through SkillSystem, which a test fills either by levelling the player up or by
// saving a record and loading it.
TEST(SkillPercent, IsTheWholeChangeFromTheSavedLevelsFactorKeptWithinTheLevels) {
    // Six factors for levels 0 to 5. Two points from level 0 go from 1.0 to 1.2, which is 20 %;
    // nine points stop at level 5 and go from 1.0 to 1.5, which is 50 %.
    SkillAsset rising;
    rising.CoefficientByLevel = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
    // The change is divided by the saved level's factor, and here that is 0 at level 0, so the
    // result is set to 0 instead of dividing.
    SkillAsset none;
    none.CoefficientByLevel = {0.0f, 0.5f, 1.0f};
    // No factors at all: there is nothing to read at any level, and the result is 0 again.
    SkillAsset empty;
    const struct {
        const SkillAsset* skill;
        // planned is added to the saved level and may be negative; the sum is kept between 0 and
        // max before its factor is read.
        int level, planned, max, percent;
    } cases[] = {
        {&rising, 0, 0, 5, 0},  {&rising, 0, 2, 5, 20}, {&rising, 0, 9, 5, 50}, // planned beyond the top stops there
        {&rising, 5, -9, 5, 33}, // back to level 0: |1.5 - 1| / 1.5
        {&rising, 9, 0, 5, 0},   // a saved level past the list reads its last factor
        {&none, 0, 2, 5, 0},     // a factor of 0 shows 0 %
        {&empty, 0, 3, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SkillsUI::Percent(*c.skill, c.level, c.planned, c.max), c.percent) << c.level << " + " << c.planned;
}

struct SkillsTest : ProgressionFixture {
    SkillsUI* window = nullptr;
    SkillsUILocalization* texts = nullptr;
    void SetUp() override {
        // The table is loaded before the base SetUp boots the game, so the window finds its texts
        // from the start. If loading fails, the ASSERT leaves SetUp and the test body does not
        // run.
        ASSERT_TRUE(Services::Localization().LoadCsv(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "Localization.csv"));
        ProgressionFixture::SetUp();
        window = engine->FindFirst<SkillsUI>(true);
        // texts stays null when there is no window, so a test that reads it has to assert it
        // first.
        texts = window ? window->GetComponent<SkillsUILocalization>() : nullptr;
    }
    // An unset text gives a marker string, so a missing reference fails as a readable mismatch and
    // not as a crash.
    std::string Shown(const Handle<Text>& text) const { return text ? text->text : "<none>"; }
    std::string Local(const std::string& key) const { return Services::Localization().Get(key); }
};

TEST_F(SkillsTest, AtLevelFourTheWindowShowsThreePointsAndAnAttackSkillsOwnTexts) {
    ASSERT_TRUE(window && texts && SkillSystem::Instance());
    for (int i = 0; i < 3; ++i) {
        // Adds exactly the experience still missing, so each round gains one level: three rounds
        // lead from level 1 to 4 and leave three free points.
        level->AddExpPoints(level->Level().TargetExperience - level->Level().Experience);
        // Tells the listeners that the level-up window was closed, as a player would do before the
        // next level.
        LevelUpWindow::OnCloseWindow.Raise();
    }
    ASSERT_EQ(level->CurrentLevel(), 4);
    window->Show();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->FreePoints(), 3);
    EXPECT_EQ(Shown(texts->_pointsCountText), "3 " + Local("Skills_SkillsPoints"));
    EXPECT_EQ(Shown(texts->_buyPointsPriceText), "9.99$");
    EXPECT_NE(Shown(texts->_resetButtonText), Shown(texts->_header)) << "the reset button says what it does";
    EXPECT_EQ(Shown(texts->_skillProfitText), "") << "no skill chosen yet";

    window->OnCategoryButtonClicked(static_cast<int>(SkillCategories::Attack));
    EXPECT_EQ(Shown(texts->_currentCategoryDescText), Local("Skills_AttackDesc"));
    window->OnSkillInfoButtonClicked(0);
    // Taken from the skill system and not from the window, so the row's order is checked against
    // an independent source.
    const SkillAsset* bow = SkillSystem::Instance()->Skills(SkillCategories::Attack)[0];
    ASSERT_EQ(window->CurrentSkill(), bow);
    EXPECT_EQ(Shown(texts->_skillHeaderText), Local(bow->Name_Code));
    EXPECT_EQ(Shown(texts->_skillProfitText), SkillsUILocalization::EffectLine(*bow, 0, 0));
    EXPECT_EQ(SkillsUILocalization::EffectLine(*bow, 0, 0), "Adding 0 skill points increases bow damage by 0%");
    // Rows are counted from 0, so Rows itself is the first index past the end. Both bad calls must
    // leave the chosen skill as it was.
    window->OnSkillInfoButtonClicked(SkillsUI::Rows); // no such row
    window->OnCategoryButtonClicked(7);                // no such category
    EXPECT_EQ(window->CurrentSkill(), bow);
    window->Hide();
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(SkillsTest, SavedLevelsFillTheRowsAndAShortRecordReadsAsZeroBeyondItsEnd) {
    SkillsData saved;
    // Only one craft level is stored and the other lists stay empty, like a record written when
    // there were fewer skills.
    saved.CraftLevels = {2};
    GameRecords::Save(SkillSystem::SkillsFilename, saved);
    // Reads the record just written into the running system, which stands in for a restart.
    SkillSystem::Instance()->Load();
    const SkillsData& data = SkillSystem::Instance()->Data();
    EXPECT_EQ(data.Level(SkillCategories::Craft, 0), 2);
    // Index 6 lies past the single stored level and reads as 0, so callers need not check the
    // length of the list.
    EXPECT_EQ(data.Level(SkillCategories::Craft, 6), 0);
    EXPECT_EQ(data.Level(SkillCategories::Attack, 9), 0);
    EXPECT_EQ(data.Level(SkillCategories::Attack, 10), 0);

    window->Show();
    window->OnCategoryButtonClicked(static_cast<int>(SkillCategories::Craft));
    SkillPanelUI* first = window->_skillButtons[0].Get();
    ASSERT_NE(first, nullptr);
    int full = 0;
    // Adds 1 for each icon in the full colour; an unset icon adds 0. A saved level of 2 must
    // colour two icons.
    for (const auto& icon : first->_pointIcons) full += icon && icon->color == first->_fullPointColor;
    EXPECT_EQ(full, 2);
    const size_t craftSkills = SkillSystem::Instance()->Skills(SkillCategories::Craft).size();
    // The next line uses the first row past the category's skills, which exists only if the skills
    // do not fill all the rows.
    ASSERT_LT(craftSkills, window->_skillButtons.size());
    EXPECT_FALSE(window->_skillButtons[craftSkills]->GetGameObject().ActiveSelf()) << "rows past the category's skills are away";
}

TEST_F(SkillsTest, EverySkillHasItsTextsInEveryLanguageAndAFactorPerLevel) {
    const SkillSystem* skills = SkillSystem::Instance();
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(skills->Config(), nullptr);
    const Localization& table = Services::Localization();
    ASSERT_EQ(table.Languages().size(), 9u);
    int count = 0;
    for (SkillCategories category : {SkillCategories::Character, SkillCategories::Craft, SkillCategories::Attack, SkillCategories::Interaction}) {
        const auto& list = skills->Skills(category);
        EXPECT_FALSE(list.empty());
        EXPECT_LE(list.size(), static_cast<size_t>(SkillsUI::Rows)) << "the window has seven rows";
        for (const SkillAsset* skill : list) {
            ASSERT_NE(skill, nullptr);
            ++count;
            EXPECT_EQ(skill->Category, category) << skill->Name_Code;
            // Level 0 has a factor too, so a top level of 5 needs six factors.
            EXPECT_EQ(skill->CoefficientByLevel.size(), static_cast<size_t>(skills->MaxSkillLevel() + 1)) << skill->Name_Code;
            for (const std::string& key : {skill->Name_Code, skill->Desc_Code, skill->Verb_Code, skill->Obj_Code})
                for (const std::string& language : table.Languages()) EXPECT_FALSE(table.TextIn(key, language).empty()) << key << " " << language;
        }
    }
    // Keeps a skill from dropping out of its category's list unnoticed, since the loops above
    // check only what they find.
    EXPECT_EQ(count, 23);
}

} // namespace
} // namespace fp::test
