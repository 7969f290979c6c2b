// A player with an inventory, hands and the break handler, a clock, and the tools and
// settings the breakable tests hit with.
#pragma once

#include "player/VisionFixture.h"

#include "world/BreakableObjectSettings.h"
#include "world/StaticBreakables.h"

#include <string>
#include <utility>
#include <vector>

namespace fp::test {

// The hands without their state machine: whether the repeating swing runs.
struct SwingingHands : PlayerHandsView {
    // Set by the start and stop calls alone; tests read it through Swinging().
    bool swinging = false;
    void OnStartHit() override { swinging = true; }
    void OnStopHit() override { swinging = false; }
};

// The constructor prepares items, settings and the clock but no player. A test calls BuildPlayer
// before Hold or HeldCondition, since both go through the inventory.
struct BreakTest : VisionFixture {
    SwingingHands* swingingHands = nullptr;
    Tool axe, pickaxe;
    Weapon knife;
    Consumable berries;
    BreakableObjectSettings settings;
    TimeSystem* clock = nullptr;
    BreakHandler* breaker = nullptr;
    // What the handler gave out, in the order of the events.
    std::vector<std::pair<Item*, int>> resources;
    int breaks = 0;
    EventConnections wiring;

    BreakTest() {
        // Empties the clock's static slot before this fixture's own clock is created, so one left
        // by an earlier test can't stay in it.
        TimeSystem::ClearInstance();
        axe.SetName("Axe"), axe.ItemType = ItemFilterType::Instrument, axe.ToolType = Tool::ToolTypes::Axe, axe.HasCondition = true;
        pickaxe.SetName("Pickaxe"), pickaxe.ItemType = ItemFilterType::Instrument, pickaxe.ToolType = Tool::ToolTypes::Pickaxe;
        pickaxe.HasCondition = true;
        knife.SetName("Knife"), knife.ItemType = ItemFilterType::Weapon, knife.WeaponType = WeaponTypes::Knife, knife.HasCondition = true;
        berries.SetName("Berries"), berries.ItemType = ItemFilterType::Food, berries.IsHandable = true;
        for (Item* i : {static_cast<Item*>(&axe), static_cast<Item*>(&pickaxe), static_cast<Item*>(&knife)}) i->IsHandable = true;
        settings.SetName("Test tree");
        settings.GivenItems = {&wood, &branch};
        // Matched to GivenItems by index: 0.2 for wood, 0.3 for branch.
        settings.GivenChances = {0.2f, 0.3f};
        // 30 health equals three target hits of 10 or ten other hits of 3.
        settings.Health = 30, settings.RestoreHours = 4, settings.TargetCategory = ItemFilterType::Instrument;
        // The pickaxe shares the target category but is not the target tool, and the knife is
        // outside the category, so the three cover different cases.
        settings.TargetIntrument = &axe;
        settings.TargetDamage = 10, settings.OtherDamage = 3;
        settings.TargetInstrumentConditionLoss = 2, settings.OtherInstrumentConditionLoss = 5;
        clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
        wiring.Add(BreakHandler::OnGetResources, [this](Item* item, int n) { resources.emplace_back(item, n); });
        wiring.Add(BreakHandler::OnBreak, [this](GameObject*, IBreakableObject*) { ++breaks; });
    }
    ~BreakTest() override {
        // Null unless the test built a player.
        if (breaker) breaker->ClearEvents();
        TimeSystem::ClearInstance();
    }
    void BuildPlayer() {
        Build(Json::array());
        breaker = player->GetComponent<BreakHandler>();
        swingingHands = player->AddComponent<SwingingHands>();
        // Init comes before SetEvents so that the handler has its hands and inventory by the time
        // a signal can reach it.
        breaker->Init(nullptr, swingingHands, inventory);
        breaker->SetEvents();
    }
    bool Swinging() const { return swingingHands && swingingHands->swinging; }
    // Adds one piece at condition 100, then looks up the slot it landed in, because taking an item
    // in hand needs the slot and not the item.
    void Hold(Item& item) {
        inventory->Add(&item, 1, 100);
        for (const SlotPtr& slot : inventory->Items())
            if (slot && slot->HasItem() && slot->GetItem() == &item) inventory->TakeActiveItem(slot);
    }
    // Gives -1 for empty hands, which can't be mistaken for a worn-out tool at 0.
    int HeldCondition() const { return inventory->ActiveSlot() && inventory->ActiveSlot()->HasItem() ? inventory->ActiveSlot()->Condition() : -1; }
    StaticTree* Breakable(const std::string& name = "Tree", BreakableObjectSettings* s = nullptr) {
        GameObject* g = engine.CreateObject(name);
        // Kept inactive until the collider and settings are in place, so the tree never becomes
        // active without its settings.
        g->SetActive(false);
        g->AddComponent<BoxCollider>();
        auto* b = g->AddComponent<StaticTree>();
        b->_setting = s ? s : &settings;
        g->SetActive(true);
        b->SetEvents();
        return b;
    }
    // The stub hands never strike by themselves, so each call is one blow.
    void Swing() { PlayerHandsView::OnHitSignal.Raise(); }
};

} // namespace fp::test
