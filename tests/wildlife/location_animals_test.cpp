// The third to fifth locations, booted as a player reaches them: each species comes from its rule
// onto a route of its own, the hunters far enough from the start and the story's places that the
// story can be walked, and the animals walk their routes.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameRecords.h"
#include "support/InProcessGame.h"
#include "wildlife/AnimalController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace fp {
namespace {

struct Location {
    const char* scene;
    std::map<std::string, int> species;
};

class LocationAnimals : public test::InProcessGame, public ::testing::WithParamInterface<Location> {
public:
    LocationAnimals() : InProcessGame("fp-location-animals") {}
};

// The hunters keep this far from the start and from every story object when they come.
constexpr float HuntersKeepAway = 35;

TEST_P(LocationAnimals, EachSpeciesComesOntoItsRoutesAwayFromTheStorysPlacesAndWalks) {
    TutorialData tutorial;
    tutorial.IsBaseTutorialPassed = true;
    tutorial.CurrentTutorialNumber = 2;
    GameRecords::Save("TutorialData", tutorial);
    Services::Prefs().SetInt("AcceptAds", 1);
    LaunchOptions::SetStartScene(GetParam().scene);
    ASSERT_TRUE(engine->LoadSceneNow("Init"));
    Seconds(2.0f);
    ASSERT_EQ(SceneManager::ActiveSceneName(), GetParam().scene);

    std::map<std::string, int> counted;
    std::map<AnimalController*, Vector3> start;
    for (AnimalController* animal : engine->FindAll<AnimalController>()) {
        ASSERT_TRUE(animal->Config);
        ++counted[animal->Config->Name];
        start[animal] = animal->GetTransform().Position();
    }
    EXPECT_EQ(counted, GetParam().species);

    std::vector<Vector3> keepClear = {engine->FindByPath("Start Point")->GetTransform().Position()};
    if (GameObject* story = engine->FindByPath("Story"))
        for (Transform* place : story->GetTransform().Children()) keepClear.push_back(place->Position());
    for (const auto& [animal, at] : start) {
        if (animal->Config->Name != "Wolf" && animal->Config->Name != "Bear") continue;
        for (const Vector3& place : keepClear)
            EXPECT_GT(glm::distance(Vector3(at.x, 0, at.z), Vector3(place.x, 0, place.z)), HuntersKeepAway) << animal->GetGameObject().Path();
    }

    Seconds(6.0f);
    for (const auto& [animal, at] : start) {
        if (animal->Config->Name == "Rabbit") continue; // hares hop about their burrows
        EXPECT_GT(glm::distance(animal->GetTransform().Position(), at), 2.0f) << animal->Config->Name << " stands still";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, LocationAnimals,
                         ::testing::Values(Location{"SCENE_03_1", {{"Deer", 2}, {"Wolf", 1}, {"Rabbit", 2}}},
                                           Location{"SCENE_04", {{"Deer", 1}, {"Wolf", 2}, {"Rabbit", 2}}},
                                           Location{"SCENE_05", {{"Bear", 1}, {"Deer", 1}, {"Wolf", 1}, {"Rabbit", 2}}}),
                         [](const auto& info) { return std::string(info.param.scene); });

} // namespace
} // namespace fp
