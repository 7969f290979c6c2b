// A player with a camera looking along +Z, its look-rays, context button, inventory and
// pick-up filler, in an empty scene the tests put targets into.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runner/Services.h"
#include "support/TempFolder.h"
#include "foundation/GameController.h"
#include "foundation/QualitySystem.h"
#include "foundation/TimeSystem.h"
#include "foundation/VibrateSystem.h"
#include "items/CollectableResource.h"
#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "player/CollisionHandler.h"
#include "player/InteractionHandler.h"
#include "player/InteractionView.h"
#include "player/Outline.h"
#include "player/PickupView.h"
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"
#include "player/Vision.h"
#include "world/BreakHandler.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fp::test {

// A layer is an index while a mask is a set of bits, so layer 8 becomes 1 << 8 = 256. Target()
// puts its boxes on the layer and Ray() sends the mask; deriving one from the other keeps the rays
// able to meet the boxes.
inline constexpr int TargetLayer = 8;
inline constexpr int TargetMask = 1 << TargetLayer;

// Members are built in this order and destroyed in reverse: the folder must exist before services
// take it, and the engine goes away before either of them.
struct VisionFixture : ::testing::Test {
    TempFolder folder{"fp-vision"};
    ScopedServices services{folder};
    Engine engine;
    GameObject* player = nullptr;
    Vision* vision = nullptr;
    InteractionHandler* handler = nullptr;
    InteractionView* view = nullptr;
    PickupView* pickupView = nullptr;
    InventoryManager* inventory = nullptr;
    PlayerHandsView* hands = nullptr;
    // Plain members rather than content assets, so a test can change their fields freely and
    // compare pointers with what the inventory or a pick-up holds.
    Consumable wood, branch, coal, stone;
    Money coin;
    float dt = 1.0f / 100;

    // Builds one entry for the array that Build() takes. The enums travel as their text names,
    // because the fields are read from JSON.
    static Json Ray(VisionTypes type, UpdateRayTypes tier, float length = 5.0f) {
        return {{"Type", EnumToString(type)}, {"Layer", TargetMask}, {"UpdateType", EnumToString(tier)}, {"Length", length}};
    }

    VisionFixture() {
        wood.Weight = 1, wood.IsStackable = true, wood.Icon = "wood";
        branch.Weight = 0.5f, branch.IsStackable = true, branch.ConsumableType = Consumable::ConsumableTypes::Branch;
        coal.Weight = 0.5f, coal.IsStackable = true, coal.ConsumableType = Consumable::ConsumableTypes::Coal;
        stone.Weight = 2, stone.IsStackable = true;
        coin.ItemType = ItemFilterType::Money, coin.IsStackable = true;
        engine.NewEmptyScene("Vision");
        Services::Localization().LoadCsv(std::string(FROSTPATH_SOURCE_CONTENT) + "/Localization.csv");
    }
    // The pointers stay null when a test never calls Build() or when Build() stops early, hence
    // the check on each. This body runs before any member is destroyed, so the engine's objects
    // are still there to be unwired.
    ~VisionFixture() override {
        if (handler) handler->ClearEvents();
        if (view) view->ClearEvents();
        if (vision) vision->ClearEvents();
        if (inventory) inventory->ClearEvents();
    }

