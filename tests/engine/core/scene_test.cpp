/*
 * Checks how scene files, templates and live objects become new objects, when a requested scene
 * takes over, and how queries walk the result. The tests load through the engine or SceneManager,
 * or pass inline JSON to InstantiateJson, and then read component fields, journal entries and
 * captured log lines. Faulty input is expected to leave defaults and a log line behind instead of
 * stopping the load.
 */
#include "engine/core/TestTypes.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace fp;
using namespace fp::test;

TEST(SceneLoad, FieldsOfEveryKindAndReferencesResolve) {
    EngineFixture f;
    LogCapture log;
    ASSERT_TRUE(f.engine.LoadSceneNow("Basic"));
    // A clean load logs no warnings, which covers any field or reference not checked below. The
    // first captured line is printed on failure, with a guard for an empty list.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << (log.Lines().empty() ? "" : log.Lines()[0].second);
    Probe* p = GameObject::Find("Systems")->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->_flag);
    EXPECT_EQ(p->_count, 7);
    EXPECT_FLOAT_EQ(p->_speed, 2.5f);
    EXPECT_EQ(p->_label, "sys");
    EXPECT_EQ(p->_mood, Mood::Panic);
    EXPECT_EQ(p->_offset, Vector3(1, 2, 3));
    EXPECT_NEAR(p->_tint.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(p->_falloff.Evaluate(0.5f), 0.5f);
    ASSERT_NE(p->_item, nullptr);
    EXPECT_EQ(p->_item->Name(), "Stick");
    ASSERT_NE(p->_item->_upgrade, nullptr);
    EXPECT_EQ(p->_item->_upgrade->Name(), "Log");
    EXPECT_EQ(p->_target.Get(), GameObject::Find("World/Tree"));
    EXPECT_EQ(p->_buddy.Get(), GameObject::Find("World/Tree")->GetComponent<Probe>());
    ASSERT_EQ(p->_loot.size(), 1u);
    EXPECT_EQ(p->_loot[0].item, "Berries");
    EXPECT_EQ(p->_loot[0].count, 4);
    EXPECT_EQ(p->_numbers, (std::vector<int>{1, 2, 3}));

    // Template instance: template fields, scene overrides and template-relative references.
    GameObject* box = GameObject::Find("World/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Layer(), 8);
    Probe* bp = box->GetComponent<Probe>();
    EXPECT_EQ(bp->_label, "crate");
    EXPECT_EQ(bp->_count, 9);
    EXPECT_EQ(bp->_target.Get(), GameObject::Find("World/Box/Lid"));
    // Fields that the scene overrides must land on the template's own Probe and not add a second
    // one.
    EXPECT_EQ(box->GetComponents<Probe>().size(), 1u);

    // Inactive objects are loaded but not woken.
    GameObject* hidden = GameObject::Find("World/Hidden", true);
    // The second argument makes Find include inactive objects; without it the same path gives
    // null.
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(GameObject::Find("World/Hidden"), nullptr);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Hidden.Awake"), 0);
}

TEST(SceneLoad, BrokenFilesWarnAndUseDefaults) {
    EngineFixture f;
    {
        LogCapture log;
        // The file exists but cannot be parsed, so the load still counts as done and the scene
        // becomes active under its own name. A scene that does not exist is refused instead, as a
        // later test shows.
        EXPECT_TRUE(f.engine.LoadSceneNow("Broken")); // not JSON: an empty scene
        EXPECT_TRUE(log.Contains("scenes/Broken.json:", LogLevel::Error));
        EXPECT_TRUE(f.engine.ActiveScene()->RootObjects().empty());
        EXPECT_EQ(f.engine.ActiveScene()->Name(), "Broken");
    }
    // Every entry is wrong in its own way: a string for a number, an unknown field, an item and an
    // object path that do not exist, an unknown enum value and an unknown component type. The
    // Probe must still be created.
    const Json bad = Json::parse(R"({"name": "A", "components": [
        {"type": "Probe", "fields": {"_count": "many", "_nope": 1, "_item": "Nothing", "_target": "No/Such", "_mood": "Sleepy"}},
        {"type": "NoSuchComponent"}]})");
    LogCapture log;
    GameObject* a = f.engine.InstantiateJson(bad, "inline.json");
    Probe* p = a->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->_count, 3);
    EXPECT_EQ(p->_item, nullptr);
    EXPECT_FALSE(p->_target);
    EXPECT_EQ(p->_mood, Mood::Calm);
    // Each mistake needs its own warning, recognised by the field or by the value it names, so
    // reporting only the first would fail.
    for (const char* key : {"_count", "_nope", "Nothing", "No/Such", "_mood", "NoSuchComponent"})
        EXPECT_TRUE(log.Contains(key, LogLevel::Warning)) << key;
    EXPECT_TRUE(log.Contains("inline.json", LogLevel::Warning));
}

