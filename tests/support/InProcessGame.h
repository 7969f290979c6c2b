// A whole game run in this process on a fresh data folder: one engine and the run's services, with
// the static state a boot leaves behind (trip data, the daily gift, the start scene) cleared on both
// sides of each test, so scenarios can follow each other in one test program. The tutorial scenes
// play as plain scenes unless a test turns their tutorial back on (`LaunchOptions::SetTutorialOff`).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveSystem.h"
#include "progression/DailyReward.h"
#include "support/PlainTutorialScenes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

namespace fp::test {

struct InProcessGame : ::testing::Test {
    explicit InProcessGame(std::string_view folderPrefix) : folder(folderPrefix) {
        SaveSystem::TransitionData = {};
        DailyReward::Reset();
        services = std::make_unique<ScopedServices>(folder.Path());
        engine = std::make_unique<Engine>();
    }
    ~InProcessGame() override {
        LaunchOptions::SetStartScene(std::nullopt);
        engine.reset();
        services.reset();
        SaveSystem::TransitionData = {};
        DailyReward::Reset();
    }
    // A returning player's launch: the consent answered, the base tutorial passed, the boot scene
    // loaded on its way to `scene`.
    void LaunchPastTheTutorial(const std::string& scene) {
        Services::Prefs().SetInt("AcceptAds", 1);
        TutorialData passed;
        passed.IsBaseTutorialPassed = true;
        passed.CurrentTutorialNumber = 2;
        GameRecords::Save("TutorialData", passed);
        LaunchOptions::SetStartScene(scene);
        ASSERT_TRUE(engine->LoadSceneNow("Init"));
    }
    // The same launch played on into `scene` with its services started (the store has connected).
    void BootPastTheTutorial(const std::string& scene) {
        LaunchPastTheTutorial(scene);
        Seconds(7.0f);
        ASSERT_EQ(SceneManager::ActiveSceneName(), scene);
    }
    // Game time at the frame step a player's machine runs.
    void Seconds(float s) { engine->RunFrames(static_cast<int>(std::lround(s * 60)), 1.0f / 60); }

    PlainTutorialScenes plainScenes;
    TempFolder folder;
    std::unique_ptr<ScopedServices> services;
    std::unique_ptr<Engine> engine;
};

} // namespace fp::test
