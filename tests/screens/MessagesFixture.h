// The player hub on the real player template, with the game clock and the needs, so the
// messages HUD it builds hears the same events it hears in a game scene.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runner/Services.h"
#include "foundation/TimeSystem.h"
#include "player/PlayerManager.h"
#include "screens/MessagesUI.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fp::test {

struct MessagesFixture : ::testing::Test {
    TempFolder folder{"fp-messages"};
    ScopedServices services{folder};
    Engine engine;
    PlayerManager* hub = nullptr;
    MessagesUI* messages = nullptr;
    TimeSystem* clock = nullptr;

    MessagesFixture() {
        engine.NewEmptyScene("Messages");
        GameObject* ground = engine.CreateObject("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
        engine.Instantiate("TimeSystem");
        engine.Instantiate("Needs");
        engine.Instantiate("Player", nullptr, {0, 0.62f, 0}, Quaternion(1, 0, 0, 0));
        hub = PlayerManager::Instance();
        clock = TimeSystem::Instance();
        engine.RunFrames(3, Step);
        messages = hub ? hub->MessagesUI() : nullptr;
        for (IEventable* e : engine.FindAll<IEventable>()) e->SetEvents();
    }
    ~MessagesFixture() override {
        for (IEventable* e : engine.FindAll<IEventable>()) e->ClearEvents();
    }
    static constexpr float Step = 1.0f / 60.0f;
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s / Step + 0.5f), Step); }
};

} // namespace fp::test
