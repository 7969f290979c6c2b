// Scene-wide look-ups by the type registry give what the engine's casting look-ups give: the
// same components in the same order, for registered types, a class that declares no type of its
// own, and an interface, over inactive objects, disabled components and the persistent root.
#include "engine/core/ComponentMatch.h"
#include "engine/core/TestTypes.h"

#include <gtest/gtest.h>

using namespace fp;
using namespace fp::test;

namespace {

struct IWarm {
    virtual ~IWarm() = default;
};

class Stove : public Component, public IWarm {
    FP_TYPE(Stove, Component)
};

class Lantern final : public Stove {
    FP_TYPE(Lantern, Stove)
};

// Shares Stove's registry entry, but a look-up for an Ember must not find plain stoves.
class Ember : public Stove {};

class Rock : public Component {
    FP_TYPE(Rock, Component)
};

TEST(ComponentMatch, SceneLookUpsFindWhatTheCastingOnesFind) {
    EngineFixture f;
    Engine& engine = f.engine;
    GameObject* camp = engine.CreateObject("Camp");
    camp->AddComponent<Rock>();
    Stove* lit = camp->AddComponent<Stove>();
    GameObject* shed = engine.CreateObject("Shed", &camp->GetTransform());
    shed->AddComponent<Lantern>();
    engine.CreateObject("Box", &shed->GetTransform())->AddComponent<Ember>();
    shed->SetActive(false);
    GameObject* yard = engine.CreateObject("Yard", &camp->GetTransform());
    yard->AddComponent<Stove>()->SetEnabled(false);
    Ember* glowing = yard->AddComponent<Ember>();
    GameObject* kept = engine.CreateObject("Kept");
    Lantern* carried = kept->AddComponent<Lantern>();
    engine.MoveToPersistent(*kept);

    // Twice each: the second time an interface's answer comes from what the first one learnt.
    for (int round = 0; round < 2; ++round) {
        for (const bool inactive : {false, true}) {
            auto same = [&]<class T>(T*) {
                EXPECT_EQ(match::FindAll<T>(inactive), engine.FindAll<T>(inactive)) << T::TypeName << " inactive " << inactive;
                EXPECT_EQ(match::FindFirst<T>(inactive), engine.FindFirst<T>(inactive)) << T::TypeName << " inactive " << inactive;
            };
            same(static_cast<Stove*>(nullptr));
            same(static_cast<Lantern*>(nullptr));
            same(static_cast<Ember*>(nullptr));
            same(static_cast<Rock*>(nullptr));
            EXPECT_EQ(match::FindAll<IWarm>(inactive), engine.FindAll<IWarm>(inactive)) << "inactive " << inactive;
            std::vector<IWarm*> visited;
            match::ForEach<IWarm>([&](IWarm& w) { visited.push_back(&w); }, inactive);
            EXPECT_EQ(visited, engine.FindAll<IWarm>(inactive)) << "inactive " << inactive;
            EXPECT_EQ(match::FindFirst<IWarm>(inactive), engine.FindFirst<IWarm>(inactive)) << "inactive " << inactive;
        }
    }
    EXPECT_EQ(match::FindAll<IWarm>(), (std::vector<IWarm*>{lit, glowing, carried}));
    EXPECT_EQ(match::FindAll<IWarm>(true).size(), 6u);
    EXPECT_EQ(match::FindAll<Ember>(), std::vector<Ember*>{glowing});
}

} // namespace
