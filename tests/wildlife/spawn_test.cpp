// Populations: the dead-animal ledger's arithmetic, the spawn pass that tops rules up at scene
// start and after time skips, and the routes the assigner hands out.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/TimeSystem.h"
#include "player/HitData.h"
#include "wildlife/AIMovementController.h"
#include "wildlife/AIRouteController.h"
#include "wildlife/AISpawnSystem.h"
#include "wildlife/AnimalController.h"
#include "wildlife/Route.h"
#include "wildlife/RouteAssigner.h"
#include "wildlife/SpawnRule.h"

#include <gtest/gtest.h>

#include <set>

namespace fp::test {
namespace {

// Exercises spawn rules and route assignment in three layers, from plain objects up to a running
// engine. The ledger tests drive a bare SpawnRule with stub species and corpses, passing hours in
// as plain numbers. SpawnFixture adds rules to the engine's content, builds a spawner from JSON
// that refers to them by name, then moves the clock and raises the skip event by hand.
// RouteFixture builds routes and an assigner the same way and checks which route each animal
// receives. Rules have to be made before Start, and routes before an animal asks for one.
struct Species : AI::ISpawnInfo {
    std::string name;
    explicit Species(std::string n) : name(std::move(n)) {}
    std::string GetTemplate() const override { return name; }
};

// Only what the ledger asks of a dead animal: its species.
struct Corpse : AI::ISpawnable {
    // Not owned. The ledger hands this pointer back later, so the species has to outlive the last
    // query, while the corpse itself may be a temporary.
    AI::ISpawnInfo* species;
    AI::SpawnableID id;
    explicit Corpse(AI::ISpawnInfo* s) : species(s) {}
    const AI::SpawnableID& ID() const override { return id; }
    void SetID(const AI::SpawnableID& i) override { id = i; }
    AI::ISpawnInfo* GetSpawnInfo() const override { return species; }
    void InitOnSpawn() override {}
    // A corpse has no scene object, so ledger code that asks for one fails the test with an
    // exception.
    GameObject& GetSceneObject() const override { throw std::logic_error("no scene object"); }
};

std::vector<std::string> Names(const std::vector<AI::ISpawnInfo*>& infos) {
    std::vector<std::string> out;
    for (const AI::ISpawnInfo* i : infos) out.push_back(i->GetTemplate());
    return out;
}

// A death falls due at the death hour plus the rule's hours, with at least one hour of waiting: 0
// hours at hour 20 gives 21, just as 1 hour at hour 0 gives 1. Each case asks one hour early and
// then exactly on the hour, which pins the boundary as inclusive.
TEST(SpawnRuleLedger, DeathsComeDueAfterTheirHoursInTheOrderTheyDied) {
    struct Case {
        int hoursToRespawn, deathHour, dueHour;
    };
    for (const Case c : {Case{0, 20, 21}, Case{24, 20, 44}, Case{1, 0, 1}}) {
        AI::SpawnRule rule;
        rule.hoursToRespawn = c.hoursToRespawn;
        Species wolf("Wolf");
        rule.AddDeadActors(Corpse(&wolf), c.deathHour);
        EXPECT_TRUE(rule.GetInfoToRespawn(c.dueHour - 1).empty()) << c.hoursToRespawn;
        EXPECT_EQ(Names(rule.GetInfoToRespawn(c.dueHour)), std::vector<std::string>{"Wolf"}) << c.hoursToRespawn;
    }
    AI::SpawnRule rule;
    rule.hoursToRespawn = 2;
    Species first("First"), second("Second"), later("Later");
    // Booked out of order on purpose: this one is due at 5 + 2 = 7, the next two at 3 + 2 = 5. The
    // list must come back by due hour, and in booking order within the same hour.
    rule.AddDeadActors(Corpse(&later), 5);
    rule.AddDeadActors(Corpse(&first), 3);
    rule.AddDeadActors(Corpse(&second), 3);
    EXPECT_EQ(rule.GetDeadAmount(), 3);
    EXPECT_EQ(Names(rule.GetInfoToRespawn(10)), (std::vector<std::string>{"First", "Second", "Later"}));
    // The hour is compared with the due hour, not the hour of death. First and Second (due at 5)
    // go, while Later died at 5 but is due at 7 and stays.
    rule.RemoveDeadAnimals(5);
    EXPECT_EQ(rule.GetDeadAmount(), 1);
    EXPECT_EQ(Names(rule.GetInfoToRespawn(10)), std::vector<std::string>{"Later"});
}

// A negative time is refused with an error instead of being raised to one hour as zero is, so the
// death never enters the ledger.
TEST(SpawnRuleLedger, ANegativeRespawnTimeBooksNothing) {
    LogCapture log;
    AI::SpawnRule rule;
    rule.hoursToRespawn = -1;
    Species wolf("Wolf");
    rule.AddDeadActors(Corpse(&wolf), 3);
    EXPECT_EQ(rule.GetDeadAmount(), 0);
    EXPECT_TRUE(log.Contains("There is negative hours to respawn AI", LogLevel::Error));
}

TEST(SpawnRuleLedger, TheSavedCopyKeepsWhatWasDeadAtTheSave) {
    AI::SpawnRule rule;
    Species wolf("Wolf"), deer("Deer");
    rule.AddDeadActors(Corpse(&wolf), 3);
    rule.Save();
    rule.AddDeadActors(Corpse(&deer), 3); // same hour: a shared list would carry it into the copy
    rule.Load();
    EXPECT_EQ(Names(rule.GetInfoToRespawn(100)), std::vector<std::string>{"Wolf"});
    // Refill has to empty the saved copy as well as the live list, otherwise the Load after it
    // would bring the wolf back.
    rule.Refill();
    rule.Load();
    EXPECT_EQ(rule.GetDeadAmount(), 0); // a new game forgets the copy too
}

struct SpawnFixture : ::testing::Test {
    Engine engine;
    TimeSystem* clock = nullptr;
    AISpawnSystem* spawner = nullptr;
    // Borrowed pointers in creation order; the engine's content owns the rules. Start passes them
    // on in this order, which is the order the spawn pass takes them.
    std::vector<AI::SpawnRule*> rules;

