// A headless scene with the player hub, its health, local records and a remote configuration
// the test controls, for the needs' tests.
#pragma once

#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "support/FixedRemoteConfig.h"
#include "support/TempFolder.h"
#include "player/HealthController.h"
#include "player/Need.h"
#include "player/NeedController.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"
#include "items/InventoryManager.h"
#include "world/ExternalTemperatureManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace fp::test {

// Writes what it was asked to do into a shared journal, so tests see order and balance.
class RecordingEffect : public Effect {
    FP_TYPE(RecordingEffect, Effect)
public:
    std::vector<std::string>* journal = nullptr;
    void Apply(PlayerManager&) override { journal->push_back("+" + Name()); }
    void Revert(PlayerManager&) override { journal->push_back("-" + Name()); }
};

class NeedsFixture : public ::testing::Test {
protected:
    NeedsFixture() : services(folder) {
        OutsideServices::SetRemoteConfig(std::make_unique<FixedRemoteConfig>(remote, remoteReady));
        engine.NewEmptyScene("Test");
        // The hub finds the player's parts when it registers, so they come first.
        Json player = {{"name", "Player"},
                       {"components", Json::array({{{"type", "Rigidbody"}}, {{"type", "CapsuleCollider"}},
                                                   {{"type", "RigidbodyFirstPersonController"}}, {{"type", "HealthController"}},
                                                   {{"type", "PlayerManager"}}})}};
        GameObject* g = engine.InstantiateJson(player, "test");
        hub = g->GetComponent<PlayerManager>();
        health = g->GetComponent<HealthController>();
        health->SetEvents();
    }
    ~NeedsFixture() override {
        for (NeedController* c : controllers) c->ClearEvents();
        health->ClearEvents();
        OutsideServices::Reset();
    }

    template <class T>
    T& AddAsset(const std::string& name, const Json& fields = Json::object()) {
        auto asset = std::make_unique<T>();
        asset->SetName(name);
        ReadContext ctx;
        TypeOf<T>().Read(asset.get(), fields, ctx);
        return static_cast<T&>(engine.GetContent().AddAsset(std::move(asset)));
    }

    // A need of range [0, 1] starting full, under a name of its own.
    Need& MakeNeed(NeedType type, const std::string& name) {
        return AddAsset<Need>(name, {{"_type", std::string(EnumName(type))}, {"_baseValue", 1.0}});
    }

    // A controller of type T with its designer fields, started and wired as a scene does.
    template <class T>
    T& Spawn(const Json& fields) {
        Json j = {{"name", "Needs"}, {"components", Json::array({{{"type", std::string(T::TypeName)}, {"fields", fields}}})}};
        GameObject* g = engine.InstantiateJson(j, "test");
        T& controller = *g->GetComponent<T>();
        engine.Step(1.0f / 60);
        controller.SetEvents();
        controllers.push_back(&controller);
        return controller;
    }

    TempFolder temp{"fp-needs"};
    std::filesystem::path folder = temp.Path();
    ScopedServices services;
    Engine engine;
    std::map<std::string, std::string, std::less<>> remote;
    bool remoteReady = false;
    PlayerManager* hub = nullptr;
    HealthController* health = nullptr;
    std::vector<NeedController*> controllers;
};

} // namespace fp::test