// A layer the object cannot be on keeps the default rather than wrapping into a real one.
TEST(SceneLoad, LayersOutsideZeroToThirtyOneKeepTheDefault) {
    EngineFixture f;
    struct Case {
        const char* layer;
        int expected;
        bool warned;
    };
    // 2.0 is accepted because its value is whole. 4294967297 is 2^32 + 1 and would become layer 1
    // if it were cut to 32 bits; 18446744073709551615 is the largest unsigned 64-bit value and
    // would turn into -1 when read as signed.
    const Case cases[] = {{"31", 31, false},         {"2.0", 2, false}, {"4294967297", 0, true}, {"-1", 0, true},
                          {"18446744073709551615", 0, true}, {"32", 0, true},   {"1.5", 0, true},        {"\"3\"", 0, true}};
    for (const Case& c : cases) {
        LogCapture log;
        // The layer text is pasted in unquoted, so the parser sees each number in the form
        // written; only the last case brings its own quotes and arrives as a string.
        GameObject* g = f.engine.InstantiateJson(Json::parse(std::string(R"({"name": "L", "layer": )") + c.layer + "}"), "layer.json");
        SCOPED_TRACE(c.layer);
        EXPECT_EQ(g->Layer(), c.expected);
        EXPECT_EQ(log.Contains("layer", LogLevel::Warning), c.warned);
    }
}

// Objects share one copy of a tag, so changing one object's tag must leave the others' alone.
TEST(SceneLoad, TagsComeFromTheFileAndStayPerObject) {
    EngineFixture f;
    LogCapture log;
    GameObject* a = f.engine.InstantiateJson(Json::parse(R"({"name": "A", "tag": "Player"})"), "tag.json");
    GameObject* b = f.engine.InstantiateJson(Json::parse(R"({"name": "B", "tag": "Player"})"), "tag.json");
    GameObject* plain = f.engine.InstantiateJson(Json::parse(R"({"name": "C"})"), "tag.json");
    GameObject* wrong = f.engine.InstantiateJson(Json::parse(R"({"name": "D", "tag": 5})"), "tag.json");
    EXPECT_TRUE(a->CompareTag("Player"));
    EXPECT_EQ(plain->Tag(), "Untagged");
    EXPECT_EQ(wrong->Tag(), "Untagged");
    EXPECT_TRUE(log.Contains("tag", LogLevel::Warning));

    // Builds a temporary string that is gone after this statement, so the check below also shows
    // that the object does not depend on the caller's text.
    a->SetTag(std::string("Ene") + "my");
    EXPECT_EQ(a->Tag(), "Enemy");
    EXPECT_EQ(b->Tag(), "Player");
    EXPECT_FALSE(a->CompareTag("Player"));
}

TEST(SceneLoad, LoadSceneReplacesAtFrameEndAndPersistentRootSurvives) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.LoadSceneNow("Basic"));
    GameObject* systems = GameObject::Find("Systems");
    DontDestroyOnLoad(systems);
    SceneManager::LoadScene("Other");
    // The request is only noted here; the old scene stays active until the frame ends.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Basic");
    f.Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Other");
    EXPECT_NE(GameObject::Find("Systems"), nullptr);
    EXPECT_EQ(GameObject::Find("World"), nullptr);
    // The replaced scene's objects are destroyed properly, with OnDestroy called, and not merely
    // dropped.
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Tree.OnDestroy"), Journal().end());

    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    f.Frames(1);
    // The missing scene is reported and the current one kept, so a mistyped name does not leave
    // the game without a scene.
    EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Error));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Other");
}