    SpawnFixture() {
        engine.NewEmptyScene("Spawn Test");
        clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
        AtHour(0);
    }
    // The skip event is static and outlives the fixture, so the spawner is unhooked while the
    // engine still holds it. It is null when a test never called Start.
    ~SpawnFixture() override {
        if (spawner) spawner->ClearEvents();
    }
    // The clock counts minutes, so hour 10 is startTime + 600. Setting it raises no skip event;
    // tests do that themselves.
    void AtHour(int hoursSinceStart) { clock->SetTimeData(static_cast<float>(clock->startTime + hoursSinceStart * 60)); }

    // Every rule uses the same animal template, even one named Deer, so animals are told apart by
    // id alone. The name is what Start's JSON refers to, and the returned reference lets a test
    // change the rule after the scene has started.
    AI::SpawnRule& Rule(const std::string& name, int id, int initialCount, int hoursToRespawn) {
        auto asset = std::make_unique<AI::SpawnRule>();
        asset->SetName(name);
        asset->SpawnInfo._template = "WolfModel";
        asset->ID.ID = id;
        asset->initialCount = initialCount;
        asset->hoursToRespawn = hoursToRespawn;
        auto& rule = static_cast<AI::SpawnRule&>(engine.GetContent().AddAsset(std::move(asset)));
        rules.push_back(&rule);
        return rule;
    }
    void Start() {
        Json names = Json::array();
        for (const AI::SpawnRule* r : rules) names.push_back(r->Name());
        Json j = {{"name", "Spawner"},
                  {"children", Json::array({{{"name", "Animals"}}})},
                  {"components", Json::array({{{"type", "AISpawnSystem"}, {"fields", {{"_spawnRules", names}, {"_parentObject", "Animals"}}}}})}};
        spawner = engine.InstantiateJson(j, "test")->GetComponent<AISpawnSystem>();
        spawner->SetEvents();
        // 15 frames of 0.02 make 0.3 seconds.
        engine.RunFrames(15, 0.02f); // past the first pass and the animals' wiring
    }
    std::vector<AnimalController*> Animals() const { return engine.FindAll<AnimalController>(); }
    // The damage is far above an animal's health, so one hit kills. The death is booked within the
    // call: tests read the ledger straight afterwards without running a frame.
    void Kill(AnimalController* animal) {
        HitData hit;
        hit.Damage = 100000;
        animal->Hit(hit);
    }
    // Counts living animals in the scene itself, independently of the spawner's AliveCount. The
    // health check matters because a killed animal can still be found as an object.
    int Count(int id) const {
        int n = 0;
        for (AnimalController* a : Animals()) n += a->ID().ID == id && a->GetNormalizedHealth() > 0;
        return n;
    }
};

TEST_F(SpawnFixture, AFreshSceneGetsEveryRulesCountUnderItsParentWithTheRulesId) {
    Rule("Wolves", 7, 3, 1);
    Start();
    ASSERT_EQ(Animals().size(), 3u);
    for (AnimalController* a : Animals()) {
        EXPECT_EQ(a->ID().ID, 7);
        EXPECT_EQ(a->GetTransform().Parent()->GetGameObject().Name(), "Animals");
    }
    EXPECT_EQ(spawner->AliveCount(rules[0]->ID), 3);
}

// The wolf dies at hour 0 and is due at 11. At hour 10 the rule has 2 alive and 1 dead, which
// already makes its 3, so the skip adds nobody. At hour 30 the death is due, but it takes the skip
// event to act on it.
TEST_F(SpawnFixture, TheDeadComeBackOnlyAtTheFirstSkipPastTheirHour) {
    AI::SpawnRule& rule = Rule("Wolves", 1, 3, 11);
    Start();
    Kill(Animals().front());
    EXPECT_EQ(rule.GetDeadAmount(), 1);
    EXPECT_EQ(spawner->AliveCount(rule.ID), 2);
    AtHour(10);
    TimeSystem::OnFinishSkipping.Raise();
    EXPECT_EQ(Count(1), 2); // not due yet: the dead still count against the population
    AtHour(30);
    engine.RunFrames(1, 0.02f);
    EXPECT_EQ(Count(1), 2); // due, but nothing is made in normal play
    TimeSystem::OnFinishSkipping.Raise();
    EXPECT_EQ(Count(1), 3);
    EXPECT_EQ(rule.GetDeadAmount(), 0);
}

// Rule order matters here: Wolves comes first with 2 alive against a lowered count of 1, and the
// pass ends there, so Deer gets nothing although it wants 1. The counts are changed after Start to
// show that each pass reads them afresh.
TEST_F(SpawnFixture, AnOverFullRuleStopsThePassBeforeTheRulesAfterIt) {
    AI::SpawnRule& wolves = Rule("Wolves", 1, 2, 1);
    Rule("Deer", 2, 0, 1);
    Start();
    LogCapture log;
    wolves.initialCount = 1;
    rules[1]->initialCount = 1;
    TimeSystem::OnFinishSkipping.Raise();
    EXPECT_TRUE(log.Contains("Can't respawn Wolves. There are 2 alive objects and 0 dead objects on Spawn Test", LogLevel::Warning));
    EXPECT_EQ(Count(2), 0);
    EXPECT_EQ(Count(1), 2); // nobody is removed
}

TEST_F(SpawnFixture, ALoadedSaveBringsBackOnlyTheDeathsItHeld) {
    AI::SpawnRule& rule = Rule("Wolves", 1, 2, 5);
    Start();
    Kill(Animals()[0]);
    rule.Save();
    // No frame has run since the first kill, so that animal is still in the list and index 1 is
    // the second one.
    Kill(Animals()[1]);
    rule.Load(); // as the scene's save is restored
    EXPECT_EQ(rule.GetDeadAmount(), 1);
}

struct RouteFixture : ::testing::Test {
    Engine engine;
    RouteID* group = nullptr;
    RouteAssigner* assigner = nullptr;
    std::vector<AI::Route*> routes;

