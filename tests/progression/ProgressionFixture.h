// A game scene on the game's content with the player, the save system, the level system and the
// advertising gateway on a stand-in network the test finishes by hand, so the progression windows
// meet the same events, the same backpack and the same saves they meet in play.
#pragma once

#include "economy/AdsSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "foundation/GameController.h"
#include "foundation/SaveSystem.h"
#include "player/PlayerManager.h"
#include "progression/DailyReward.h"
#include "progression/PlayerLevelSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fp::test {

// An advertising network whose adverts are always loaded (unless told otherwise) and end when the
// test says how.
class HandAdvertising final : public IAdvertising {
public:
    bool loaded = true;
    std::vector<std::string> placements;
    std::function<void(AdOutcome)> pending;

    void SetConsent(GdprConsent, CcpaConsent) override {}
    GdprConsent Gdpr() const override { return GdprConsent::NonPersonalized; }
    CcpaConsent Ccpa() const override { return CcpaConsent::OptOut; }
    void Initialize() override {}
    bool IsInitialized() const override { return true; }
    bool IsLoaded(AdFormat) const override { return loaded; }
    bool Show(AdFormat, std::string_view placement, std::function<void(AdOutcome)> onDone) override {
        placements.emplace_back(placement);
        pending = std::move(onDone);
        return true;
    }
    bool IsShowing() const override { return static_cast<bool>(pending); }
    void Tick(float) override {}
    void End(AdOutcome outcome) {
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done(outcome);
    }
};

struct ProgressionFixture : ::testing::Test {
    static constexpr float Step = 1.0f / 60.0f;

    TempFolder folder{"fp-progression"};
    std::unique_ptr<ScopedServices> services = std::make_unique<ScopedServices>(folder.Path());
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    HandAdvertising* ads = nullptr;
    PlayerManager* hub = nullptr;
    PlayerLevelSystem* level = nullptr;
    GameController* game = nullptr;
    // Scene objects a test adds before the player arrives (and the scene is restored).
    std::function<void()> populate;

    ProgressionFixture() {
        DailyReward::Reset();
        auto network = std::make_unique<HandAdvertising>();
        ads = network.get();
        OutsideServices::SetAdvertising(std::move(network));
    }
    void SetUp() override { Boot(); }
    ~ProgressionFixture() override {
        engine.reset();
        services.reset();
        OutsideServices::Reset();
        DailyReward::Reset();
    }

    // The persistent systems the windows talk to, then a scene with ground, a controller and the player.
    void Boot() {
        for (const char* system : {"SaveSystem", "TimeSystem", "AdsSystem", "PlayerLevelSystem"})
            engine->MoveToPersistent(*engine->Instantiate(system));
        level = PlayerLevelSystem::Instance();
        engine->NewEmptyScene("SCENE_03_1");
        GameObject* ground = engine->CreateObject("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
        game = engine->CreateObject("Game Controller")->AddComponent<GameController>();
        if (populate) populate();
        engine->Instantiate("ItemsList");
        engine->Instantiate("Needs");
        engine->Instantiate("Player", nullptr, {0, 0.62f, 0}, Quaternion(1, 0, 0, 0));
        hub = PlayerManager::Instance();
        Seconds(0.5f);
    }
    // The same data folder in a new engine, as the next launch of the game.
    void Relaunch() {
        engine.reset();
        services.reset();
        services = std::make_unique<ScopedServices>(folder.Path());
        DailyReward::Reset();
        auto network = std::make_unique<HandAdvertising>();
        ads = network.get();
        OutsideServices::SetAdvertising(std::move(network));
        engine = std::make_unique<Engine>();
        Boot();
    }
    void Seconds(float s) { engine->RunFrames(static_cast<int>(s / Step + 0.5f), Step); }
};

} // namespace fp::test
