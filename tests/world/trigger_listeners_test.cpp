// Trigger messages reach the components of the collider's own object and of its body's object,
// nobody else. A listener placed anywhere else waits for touches it never hears (the bridge's
// panel once never showed: its zone sat on a child without a body), and a marker the other side
// looks for on the touching collider's object is never found unless a collider sits beside it.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runner/Services.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fp {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = FROSTPATH_SOURCE_CONTENT;

// Every component type that overrides a trigger callback, read from the game's sources, so a new
// listener is checked without anyone having to remember this test.
std::vector<const TypeInfo*> TriggerListenerTypes() {
    const std::regex declaration(R"(FP_TYPE\((\w+)|void\s+OnTrigger(?:Enter|Stay|Exit)\s*\(\s*Collider\s*&[^)]*\)\s*override)");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kContent.parent_path() / "src")) {
        if (entry.path().extension() != ".h" && entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        std::string current;
        for (std::sregex_iterator m(source.begin(), source.end(), declaration), end; m != end; ++m) {
            if ((*m)[1].matched) current = (*m)[1].str();
            else if (!current.empty()) names.insert(current);
        }
    }
    std::vector<const TypeInfo*> types;
    for (const std::string& name : names)
        if (const TypeInfo* type = TypeRegistry::Find(name)) types.push_back(type);
        else ADD_FAILURE() << name << " listens for trigger touches but is not a registered type";
    return types;
}

// What a touch's other side is asked for on the touching collider's own object.
constexpr const char* kTouchMarkers[] = {"BonfireWarmZone", "TemperatureZone", "TutorialTrigger", "Workbench", "OutOfLevelDefender",
                                         "BuildingBlockerZone", "TriggerGoalSetter", "FTUELocationChunk", "Surface"};

bool IsA(const Component& c, const std::vector<const TypeInfo*>& types) {
    return std::any_of(types.begin(), types.end(), [&](const TypeInfo* t) { return c.Type().IsA(*t); });
}

// A collider speaks to the listener when it sits on the listener's object or belongs to its
// body. A lone static solid collider meets only bodies' triggers (an arrow in flight), so a
// listener waiting for the player or a zone needs a trigger there, or a body of its own.
bool Hears(const GameObject& listener, const std::vector<Collider*>& colliders) {
    return std::any_of(colliders.begin(), colliders.end(), [&](const Collider* c) {
        const bool reaches = &c->GetGameObject() == &listener || &c->Owner() == &listener;
        return reaches && (c->IsTrigger() || c->AttachedRigidbody());
    });
}

struct Walk {
    std::vector<const TypeInfo*> listeners;
    std::vector<const TypeInfo*> markers;
    std::vector<std::string> unheard;  // listeners no trigger message can reach
    std::vector<std::string> unmet;    // markers with no collider beside them
    int listenersSeen = 0;

    void Root(const std::string& file, GameObject& root) {
        const std::vector<Collider*> colliders = root.GetComponentsInChildren<Collider>(true);
        Object(file, root, colliders);
    }

    void Object(const std::string& file, GameObject& g, const std::vector<Collider*>& colliders) {
        for (const auto& c : g.Components()) {
            if (IsA(*c, listeners)) {
                ++listenersSeen;
                if (!Hears(g, colliders)) unheard.push_back(file + ": " + g.Path() + " (" + c->Type().name + ")");
            }
            if (IsA(*c, markers) && !g.GetComponent<Collider>()) unmet.push_back(file + ": " + g.Path() + " (" + c->Type().name + ")");
        }
        for (Transform* child : g.GetTransform().Children()) Object(file, child->GetGameObject(), colliders);
    }
};

std::vector<std::string> Stems(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TriggerListeners, EveryPlacedListenerHearsATriggerAndEveryZoneMarkerSitsOnACollider) {
    Walk walk;
    walk.listeners = TriggerListenerTypes();
    ASSERT_TRUE(std::any_of(walk.listeners.begin(), walk.listeners.end(), [](const TypeInfo* t) { return t->name == "BuildableObject"; }))
        << "the game's sources were not found next to its content";
    for (const char* name : kTouchMarkers) {
        const TypeInfo* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        walk.markers.push_back(type);
    }

    for (const std::string& scene : Stems(kContent / "scenes")) {
        test::TempFolder folder{"fp-trigger-listeners"};
        ScopedServices services{folder};
        Engine engine;
        ASSERT_TRUE(engine.LoadSceneNow(scene)) << scene;
        for (GameObject* root : engine.ActiveScene()->RootObjects()) walk.Root("scenes/" + scene, *root);
    }
    for (const std::string& name : Stems(kContent / "templates")) {
        test::TempFolder folder{"fp-trigger-listeners"};
        ScopedServices services{folder};
        Engine engine;
        GameObject* root = engine.Instantiate(name);
        ASSERT_NE(root, nullptr) << name;
        walk.Root("templates/" + name, *root);
    }

    EXPECT_GT(walk.listenersSeen, 0);
    EXPECT_EQ(walk.unheard, std::vector<std::string>{});
    EXPECT_EQ(walk.unmet, std::vector<std::string>{});
}

} // namespace
} // namespace fp
