// Placing a structure: the preview follows the building look-ray, its slope and what it
// overlaps decide whether it may be built, and placing ends in every way the player can end it.
#include "world/PlacementFixture.h"

#include "economy/ShopUI.h"
#include "engine/render/Material.h"
#include "engine/physics/Rigidbody.h"
#include "items/InventoryView.h"
#include "player/TemperatureZone.h"
#include "screens/GameUI.h"
#include "world/BonfireWarmZone.h"
#include "world/BuildingBlockerZone.h"
#include "world/BuildingControlView.h"

namespace fp {
namespace {

using test::PlacementFixture;

TEST_F(PlacementFixture, ThePreviewSettlesOnTheLookedAtGroundAndShowsItIsFree) {
    BuildingDummy& preview = Place(BuildingTypes::Bonfire);
    const Vector3 aim = hub->Vision()->Position();
    EXPECT_GT(aim.z, 0.5f); // ahead of the player, on the ground
    EXPECT_NEAR(aim.y, 0.0f, 0.01f);
    EXPECT_LT(glm::length(preview.GetTransform().Position() - aim), 0.01f);
    EXPECT_EQ(preview.TouchedCount(), 1); // the ground it stands on; the player never counts
    EXPECT_TRUE(builder->IsReadyToBuild());
    EXPECT_EQ(preview.Painted()->Name(), "BuildingPreviewCorrect");
}

TEST_F(PlacementFixture, TheSlopeOfTheGroundDecidesByPitchAndRoll) {
    // An Euler angle of the preview is 90 times the ground normal's component.
    struct Case {
        Vector3 euler;
        bool valid;
    } cases[] = {
        {{0, 90, 0}, true},       // level ground
        {{36, 82.5f, 0}, false},  // a normal's x of 0.4
        {{324, 82.5f, 0}, false}, // and of -0.4
        {{0, 85, 27}, true},      // 0.3 in z
        {{0, 85, 333}, true},     // -0.3 in z
        {{32, 80, 328}, true},    // both at the limit
        {{0, 80, 33}, false},
    };
    BuildingDummy& preview = Place(BuildingTypes::Shelter);
    builder->SetEnabled(false); // hold the preview where the case puts it
    for (const Case& c : cases) {
        preview.GetTransform().SetEulerAngles(c.euler);
        preview.RefreshAngleCondition();
        EXPECT_EQ(preview.Condition(), c.valid) << c.euler.x << " " << c.euler.z;
        EXPECT_EQ(preview.Painted()->Name(), c.valid ? "BuildingPreviewCorrect" : "BuildingPreviewWrong");
    }
}

TEST_F(PlacementFixture, ATiltedRampLooksTooSteepToBuildOn) {
    // Ground turned 23.6 degrees about z: its normal's x is -0.4, a pitch of 36 degrees.
    Box("Ramp", {0, 0, 4}, {6, 0.5f, 4}, {0, 0, 23.58f});
    LookDown(30);
    BuildingDummy& preview = Place(BuildingTypes::Bonfire);
    EXPECT_NEAR(hub->Vision()->Normal().x, -0.4f, 0.01f);
    EXPECT_FALSE(preview.AngleCondition());
    EXPECT_FALSE(builder->IsReadyToBuild());
}

TEST_F(PlacementFixture, ObstaclesCountButThePlayerAndWarmZonesDoNot) {
    BuildingDummy& preview = Place(BuildingTypes::Bonfire);
    const Vector3 at = preview.GetTransform().Position();
    GameObject* warm = Box("Warm Zone", at, {4, 4, 4});
    warm->GetComponent<BoxCollider>()->SetIsTrigger(true);
    warm->AddComponent<BonfireWarmZone>();
    GameObject* cold = Box("Cold Zone", at, {4, 4, 4});
    cold->GetComponent<BoxCollider>()->SetIsTrigger(true);
    cold->AddComponent<TemperatureZone>();
    Box("Stump", at + Vector3(0.3f, 0.2f, 0), {0.4f, 0.4f, 0.4f});
    Seconds(0.1f);
    EXPECT_EQ(preview.TouchedCount(), 2); // ground and stump
    EXPECT_TRUE(preview.Condition());
    GameObject* rock = Box("Rock", at + Vector3(-0.3f, 0.2f, 0), {0.4f, 0.4f, 0.4f});
    Seconds(0.1f);
    EXPECT_EQ(preview.TouchedCount(), 3);
    EXPECT_FALSE(builder->IsReadyToBuild());
    EXPECT_EQ(preview.Painted()->Name(), "BuildingPreviewWrong");
    Object::Destroy(rock); // gone from the world: it is no longer in the way
    Seconds(0.1f);
    EXPECT_EQ(preview.TouchedCount(), 2);
    EXPECT_TRUE(builder->IsReadyToBuild());
}

TEST_F(PlacementFixture, ABlockerZoneLetsOnlyTheStructuresItListsBeBuilt) {
    GameObject* zone = Box("Camp Zone", {0, 1, 2}, {8, 3, 8});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<BuildingBlockerZone>()->_restrictions = {{"BonfireModel", true}, {"ShelterModel", false}};
    BuildingDummy& bonfire = Place(BuildingTypes::Bonfire);
    EXPECT_EQ(bonfire.TouchedCount(), 1);
    EXPECT_TRUE(builder->IsReadyToBuild());
    builder->OnCancel();
    BuildingDummy& shelter = Place(BuildingTypes::Shelter);
    EXPECT_EQ(shelter.TouchedCount(), 2);
    EXPECT_TRUE(shelter.Condition()); // a zone alone still leaves room for the ground
    Box("Tree", shelter.GetTransform().Position() + Vector3(0, 1, 0), {0.5f, 2, 0.5f});
    Seconds(0.1f);
    EXPECT_FALSE(builder->IsReadyToBuild());
}

TEST_F(PlacementFixture, BuildingPlacesTheStructureWhereThePreviewStoodTurnedAsItWas) {
    BuildingDummy& preview = Place(BuildingTypes::SmallContainer);
    BuildingControlView* buttons = engine.FindFirst<BuildingControlView>(true);
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->IsActive());
    buttons->OnRotateButtonPressed();
    Seconds(0.25f); // 15 frames of 8 degrees
    buttons->OnRotateButtonUnpressed();
    Seconds(1);
    const Transform& turned = *preview.GetTransform().GetChild(0);
    EXPECT_NEAR(turned.LocalEulerAngles().y, 120, 0.5f);
    const Vector3 where = turned.Position();
    builder->OnBuild();
    GameObject* box = builder->LastBuilt();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Name(), "SmallBox");
    EXPECT_LT(glm::length(box->GetTransform().Position() - where), 0.001f);
    EXPECT_NEAR(box->GetTransform().GetChild(0)->LocalEulerAngles().y, 120, 0.5f);
    EXPECT_FALSE(builder->IsBuildingMode());
    EXPECT_EQ(builder->CurrentDummy(), nullptr);
    EXPECT_FALSE(buttons->IsActive());
}

