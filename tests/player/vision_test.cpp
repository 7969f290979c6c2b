// The look-rays: pick-ups taken after a look through trigger volumes, the refusals that keep a
// pick-up in the world, the tier timing under the quality factor, and target switching.
#include "VisionFixture.h"

#include "engine/core/Time.h"
#include "world/IBreakableObject.h"

namespace fp::test {
namespace {

// Records what the static pick-up events report while it is in scope. The handlers hold this
// object's address, so the destructor must detach each one with the token from its own Attach; a
// leftover handler would write into a dead object.
struct Events {
    std::vector<CollectableResource*> collected;
    std::vector<std::pair<Item*, int>> items;
    std::vector<int> money;
    EventToken a, b, c;
    Events() {
        a = Vision::OnCollect.Attach([this](CollectableResource* r) { collected.push_back(r); });
        b = CollectableResource::OnCollectItem.Attach([this](Item* i, int n) { items.emplace_back(i, n); });
        c = Vision::OnGettingMoney.Attach([this](int n) { money.push_back(n); });
    }
    ~Events() {
        Vision::OnCollect.Detach(a);
        CollectableResource::OnCollectItem.Detach(b);
        Vision::OnGettingMoney.Detach(c);
    }
};

using VisionTest = VisionFixture;

TEST_F(VisionTest, ALookThroughATriggerVolumeTakesThePickupAfterTheDelay) {
    Build(Json::array({Ray(VisionTypes::Pickup, UpdateRayTypes::Often)}));
    Target("Warm zone", 1.5f, /*trigger*/ true, {4, 4, 1});
    CollectableResource* pickup = Pickup("Wood", 3, &wood, 3);
    Events events;

    Seconds(0.35f); // the first Often cast comes at 0.2 s and starts the look
    EXPECT_EQ(vision->InteractionObject(), &pickup->GetGameObject()) << "the trigger volume must not stop the ray";
    EXPECT_GT(pickupView->Fill(), 0.0f);
    // The test clock reaches 1.05 s, which makes the look about 0.85 s old; the next 0.4 s take it
    // to about 1.25 s. The delay has to fall between these two for both checks to hold.
    Seconds(0.7f);
    EXPECT_FALSE(pickup->IsCollected()) << "taken before the look lasted the delay";

    Seconds(0.4f);
    EXPECT_TRUE(pickup->IsCollected());
    EXPECT_EQ(inventory->GetItemCount(&wood), 3);
    EXPECT_FALSE(pickup->_collider->Enabled());
    EXPECT_EQ(events.collected, std::vector<CollectableResource*>{pickup});
    ASSERT_EQ(events.items.size(), 1u);
    EXPECT_EQ(events.items[0], std::make_pair(static_cast<Item*>(&wood), 3));
    EXPECT_FLOAT_EQ(pickupView->Fill(), 0.0f);

    Seconds(2.0f); // the taken pick-up's collider is off: nothing is taken twice
    EXPECT_EQ(inventory->GetItemCount(&wood), 3);
}

// Money takes its own path: OnGettingMoney carries the 25 and OnCollectItem still reports the
// item, but Vision::OnCollect is not raised and the backpack count stays 0.
TEST_F(VisionTest, CoinsGoToTheMoneyRecordAndNotIntoTheBackpack) {
    Build(Json::array({Ray(VisionTypes::Pickup, UpdateRayTypes::Often)}), 0.5f);
    CollectableResource* pickup = Pickup("Coins", 3, &coin, 25);
    Events events;
    Seconds(2.5f);
    EXPECT_TRUE(pickup->IsCollected());
    EXPECT_EQ(events.money, std::vector<int>{25});
    EXPECT_TRUE(events.collected.empty());
    ASSERT_EQ(events.items.size(), 1u);
    EXPECT_EQ(events.items[0].second, 25);
    EXPECT_EQ(inventory->GetItemCount(&coin), 0);
}

// Whatever refuses the pick-up, it stays in the world and nothing reports it taken.
TEST_F(VisionTest, ARefusedPickupStaysInTheWorld) {
    struct Case {
        const char* name;
        int cells;
        float weight;
    };
    // Each case leaves one cause of refusal: the light item meets a single occupied cell, while
    // the heavy one has 19 free cells but weighs 100.
    for (const Case& c : {Case{"backpack without a free cell", 1, 1.0f}, Case{"too heavy", 20, 100.0f}}) {
        SCOPED_TRACE(c.name);
        // Clears a player registered by an earlier pass, so that Build can set up a new one in the
        // empty scene.
        PlayerManager::ClearInstance();
        engine.NewEmptyScene("Vision");
        Build(Json::array({Ray(VisionTypes::Pickup, UpdateRayTypes::Often)}), 0.5f, c.cells);
        ASSERT_TRUE(inventory->Add(&coal, 1)); // fills the one cell of the small backpack
        Consumable heavy;
        // Not being stackable, the item needs a cell of its own.
        heavy.Weight = c.weight, heavy.IsStackable = false;
        CollectableResource* pickup = Pickup("Heavy", 3, &heavy, 1);
        Events events;
        Seconds(1.0f);
        EXPECT_FALSE(pickup->IsCollected());
        EXPECT_TRUE(pickup->_collider->Enabled());
        EXPECT_EQ(inventory->GetItemCount(&heavy), 0);
        EXPECT_TRUE(events.collected.empty() && events.items.empty());
        Seconds(0.25f); // the look has started over and runs again
        EXPECT_EQ(vision->InteractionObject(), &pickup->GetGameObject());
        // Unhooks this pass's objects, so they no longer answer events when the next pass builds
        // its own set.
        inventory->ClearEvents();
        vision->ClearEvents();
        handler->ClearEvents();
        view->ClearEvents();
    }
}

// The Medium tier (0.25 s) under each quality factor: the first cast after the base interval
// plus the scaled one, then one every scaled interval.
TEST_F(VisionTest, TiersCastOnTheirIntervalsScaledByQuality) {
    struct Case {
        QualityTypes quality;
        float first, period;
    };
    // The quality factors are 1, 1.2 and 0.8. Low scales 0.25 s to 0.3 s, so its first cast comes
    // at 0.25 + 0.3 = 0.55 s and the next ones 0.3 s apart; Ultra scales to 0.2 s and starts at
    // 0.45 s.
    for (const Case& c : {Case{QualityTypes::Middle, 0.5f, 0.25f}, Case{QualityTypes::Low, 0.55f, 0.3f},
                          Case{QualityTypes::Ultra, 0.45f, 0.2f}}) {
        SCOPED_TRACE(EnumToString(c.quality));
        QualitySystem::ClearInstance();
        PlayerManager::ClearInstance();
        engine.NewEmptyScene("Vision");
        auto* quality = engine.CreateObject("Quality")->AddComponent<QualitySystem>();
        quality->Apply(c.quality);
        Build(Json::array({Ray(VisionTypes::Building, UpdateRayTypes::Medium, 50)}));
        quality->CancelInvoke(); // keep the applied tier
        GameObject* wall = Target("Wall", 10, false, {20, 20, 0.1f});
        // The wall creeps away every frame, so the recorded hit point tells when a cast ran.
        std::vector<float> casts;
        float lastZ = vision->Position().z;
        const float start = Time::time() - dt;
        for (int frame = 0; frame < 130; ++frame) {
            wall->GetTransform().SetPosition({0, 0, 10 + 0.001f * static_cast<float>(frame)});
            engine.Step(dt);
            // Position holds the last recorded hit, so it stays put between casts and a changed z
            // marks the frame of a cast. The comma keeps both updates under the if: without a new
            // lastZ, each later frame would count as a cast too.
            if (vision->Position().z != lastZ) casts.push_back(Time::time() - start), lastZ = vision->Position().z;
        }
        ASSERT_GE(casts.size(), 3u);
        EXPECT_NEAR(casts[0], c.first, 0.015f);
        EXPECT_NEAR(casts[1] - casts[0], c.period, 0.015f);
        EXPECT_NEAR(casts[2] - casts[1], c.period, 0.015f);
        vision->ClearEvents();
        inventory->ClearEvents();
        handler->ClearEvents();
        view->ClearEvents();
    }
}

// A breakable that counts its focus calls. It reports itself alive at all times, so in the test
// below focus ends through losing sight of it and not through its being broken.
struct LookedAtTree : Component, IBreakableObject {
    FP_TYPE(LookedAtTree, Component)
    int focus = 0, cleared = 0;
    void InitFocus() override { ++focus; }
    void ClearFocus() override { ++cleared; }
    const BreakableObjectSettings* GetSettings() const override { return nullptr; }
    void GetHit(const Vector3&, float) override {}
    bool IsAlive() const override { return true; }
    Transform* GetBreakPoint() const override { return &GetTransform(); }
    GameObject* GetSceneObject() override { return &GetGameObject(); }
    static void Describe(TypeBuilder<LookedAtTree>&) {}
};

struct ReadyBreaker : BreakHandler {
    bool hasInstrument = true;
    int tries = 0, stops = 0;
    bool TryGetReadyToBreak(IBreakableObject*) override { return ++tries, hasInstrument; }
    bool HasInstrumentInHand() const override { return hasInstrument; }
    void StopReadyToBreak() override { ++stops; }
};

TEST_F(VisionTest, ABreakableIsFocusedOncePerLookAndReleasedWhenLost) {
    Build(Json::array({Ray(VisionTypes::Breakable, UpdateRayTypes::Often)}));
    // Build has already given the player a BreakHandler. Destruction takes effect with the
    // following step, so the replacement is added after it and is the one handler left when Vision
    // looks again.
    Object::Destroy(player->GetComponent<BreakHandler>());
    engine.Step(dt);
    auto* breaker = player->AddComponent<ReadyBreaker>();
    engine.Step(dt);
    vision->Start(); // find the replacement
    GameObject* treeObject = Target("Tree", 3);
    auto* tree = treeObject->AddComponent<LookedAtTree>();

    // Several Often casts hit the tree in this second; a focus count of 1 shows that repeated hits
    // belong to one look.
    Seconds(1.0f);
    EXPECT_EQ(tree->focus, 1);
    EXPECT_EQ(breaker->tries, 1);
    EXPECT_EQ(handler->CurrentInteractionType(), InteractionTypes::Hit);

    treeObject->SetActive(false);
    Seconds(0.5f);
    EXPECT_EQ(tree->cleared, 1);
    EXPECT_EQ(breaker->stops, 1);
    EXPECT_EQ(handler->CurrentInteractionType(), InteractionTypes::Empty);

    treeObject->SetActive(true);
    Seconds(0.5f);
    EXPECT_EQ(tree->focus, 2) << "looking back focuses again";
}

TEST_F(VisionTest, TurningFromOneChestToAnotherMovesTheHighlight) {
    Build(Json::array({Ray(VisionTypes::Container, UpdateRayTypes::Often)}));
    GameObject* first = Target("Chest A", 3);
    // Both chests stand at the same spot, so one is kept inactive at a time. To the ray, swapping
    // them is the same as the player turning from one to the other.
    GameObject* second = Target("Chest B", 3);
    auto* a = first->AddComponent<Outline>();
    auto* b = second->AddComponent<Outline>();
    // An outline ignores EnableOutline until it is initialised, so the test does this by hand and
    // does not wait for the delayed start-up.
    a->Initialize(), b->Initialize();
    second->SetActive(false);
    Seconds(0.5f);
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_EQ(view->CurrentInteractionType(), InteractionTypes::Open);

    first->SetActive(false);
    second->SetActive(true);
    Seconds(0.25f);
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_TRUE(b->IsEnabled());

    second->SetActive(false);
    Seconds(0.25f);
    EXPECT_FALSE(b->IsEnabled()) << "empty space switches it off at the next cast";
    // The label outlives the highlight: the outline goes off at the next cast, while the label is
    // checked to be gone 0.95 s after the chest vanished.
    Seconds(0.7f);
    EXPECT_EQ(view->CurrentInteractionType(), InteractionTypes::Empty) << "the label lapsed";
}

} // namespace
} // namespace fp::test
