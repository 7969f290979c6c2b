// A scene with a quest chain, a compass, walk points, spots and pick-ups, and a travel zone;
// quests are built in the test and handed to the chain before it loads.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/runner/Services.h"
#include "progression/Quest.h"
#include "progression/QuestSystem.h"
#include "support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace fp::test {

// Builds a small quest scene from JSON and lets a test put its own quest chain into it. The
// constructor creates the controller, the compass, the named targets and the travel zone first,
// then the chain, and subscribes to the chain's static events so that their results collect in
// plain fields. A test calls AddQuest for each quest, then Start, then plays frames with Seconds
// and compares what was recorded. Quests have to be added before Start, because that is where the
// chain loads.
class QuestFixture : public ::testing::Test {
protected:
    QuestFixture() {
        engine.NewEmptyScene("Quests");
        engine.InstantiateJson({{"name", "Game Controller"},
                                {"components", Json::array({{{"type", "TransitionManager"}, {"fields", {{"_currentScene", "SCENE_01"}}}},
                                                            {{"type", "GameController"}}})}},
                               "quest test");
        // The compass finds this marker by the path Strip/Template, so the names here and in the
        // compass fields must change together.
        const Json marker = {{"name", "Template"},
                             {"active", false},
                             {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Marker"}}})}};
        engine.InstantiateJson({{"name", "Compass"},
                                {"components", Json::array({{{"type", "Compass"}, {"fields", {{"_markerTemplate", "Strip/Template"},
                                                                                               {"_compassImage", "Strip"}}}}})},
                                {"children", Json::array({{{"name", "Strip"},
                                                           {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "RawImage"}}})},
                                                           {"children", Json::array({marker})}}})}},
                               "quest test");
        Json points = Json::array(), spots = Json::array(), pickups = Json::array();
        // Four of each target exist. P0 to P3 stand 20 apart along x at 0, 20, 40 and 60, while S0
        // to S3 stand one apart along z from 100 to 103, well away from the walk points.
        for (int i = 0; i < 4; ++i) {
            points.push_back({{"name", fmt::format("P{}", i)}, {"position", {i * 20.0, 0, 0}}});
            spots.push_back({{"name", fmt::format("S{}", i)}, {"position", {0, 0, 100.0 + i}}});
            pickups.push_back({{"name", fmt::format("C{}", i)}, {"components", Json::array({{{"type", "CollectableResource"}}})}});
        }
        engine.InstantiateJson({{"name", "Points"}, {"children", points}}, "quest test");
        engine.InstantiateJson({{"name", "Spots"}, {"children", spots}}, "quest test");
        engine.InstantiateJson({{"name", "Pickups"}, {"children", pickups}}, "quest test");
        engine.InstantiateJson({{"name", "Zone"},
                                {"components", Json::array({{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}},
                                                            {{"type", "TransitionObject"}, {"fields", {{"_zoneCollider", ""}}}}})}},
                               "quest test");
        chain = engine.CreateObject("Quest System")->AddComponent<QuestSystem>();
        chain->_isTestMode = true; // no tutorial record in this scene
        heard.Add(QuestSystem::OnCompleteQuest, [this](Quest*, int n) { completed.push_back(n); });
        heard.Add(QuestSystem::OnUpdateQuest, [this](int c, int t) { updates.emplace_back(c, t); });
        // The end of the chain goes into the same list as the quest numbers, so a test can also
        // check that it came after the last completion.
        heard.Add(QuestSystem::OnCompleteAllQuests, [this] { completed.push_back(-1); });
        heard.Add(QuestSystem::OnLeftLocation, [this](Quest*) { ++leftLocation; });
    }

    // Points and pick-ups are given as scene paths numbered from zero, so asking for more than
    // four of either names objects that the constructor did not create.
    Quest& AddQuest(QuestActionTypes kind, int points = 0, int objects = 0) {
        auto quest = std::make_unique<Quest>();
        quest->Kind = kind;
        quest->ShortDescCode = "Quest_1_Short";
        quest->CompleteDescCode = "Quest_1_Complete";
        for (int i = 0; i < points; ++i) quest->Points.Points.push_back(fmt::format("Points/P{}", i));
        for (int i = 0; i < objects; ++i) quest->QuestObjects.Items.push_back(fmt::format("Pickups/C{}", i));
        // The chain gets a bare pointer while the fixture keeps ownership. Moving the unique_ptr
        // or growing the vector does not move the quest itself, so both this pointer and the
        // returned reference stay valid.
        chain->_quests.push_back(quest.get());
        owned.push_back(std::move(quest));
        return *owned.back();
    }
    // The chain loads and sets its current quest up 2 s later.
    void Start(int number = 0) {
        chain->_testStartQuestNumber = number;
        Seconds(0.3f); // the scene controller wires the chain
        chain->Load();
        // Slightly longer than the 2 s delay, so the current quest is already set up when Start
        // returns.
        Seconds(2.1f);
    }
    // The frame count is cut down to a whole number: 0.5 s runs 30 frames, and anything shorter
    // than one frame runs none.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60), 1.0f / 60); }
    GameObject* Object(const std::string& path) const { return engine.FindByPath(path, true); }
    // The path must exist, since the result of the lookup is dereferenced unchecked.
    Vector3 At(const std::string& path) const { return Object(path)->GetTransform().Position(); }

    // Members are destroyed in reverse order, so the engine goes before the services and the
    // services before the folder. Keep these three in this order.
    TempFolder folder{"frostpath-quest-test"};
    ScopedServices services{folder};
    Engine engine;
    QuestSystem* chain = nullptr;
    std::vector<std::unique_ptr<Quest>> owned;
    std::vector<int> completed; // completed numbers; -1 for the end of the chain
    std::vector<std::pair<int, int>> updates;
    int leftLocation = 0;
    EventConnections heard;
};

} // namespace fp::test