TEST(SceneLoad, OfPlainLoadsAskedInOneFrameOnlyTheLastIsBuilt) {
    EngineFixture f;
    ASSERT_TRUE(f.engine.LoadSceneNow("Basic"));
    SceneManager::LoadScene("Other");
    SceneManager::LoadScene("RenderState");
    f.Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "RenderState");
    // Further frames show that the earlier request was discarded and does not take over late.
    f.Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "RenderState");
}

TEST(SceneLoad, AsyncLoadHoldsAtNinetyPercentUntilReleased) {
    EngineFixture f;
    auto op = SceneManager::LoadSceneAsync("Basic");
    ASSERT_NE(op, nullptr);
    op->SetAllowSceneActivation(false);
    // However many frames pass, a held load stops at 0.9 and is not done. After the release a
    // single frame completes it and makes the scene active.
    f.Frames(5);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    op->SetAllowSceneActivation(true);
    f.Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Basic");
    // An unknown scene gives no operation at all, so callers have to check for null before using
    // the result.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
}

TEST(Instantiate, TemplatesAndClonesWakeBeforeReturning) {
    EngineFixture f;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* crate = f.engine.Instantiate("Crate", &parent->GetTransform(), {3, 0, 0}, math::Euler({0, 90, 0}));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Name(), "Crate");
    EXPECT_EQ(crate->GetTransform().Position(), Vector3(3, 0, 0));
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Crate.Awake"), Journal().end());

    // Changed after creation, so a copy showing 42 must come from the live object and not from the
    // template.
    crate->GetComponent<Probe>()->_count = 42;
    GameObject* copy = f.engine.Instantiate(*crate);
    Probe* cp = copy->GetComponent<Probe>();
    EXPECT_EQ(cp->_count, 42);
    // References inside the copied tree point into the copy.
    EXPECT_EQ(cp->_target.Get(), copy->GetTransform().Find("Lid") ? &copy->GetTransform().Find("Lid")->GetGameObject() : nullptr);
    // Together with the check above, this rules out a copy that still points at the original's
    // Lid.
    EXPECT_NE(cp->_target.Get(), crate->GetComponent<Probe>()->_target.Get());

    LogCapture log;
    EXPECT_EQ(f.engine.Instantiate("NoSuchTemplate"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchTemplate", LogLevel::Error));
}

TEST(Queries, InterfacesInHierarchyOrderActiveOnlyUnlessAsked) {
    // Not a Component itself, so the queries have to find it through the components that also
    // derive from it.
    struct IThing {
        virtual ~IThing() = default;
    };
    struct Thing : Component, IThing {};
    EngineFixture f;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* a1 = GameObject::Create("A1", &a->GetTransform());
    auto* tb = b->AddComponent<Thing>();
    auto* ta1 = a1->AddComponent<Thing>();
    auto* ta = a->AddComponent<Thing>();
    DontDestroyOnLoad(b);
    // The components were added in the order tb, ta1, ta, so the result follows the hierarchy and
    // not creation: A, then its child, then B, which was made persistent.
    EXPECT_EQ(f.engine.FindAll<IThing>(), (std::vector<IThing*>{ta, ta1, tb}));
    a1->SetActive(false);
    ta->SetEnabled(false);
    // ta drops out because it is disabled and ta1 because its object is inactive; passing true
    // brings both back.
    EXPECT_EQ(f.engine.FindAll<IThing>(), (std::vector<IThing*>{tb}));
    EXPECT_EQ(f.engine.FindAll<IThing>(true).size(), 3u);
    EXPECT_EQ(a->GetComponentInChildren<Thing>(true), ta);
    // The search upwards begins at the object itself, and it finds components on an inactive
    // object and disabled ones without being asked to.
    EXPECT_EQ(a1->GetComponentInParent<Thing>(), ta1);
    EXPECT_EQ(a->GetComponentInParent<Thing>(), ta);
}
