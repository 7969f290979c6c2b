// The player's trigger sensor (warm zones, workbenches), the outline highlight's start-up and
// look effects, and a taken pick-up's way back.
#include "VisionFixture.h"

#include "items/Workbench.h"
#include "world/BonfireHealth.h"
#include "world/BonfireWarmZone.h"

namespace fp::test {
namespace {

struct ZonesTest : VisionFixture {
    CollisionHandler* sensor = nullptr;
    GameObject* body = nullptr;

    // A kinematic player body with the sensor; zones are triggers placed on it.
    void BuildSensor() {
        // Body and zones are all left at their default position, so a new zone overlaps the sensor
        // at once. Being kinematic, the body is not pulled out of them by gravity.
        body = engine.CreateObject("Player body");
        body->AddComponent<Rigidbody>()->SetIsKinematic(true);
        body->AddComponent<BoxCollider>();
        sensor = body->AddComponent<CollisionHandler>();
    }
    GameObject* WarmZone(const std::string& name, int burnMinutes) {
        GameObject* fire = engine.CreateObject(name);
        // The health sits on the parent and the trigger on a child, so a test can change the fire
        // without touching the zone. Starting from the zone, the health is reached through its
        // parent.
        fire->AddComponent<BonfireHealth>()->CurrentHealth = burnMinutes;
        GameObject* zone = engine.CreateObject(name + " zone", &fire->GetTransform());
        zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
        zone->AddComponent<BonfireWarmZone>();
        return zone;
    }
};

// The sensor keeps a single zone and no list of those it stands in: B replaces A, and leaving B
// sets null although A still overlaps. PlayerTemperature differs here: it keeps its current fire
// when another one is left.
TEST_F(ZonesTest, TheSensorHoldsOneWarmZoneAndLeavingAnyClearsIt) {
    BuildSensor();
    GameObject* a = WarmZone("A", 30);
    // Contacts arrive through physics steps, so each change of zones gets a few frames before it
    // is checked.
    engine.RunFrames(3, dt);
    EXPECT_EQ(sensor->BonfireZone(), a->GetComponent<BonfireWarmZone>());
    EXPECT_TRUE(sensor->Bonfire());
    GameObject* b = WarmZone("B", 30);
    engine.RunFrames(3, dt);
    EXPECT_EQ(sensor->BonfireZone(), b->GetComponent<BonfireWarmZone>());
    b->SetActive(false);
    engine.RunFrames(3, dt);
    EXPECT_EQ(sensor->BonfireZone(), nullptr) << "still inside A, yet no current zone";
    EXPECT_FALSE(sensor->Bonfire());

    GameObject* bench = engine.CreateObject("Workbench");
    bench->AddComponent<BoxCollider>()->SetIsTrigger(true);
    bench->AddComponent<Workbench>();
    engine.RunFrames(3, dt);
    EXPECT_TRUE(sensor->Workbench());
    bench->SetActive(false);
    engine.RunFrames(3, dt);
    EXPECT_FALSE(sensor->Workbench());
}

TEST_F(ZonesTest, TheStatusRunReportsAFireGoingOutAndComingBack) {
    BuildSensor();
    GameObject* zone = WarmZone("A", 2);
    int lost = 0, revived = 0;
    EventToken l = sensor->OnLosingBonfire.Attach([&] { ++lost; });
    EventToken r = sensor->OnReviveBonfire.Attach([&] { ++revived; });
    // A status run falls within these 1.05 s and reports the burning fire as revived although it
    // was never out: the first sighting counts as a revival.
    Seconds(1.05f);
    EXPECT_EQ(revived, 1);
    // Setting the field causes no trigger exit, since the zone stays where it is. The loss is
    // noticed by a status run within the second that follows.
    zone->GetTransform().Parent()->GetGameObject().GetComponent<BonfireHealth>()->CurrentHealth = 0;
    Seconds(1.0f);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(!sensor->Bonfire());
    sensor->OnLosingBonfire.Detach(l);
    sensor->OnReviveBonfire.Detach(r);
}

// Writes its calls to a journal shared with other effects. The pointer must be set before the
// first look, as both look methods write through it.
struct Glow : Component, IContainsLookEffect {
    FP_TYPE(Glow, Component)
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void OnStartLook() override { journal->push_back(name + " on"); }
    void OnFinishLook() override { journal->push_back(name + " off"); }
    static void Describe(TypeBuilder<Glow>&) {}
};

TEST_F(ZonesTest, AnOutlineIgnoresEarlyCallsAndRunsItsLookEffectsInOrder) {
    GameObject* g = engine.CreateObject("Prop");
    g->AddComponent<MeshRenderer>();
    auto* outline = g->AddComponent<Outline>();
    std::vector<std::string> journal;
    auto* first = g->AddComponent<Glow>();
    auto* second = g->AddComponent<Glow>();
    first->journal = second->journal = &journal;
    first->name = "first", second->name = "second";
    outline->AddEffect(first);
    outline->AddEffect(second);

    outline->EnableOutline();
    EXPECT_FALSE(outline->IsEnabled()) << "not initialised yet: the call is not remembered";
    Seconds(Outline::MaxInitDelay + 0.05f);
    ASSERT_TRUE(outline->IsInitialized());
    EXPECT_EQ(outline->Renderers().size(), 1u);
    EXPECT_FALSE(outline->IsEnabled());

    outline->EnableOutline();
    // The second call of each pair finds the state already set and runs no effects, so the journal
    // gets one entry per effect and change.
    outline->EnableOutline();
    // The outline was given this effect and is still on when it is destroyed. DisableOutline has
    // to pass over it, which is why the journal has no "second off".
    Object::Destroy(second);
    engine.Step(dt);
    outline->DisableOutline();
    outline->DisableOutline();
    EXPECT_EQ(journal, (std::vector<std::string>{"first on", "second on", "first off"}));
}

// Taken at hour 100 with 48 hours to restore: a check at 147 keeps it hidden, at 148 brings it back.
TEST_F(ZonesTest, ATakenPickupComesBackOnceItsRestoreHoursHavePassed) {
    auto* clock = engine.CreateObject("Clock")->AddComponent<TimeSystem>();
    // The clock is set in minutes, so hour 100 is startTime + 6000.
    auto atHour = [&](int h) { clock->SetTimeData(static_cast<float>(clock->startTime + h * 60)); };
    struct Case {
        bool reusable;
        int checkHour;
        bool back;
    };
    for (const Case& c : {Case{false, 147, false}, Case{false, 148, true}, Case{true, 148, true}}) {
        SCOPED_TRACE(testing::Message() << "reusable " << c.reusable << ", hour " << c.checkHour);
        CollectableResource* pickup = Pickup("Berries", 3, &wood, 2);
        pickup->_isReusable = c.reusable;
        GameObject* visible = engine.CreateObject("Visible", &pickup->GetTransform());
        pickup->_dissapearOnCollectObject = Handle<GameObject>(visible);
        auto* outline = pickup->GetComponent<Outline>();
        // Without this the next call would be ignored, and the highlight check after collecting
        // would have nothing to see.
        outline->Initialize();
        outline->EnableOutline();

        atHour(100);
        pickup->OnCollect(2);
        EXPECT_TRUE(pickup->IsCollected());
        EXPECT_EQ(pickup->Data()->HourOfCollect, 100);
        EXPECT_FALSE(visible->ActiveSelf());
        EXPECT_EQ(outline->IsEnabled(), c.reusable) << "a reusable pick-up keeps its highlight when taken";

        atHour(c.checkHour);
        pickup->CheckToRestore();
        EXPECT_EQ(pickup->IsCollected(), !c.back);
        EXPECT_EQ(visible->ActiveSelf(), c.back);
        EXPECT_EQ(pickup->_collider->Enabled(), c.back);
        if (c.back) {
            EXPECT_FALSE(outline->IsEnabled()) << "every pick-up that comes back has its highlight off";
        }
        // Removes this pass's pick-up, and the visible child with it, before the next pass places
        // another at the same distance. The step lets the destruction take effect.
        Object::Destroy(&pickup->GetGameObject());
        engine.Step(dt);
    }
}

} // namespace
} // namespace fp::test