    RouteFixture() {
        engine.NewEmptyScene("Route Test");
        auto asset = std::make_unique<RouteID>();
        asset->SetName("Forest");
        group = static_cast<RouteID*>(&engine.GetContent().AddAsset(std::move(asset)));
    }
    // Routes of the given way-point counts; route r's points stand at x = r.
    void MakeRoutes(const std::vector<int>& points) {
        // Children and names are filled in the same order, so index r means the same route in the
        // scene, in the assigner's collection and in `routes`.
        Json children = Json::array(), names = Json::array();
        for (size_t r = 0; r < points.size(); ++r) {
            Json way = Json::array();
            for (int i = 0; i < points[r]; ++i) way.push_back({{"name", "P" + std::to_string(i)}, {"position", {r, 0, i}}});
            const std::string name = "Route " + std::to_string(r);
            children.push_back({{"name", name}, {"components", Json::array({{{"type", "Route"}}})}, {"children", way}});
            names.push_back(name);
        }
        Json fields = {{"_routeCollection", Json::array({{{"ID", "Forest"}, {"Routes", names}}})}};
        Json j = {{"name", "Routes"}, {"children", children}, {"components", Json::array({{{"type", "RouteAssigner"}, {"fields", fields}}})}};
        GameObject* root = engine.InstantiateJson(j, "test");
        assigner = root->GetComponent<RouteAssigner>();
        for (Transform* child : root->GetTransform().Children()) routes.push_back(child->GetGameObject().GetComponent<AI::Route>());
        assigner->Init();
    }
    AIRouteController* Animal() { return engine.CreateObject("Animal")->AddComponent<AIRouteController>(); }
    // An empty list means every route may be given. Otherwise the numbers are positions among the
    // current candidates, not fixed route indices.
    AI::RouteAssignSettings Settings(bool occupied, std::vector<int> available = {}) {
        AI::RouteAssignSettings s;
        s.RouteID = group;
        s.CanAssignOccupiedRoute = occupied;
        // Read before the next line moves the list away.
        s.EveryRouteIsAvailable = available.empty();
        s.AvailableRoutes = std::move(available);
        return s;
    }
};

// With route 0 empty the candidates are routes 1, 2 and 3, so number 0 is route 1. Once that is
// taken they are 2 and 3, and number 0 is route 2. The animal is also placed on the route's first
// way point, at x = 2.
TEST_F(RouteFixture, AllowedNumbersCountAmongTheFreeNonEmptyRoutes) {
    MakeRoutes({0, 2, 2, 2});
    AIRouteController* first = Animal();
    assigner->AssignRoute(first, Settings(false, {0}));
    EXPECT_EQ(first->GetRoute(), routes[1]); // the empty route is no candidate
    AIRouteController* second = Animal();
    assigner->AssignRoute(second, Settings(false, {0}));
    EXPECT_EQ(second->GetRoute(), routes[2]); // number 0 now names the next free one
    EXPECT_EQ(second->GetCurrentPosition(), Vector3(2, 0, 0));
}

TEST_F(RouteFixture, LivingAnimalsNeverShareARouteAndADeathFreesIt) {
    MakeRoutes({1, 1, 1});
    std::set<AI::Route*> taken;
    for (int i = 0; i < 3; ++i) {
        AIRouteController* a = Animal();
        assigner->AssignRoute(a, Settings(false));
        taken.insert(a->GetRoute());
    }
    EXPECT_EQ(taken.size(), 3u);
    LogCapture log;
    AIRouteController* late = Animal();
    assigner->AssignRoute(late, Settings(false));
    EXPECT_EQ(late->GetRoute(), nullptr);
    EXPECT_EQ(late->GetCurrentPosition(), Vector3(0)); // stays where it was made
    EXPECT_TRUE(log.Contains("no free route", LogLevel::Warning));
    // From here the assigner hears OnClearRoute. The raise below stands in for a death, and as
    // route 1 is then the only free one, the next pick is certain.
    assigner->SetEvents();
    AIMovementController::OnClearRoute.Raise(routes[1]);
    assigner->AssignRoute(late, Settings(false));
    EXPECT_EQ(late->GetRoute(), routes[1]);
    AIRouteController* sharer = Animal();
    assigner->AssignRoute(sharer, Settings(true, {2}));
    EXPECT_EQ(sharer->GetRoute(), routes[2]); // allowed to share: every route is a candidate
    // The event is static, so the assigner has to let go before the fixture's engine destroys it.
    assigner->ClearEvents();
}

} // namespace
} // namespace fp::test
