// Small component and asset types for the engine tests.
#pragma once

#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace fp::test {

// Panic is 5 and not 2, so a value mistaken for a position in the list shows up.
enum class Mood { Calm = 0, Alert = 1, Panic = 5 };

// Every life-cycle call is appended to Journal() as "<name>.<Call>".
std::vector<std::string>& Journal();

struct Loot {
    FP_RECORD(Loot)
    std::string item = "Stick";
    int count = 1;
    static void Describe(TypeBuilder<Loot>& t) { t.Field("item", &Loot::item).Field("count", &Loot::count); }
};

class TestItem : public Asset {
    FP_TYPE(TestItem, Asset)
public:
    float _weight = 1.0f;
    // Points to its own type, so one asset can refer to another.
    TestItem* _upgrade = nullptr;
    static void Describe(TypeBuilder<TestItem>& t) { t.Field("_weight", &TestItem::_weight).Field("_upgrade", &TestItem::_upgrade); }
};

class Probe : public Component {
    FP_TYPE(Probe, Component)
public:
    bool _flag = false;
    // Not zero, like _speed below, so a test can tell a kept default from a value read as zero.
    int _count = 3;
    float _speed = 1.5f;
    std::string _label = "probe";
    Mood _mood = Mood::Calm;
    Vector3 _offset{0, 1, 0};
    Color _tint{1, 0, 0, 1};
    Curve _falloff;
    TestItem* _item = nullptr;
    Handle<GameObject> _target;
    Handle<Probe> _buddy;
    std::vector<Loot> _loot;
    std::vector<int> _numbers;

    int ticks = 0;
    void Tick() { ++ticks; }

    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("_flag", &Probe::_flag).Field("_count", &Probe::_count).Field("_speed", &Probe::_speed)
            .Field("_label", &Probe::_label).Field("_mood", &Probe::_mood).Field("_offset", &Probe::_offset)
            .Field("_tint", &Probe::_tint).Field("_falloff", &Probe::_falloff).Field("_item", &Probe::_item)
            .Field("_target", &Probe::_target).Field("_buddy", &Probe::_buddy).Field("_loot", &Probe::_loot)
            .Field("_numbers", &Probe::_numbers);
        t.Method("Tick", &Probe::Tick);
    }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Counted, not journaled, so running many frames does not bury the one-off calls.
    void Update() override { ++updates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    int updates = 0;

private:
    // Uses the object's name, so two probes on one object cannot be told apart in the journal.
    void Note(const char* what) { Journal().push_back(GetGameObject().Name() + "." + what); }
};

} // namespace fp::test

FP_ENUM_NAMES(fp::test::Mood, Calm, Alert, Panic)

namespace fp::test {
// A fresh engine on the test content folder, stepping at 60 frames a second.
struct EngineFixture {
    // Empties the shared journal once the engine is built, so a test sees only entries made after
    // that; a second fixture in the same test would wipe them.
    EngineFixture();
    Engine engine;
    // Fixed steps keep tests repeatable: 15 frames are a quarter of a second whatever the
    // machine's speed.
    void Frames(int n) { engine.RunFrames(n, 1.0f / 60.0f); }
};
} // namespace fp::test
