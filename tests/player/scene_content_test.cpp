// The shipped game scenes as the player meets them: the graphics tier reaches their camera and
// fog, a stuck player in the first scene has somewhere to go, and the floors that are not snow
// sound of what they are made of.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/runner/Services.h"
#include "foundation/GameController.h"
#include "foundation/QualitySystem.h"
#include "foundation/SaveSystem.h"
#include "player/CollisionHandler.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"
#include "player/SurfaceHandler.h"
#include "screens/PauseUI.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Loads the shipped scenes into a real engine, runs frames at 60 a second so that delayed starts
// can pass, then reads the result from the scene singletons, the active camera or the static
// events. Those singletons sit in static slots that outlast a scene and an engine. The slots are
// therefore emptied before and after each test, and again between scenes when a loop loads
// several. The save system is not among them; the test that needs it clears it itself.
struct SceneContent : ::testing::Test {
    test::TempFolder folder{"fp-scene-content"};
    ScopedServices services{folder};
    Engine engine;
    SceneContent() { ClearSceneSlots(); }
    ~SceneContent() override { ClearSceneSlots(); }
    static void ClearSceneSlots() {
        PlayerManager::ClearInstance();
        CollisionHandler::ClearInstance();
        QualitySystem::ClearInstance();
        GameController::ClearInstance();
    }
};

TEST_F(SceneContent, EveryGameSceneAppliesTheQualityTierToItsCameraAndFog) {
    for (const char* scene : {"SCENE_01", "SCENE_02", "SCENE_03_1", "SCENE_04", "SCENE_05"}) {
        SCOPED_TRACE(scene);
        ClearSceneSlots();
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        // 40 frames are about 0.67 seconds of game time.
        engine.RunFrames(40, 1.0f / 60.0f); // past the tier's delayed start
        QualitySystem* quality = QualitySystem::Instance();
        ASSERT_NE(quality, nullptr);
        const QualitySystem::Tier& tier = QualitySystem::TierOf(QualityTypes::Middle); // no settings: the middle tier
        EXPECT_FLOAT_EQ(quality->VisionKoef(), tier.visionKoef);
        ASSERT_NE(Camera::Active(), nullptr);
        // The tier stores the far clip as a fraction of the distance set in the scene, so the
        // expected value is computed from this scene's component. Fog density is compared as it
        // stands.
        EXPECT_FLOAT_EQ(Camera::Active()->FarClip(), tier.farClipFraction * quality->_maxFarClipPlaneDistance);
        EXPECT_FLOAT_EQ(RenderSettings::Current()._fogDensity, tier.fogDensity);
    }
}

TEST_F(SceneContent, AStuckPlayerInTheFirstSceneIsMovedToTheClosestRescuePoint) {
    ASSERT_TRUE(engine.LoadSceneNow("SCENE_01"));
    engine.RunFrames(5, 1.0f / 60.0f);
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_NE(hub, nullptr);
    // High in the air and one unit off the expected point on each horizontal axis.
    hub->GetTransform().SetPosition({29, 40, -31});
    hub->Controller()->SetEvents();
    PauseUI::OnStuckedTeleport.Raise();
    hub->Controller()->ClearEvents();
    // Read without running a frame after the event, so the new position comes from the teleport
    // and not from falling.
    const Vector3 p = hub->GetTransform().Position();
    EXPECT_NEAR(p.x, 30, 0.01f);
    EXPECT_NEAR(p.z, -30, 0.01f);
    EXPECT_LT(p.y, 2);
}

// The scene exit empties every scene singleton's slot, so the next scene's player keeps itself.
TEST_F(SceneContent, ThePlayerSurvivesTwoTripsIntoTheFirstScene) {
    SaveSystem::ClearInstance();
    GameObject* systems = engine.Instantiate("SaveSystem");
    ASSERT_NE(systems, nullptr);
    // Keeps the save system across the scene loads below, since it is the one that empties the
    // slots on each trip.
    DontDestroyOnLoad(systems);
    SaveSystem* save = SaveSystem::Instance();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(engine.LoadSceneNow("SCENE_01"));
    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE(trip);
        save->ClearInstances(); // the scene exit
        ASSERT_TRUE(engine.LoadSceneNow("SCENE_01"));
        engine.RunFrames(2, 1.0f / 60.0f);
        ASSERT_NE(PlayerManager::Instance(), nullptr);
        ASSERT_NE(CollisionHandler::Instance(), nullptr);
        // Both slots have to point at the same new player object; one left over from the earlier
        // scene would differ.
        EXPECT_EQ(&CollisionHandler::Instance()->GetGameObject(), &PlayerManager::Instance()->GetGameObject());
    }
    SaveSystem::ClearInstance();
}

TEST_F(SceneContent, StepsSoundOfTheHutsWoodenFloorAndTheElevatorsMetalPlatformAndOfSnowBesideThem) {
    struct Case {
        const char* scene;
        const char* floor;
        const char* onIt;
    } cases[] = {{"SCENE_02", "Tutorial Objects/Room/Floor", "Step Wood"}, {"SCENE_05", "Story/Elevator/Platform", "Step Metal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ClearSceneSlots();
        ASSERT_TRUE(engine.LoadSceneNow(c.scene));
        std::string heard;
        EventConnections wiring;
        // An empty clip list is recorded as "-", which keeps it apart from the empty text that
        // means no event has arrived.
        wiring.Add(SurfaceHandler::OnChangeSurface, [&](const std::vector<AudioClip>& clips) { heard = clips.empty() ? "-" : clips.front().name; });
        GameObject* floor = GameObject::Find(c.floor);
        ASSERT_NE(floor, nullptr);
        PlayerManager* hub = PlayerManager::Instance();
        ASSERT_NE(hub, nullptr);
        const Vector3 on = floor->GetTransform().Position() + Vector3(0, 0.65f, 0); // feet on the boards
        hub->GetTransform().SetPosition(on);
        // 90 frames are 1.5 seconds. The later wait can be shorter because the sensor is running
        // by then.
        engine.RunFrames(90, 1.0f / 60.0f); // past the sensor's delayed start
        EXPECT_EQ(heard, c.onIt);
        // Six units along Z takes the player off the floor piece, and the next surface change
        // should name snow.
        hub->GetTransform().SetPosition(on + Vector3(0, 0, 6));
        engine.RunFrames(30, 1.0f / 60.0f);
        EXPECT_EQ(heard, "Step Snow 1");
    }
}

} // namespace
} // namespace fp