    // The player and its HUD; rays as given. Runs past the inventory's delayed start.
    void Build(Json rays, float pickupDelay = 1.0f, int cells = 20) {
        Json slots = Json::array();
        for (int i = 0; i < cells; ++i) slots.push_back({{"name", "Cell " + std::to_string(i)}});
        // Object names matter here: "Inventory/Slots" in _slotHolder is a path through the
        // children below, so renaming either object breaks the lookup.
        Json playerJson = {
            {"name", "Player"},
            {"components",
             {{{"type", "PlayerManager"}},
              {{"type", "Vision"}, {"fields", {{"_visions", rays}, {"_pickupDelay", pickupDelay}}}},
              {{"type", "InteractionHandler"}},
              {{"type", "BreakHandler"}},
              {{"type", "PlayerHandsView"}}}},
            {"children",
             {{{"name", "Camera"}, {"position", {0, 0, 0}}, {"components", {{{"type", "Camera"}}}}},
              {{"name", "Inventory"},
               {"components", {{{"type", "InventoryManager"}, {"fields", {{"_maxWeight", 30.0}, {"_maxOverWeight", 40.0}}}},
                               {{"type", "InventorySlotView"}, {"fields", {{"_slotHolder", "Inventory/Slots"}}}}}},
               {"children", {{{"name", "Slots"}, {"children", slots}}, {{"name", "Window"}, {"components", {{{"type", "InventoryView"}}}}}}}}}},
        };
        player = engine.InstantiateJson(playerJson, "test");
        Json hud = {
            {"name", "HUD"},
            {"children",
             {{{"name", "Filler"}, {"components", {{{"type", "Image"}, {"fields", {{"type", "Filled"}}}}, {{"type", "PickupView"}}}}},
              {{"name", "Context"},
               {"components", {{{"type", "Image"}}, {{"type", "InteractionView"}, {"fields", {{"_buttonBackground", "Context"}, {"_buttonActionText", "Context/Label"}}}}}},
               {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}}}},
        };
        GameObject* hudObject = engine.InstantiateJson(hud, "test");
        vision = player->GetComponent<Vision>();
        handler = player->GetComponent<InteractionHandler>();
        hands = player->GetComponent<PlayerHandsView>();
        inventory = player->GetComponentInChildren<InventoryManager>();
        pickupView = hudObject->GetComponentInChildren<PickupView>();
        view = hudObject->GetComponentInChildren<InteractionView>();
        // A failed ASSERT returns from Build() only, and the calling test carries on.
        ASSERT_TRUE(vision && handler && inventory && pickupView && view);
        // The parts are handed over by hand before the first step and before any SetEvents(), so
        // every handler knows its partners by the time events can reach it.
        handler->Init(PlayerManager::Instance(), view, player->GetComponent<BreakHandler>(), vision, hands, inventory);
        player->GetComponent<BreakHandler>()->Init(nullptr, hands, inventory);
        // The fuel fields get the addresses of the fixture's own items, so wood given to the
        // player is the very object the handler knows as fuel.
        handler->_bonfireFuelWood = &wood, handler->_bonfireFuelBranch = &branch, handler->_bonfireFuelCoal = &coal;
        // One frame runs between Init() and the wiring, which gives the new components their start
        // first.
        engine.Step(dt);
        inventory->SetEvents();
        handler->SetEvents();
        view->SetEvents();
        vision->SetEvents();
    }

    // A box on the target layer straight ahead at distance z.
    GameObject* Target(const std::string& name, float z, bool trigger = false, Vector3 size = {1, 1, 0.2f}) {
        // With the default depth of 0.2 and the box centred on its object, a target at z = 3 has
        // its near face at 2.9. That matters when a ray's length is close to the distance.
        GameObject* g = engine.CreateObject(name);
        g->SetLayer(TargetLayer);
        g->GetTransform().SetPosition({0, 0, z});
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return g;
    }

    // The item is kept as a raw pointer, so it must outlive the pick-up. The collider handle is
    // filled in by hand because this object is assembled in code, without designer fields.
    CollectableResource* Pickup(const std::string& name, float z, Item* item, int quantity) {
        GameObject* g = Target(name, z);
        g->AddComponent<Outline>();
        auto* pickup = g->AddComponent<CollectableResource>();
        pickup->CollectableItem = item;
        pickup->Quantity = quantity;
        pickup->_collider = Handle<Collider>(g->GetComponent<Collider>());
        return pickup;
    }

    void Seconds(float s) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.25 s gives 25 frames even if
        // the division lands just under 25. Less than half a frame, such as 0.004 s, runs none.
        const int frames = static_cast<int>(s / dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
};

} // namespace fp::test
