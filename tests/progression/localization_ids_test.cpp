// The text-key catalogues of the story and the tutorial: their members keep their places, and
// every key the game names itself has its text in the table.
#include "progression/QuestLocalizationIDs.h"
#include "progression/TutorialLocalizationIDs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace fp {
namespace {

std::set<std::string> TableKeys() {
    std::ifstream table(std::string(FROSTPATH_SOURCE_CONTENT) + "/Localization.csv");
    std::set<std::string> keys;
    for (std::string line; std::getline(table, line);) keys.insert(line.substr(0, line.find(',')));
    return keys;
}

TEST(LocalizationIds, TheQuestCatalogueKeepsItsPlacesAndEveryKeyHasItsText) {
    const struct {
        QuestLocalizationIDs id;
        int value;
    } places[] = {{QuestLocalizationIDs::Quest_Journal, 0},
                  {QuestLocalizationIDs::Quest_1_Short, 3},
                  {QuestLocalizationIDs::Quest_12_Full, 37},
                  {QuestLocalizationIDs::Quest_23_Complete, 71},
                  {QuestLocalizationIDs::QuestItem_FathersStarterNote_Header, 72},
                  {QuestLocalizationIDs::QuestItem_NoteOnKPP_Desc, 77},
                  {QuestLocalizationIDs::Quest_NotTargetScene, 78},
                  {QuestLocalizationIDs::Quest_ReturnToTargetScene, 79}};
    for (const auto& p : places) EXPECT_EQ(static_cast<int>(p.id), p.value) << EnumName(p.id);
    const std::set<std::string> keys = TableKeys();
    for (const auto& m : QuestLocalizationIDMembers()) EXPECT_TRUE(keys.count(std::string(m.name))) << m.name;
}

TEST(LocalizationIds, TheTutorialKeysTheGameNamesHaveTheirTexts) {
    EXPECT_EQ(static_cast<int>(TutorialLocalizationIDs::ContextTutorial_Temperature_Header), 192);
    EXPECT_EQ(static_cast<int>(TutorialLocalizationIDs::Tutorial_GotIt), 202);
    EXPECT_EQ(static_cast<int>(TutorialLocalizationIDs::Tutorial_SkipTutorial), 228);
    // The step keys before 192 are built from each authored step's name and checked with the
    // steps; of the named ones, these belong to a cutscene and two steps the game does not have.
    const std::set<std::string> absent = {"Tutorial_SkipCutscene",          "Tutorial_ExitHouse_Lesson",
                                          "Tutorial_ExitHouse_InfoHeader",  "Tutorial_ExitHouse_InfoDesc",
                                          "Tutorial_ExitHouse_TutorialText", "Tutorial_DragAidKit_Lesson",
                                          "Tutorial_DragAidKit_InfoHeader", "Tutorial_DragAidKit_InfoDesc",
                                          "Tutorial_DragAidKit_TutorialText"};
    const std::set<std::string> keys = TableKeys();
    for (const auto& m : TutorialLocalizationIDMembers()) {
        if (static_cast<int>(m.value) < 192 || absent.count(std::string(m.name))) continue;
        EXPECT_TRUE(keys.count(std::string(m.name))) << m.name;
    }
}

} // namespace
} // namespace fp