// The look-rays the hub keeps while placing: only the building ray.
bool OnlyBuildingRay(const Vision& vision) {
    for (const VisionData& ray : vision.Rays())
        if (ray.Active != (ray.Type == VisionTypes::Building)) return false;
    return true;
}

bool AllRays(const Vision& vision) {
    for (const VisionData& ray : vision.Rays())
        if (!ray.Active) return false;
    return true;
}

TEST_F(PlacementFixture, ARefusedBuildKeepsPlacingAndTheRaysComeBackOnlyWhenPlacingEnds) {
    Place(BuildingTypes::Bonfire);
    Box("Stump", builder->CurrentDummy()->GetTransform().Position(), {0.4f, 0.4f, 0.4f});
    Box("Rock", builder->CurrentDummy()->GetTransform().Position(), {0.3f, 0.6f, 0.3f});
    Seconds(0.1f);
    EXPECT_FALSE(hub->OnApproveBuilding());
    EXPECT_TRUE(builder->IsBuildingMode());
    EXPECT_TRUE(OnlyBuildingRay(*hub->Vision()));
    EXPECT_FALSE(hub->GameUI()->InventoryButtonsShown());
    engine.FindFirst<BuildingControlView>(true)->CancelButtonClick();
    EXPECT_FALSE(builder->IsBuildingMode());
    EXPECT_TRUE(AllRays(*hub->Vision()));
    EXPECT_TRUE(hub->GameUI()->InventoryButtonsShown());
}

TEST_F(PlacementFixture, PlacingEndsWithTheInventoryTheShopAPauseAndWalkingAway) {
    std::vector<std::string> ended;
    auto token = BuildingHandler::OnCancelBuilding.Attach([&] { ended.push_back("cancel"); });
    for (Event<>* opening : {&InventoryView::OnOpenInventory, &ShopUI::OnOpenShop}) {
        Place(BuildingTypes::Shelter);
        opening->Raise();
        EXPECT_FALSE(builder->IsBuildingMode());
    }
    Place(BuildingTypes::Shelter);
    builder->Pause();
    EXPECT_FALSE(builder->IsBuildingMode());
    EXPECT_EQ(ended.size(), 3u);

    // Far from the preview within the first 4 s: placing goes on; after them it ends at once.
    // Looking up at the sky the preview stays where the ray last found the ground.
    BuildingDummy& preview = Place(BuildingTypes::Bonfire);
    LookDown(-10);
    hub->GetTransform().SetPosition(preview.GetTransform().Position() + Vector3(0, 0.62f, -14));
    engine.RunFrames(1, Step);
    EXPECT_TRUE(builder->IsBuildingMode());
    Seconds(2.9f);
    EXPECT_TRUE(builder->IsBuildingMode());
    Seconds(0.2f);
    EXPECT_FALSE(builder->IsBuildingMode());
    EXPECT_EQ(ended.size(), 4u);
    BuildingHandler::OnCancelBuilding.Detach(token);
}

} // namespace
} // namespace fp
