// The shipped player in a flat empty scene with the game clock, looking down at the ground a
// little ahead, so its building look-ray finds a point to place a structure on.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runner/Services.h"
#include "foundation/TimeSystem.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"
#include "player/Vision.h"
#include "support/TempFolder.h"
#include "world/BuildingDummy.h"
#include "world/BuildingHandler.h"

#include <gtest/gtest.h>

namespace fp::test {

struct PlacementFixture : ::testing::Test {
    TempFolder folder{"fp-placement"};
    ScopedServices services{folder};
    Engine engine;
    PlayerManager* hub = nullptr;
    BuildingHandler* builder = nullptr;
    static constexpr float Step = 1.0f / 60.0f;

    PlacementFixture() {
        engine.NewEmptyScene("Placement");
        Box("Ground", {0, -0.5f, 0}, {80, 1, 80});
        engine.Instantiate("TimeSystem");
        engine.Instantiate("Player", nullptr, {0, 0.62f, 0}, Quaternion(1, 0, 0, 0));
        hub = PlayerManager::Instance();
        builder = hub ? hub->BuildHandler() : nullptr;
        engine.RunFrames(3, Step);
        hub->SetEvents();
        LookDown(50);
        Seconds(0.5f); // past the handler's start-up switch-off of the building ray
    }
    ~PlacementFixture() override {
        if (hub) hub->ClearEvents();
    }

    void Seconds(float s) { engine.RunFrames(static_cast<int>(s / Step + 0.5f), Step); }
    GameObject* Box(const std::string& name, const Vector3& at, const Vector3& size, const Vector3& euler = Vector3(0)) {
        GameObject* g = engine.CreateObject(name);
        g->GetTransform().SetPosition(at);
        g->GetTransform().SetEulerAngles(euler);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }
    // The player stands still: its controller, which would turn the camera back, is off.
    void LookDown(float degrees) {
        hub->Controller()->SetEnabled(false);
        for (Camera* camera : engine.FindAll<Camera>(true))
            if (camera->GetGameObject().GetComponentInParent<PlayerManager>()) camera->GetTransform().SetLocalEulerAngles({degrees, 0, 0});
    }
    // Placing until the preview has settled on the look-ray's point.
    BuildingDummy& Place(BuildingTypes type) {
        hub->OnStartBuilding(type);
        Seconds(1);
        return *builder->CurrentDummy();
    }
};

} // namespace fp::test
