/*
 * Checks when component callbacks, delayed calls, routines and fixed steps run, and how
 * destruction unfolds within a frame. Each test builds an EngineFixture first, creates objects
 * under it, advances frames, then compares counters, handles or journal lines with exact values.
 * Callback order is read through Calls, which picks one object's entries out of the shared
 * Journal, so a name passed to it must belong to one object in that test. Frame counts assume the
 * fixture steps 1/60 s, so 60 frames make one second. The last test replaces fixed expectations
 * with a plain model that it compares with the engine after every frame.
 */
#include "engine/core/TestTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace fp;
using namespace fp::test;

namespace {
// Journal lines have the form object, dot, callback. The dot is part of the prefix that is
// matched, so asking for "A" does not pick up "A1.Awake"; the result keeps journal order and holds
// just the part after the dot.
std::vector<std::string> Calls(std::string_view object) {
    std::vector<std::string> out;
    for (auto& line : Journal())
        if (line.rfind(std::string(object) + ".", 0) == 0) out.push_back(line.substr(object.size() + 1));
    return out;
}
using Strings = std::vector<std::string>;
} // namespace

TEST(Lifecycle, AwakeAndOnEnableRunInsideAddComponentStartBeforeFirstUpdate) {
    EngineFixture f;
    GameObject* g = GameObject::Create("A");
    Probe* p = g->AddComponent<Probe>();
    EXPECT_EQ(Calls("A"), (Strings{"Awake", "OnEnable"}));
    EXPECT_EQ(p->updates, 0);
    // Start and the first Update fall in the same frame, so one frame is enough to take updates
    // from 0 to 1.
    f.Frames(1);
    EXPECT_EQ(Calls("A"), (Strings{"Awake", "OnEnable", "Start"}));
    EXPECT_EQ(p->updates, 1);
}

TEST(Lifecycle, AwakeWaitsForTheObjectToBecomeActive) {
    EngineFixture f;
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    Probe* p = child->AddComponent<Probe>();
    f.Frames(2);
    EXPECT_TRUE(Calls("C").empty());
    EXPECT_FALSE(p->IsActiveAndEnabled());
    // Activating the parent delivers the held-back Awake inside this call, with no frame in
    // between. The second activation below adds only OnDisable and OnEnable, because Awake runs
    // once in a component's life.
    parent->SetActive(true);
    EXPECT_EQ(Calls("C"), (Strings{"Awake", "OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Calls("C"), (Strings{"Awake", "OnEnable", "OnDisable", "OnEnable"}));
}

TEST(Lifecycle, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    EngineFixture f;
    GameObject* g = GameObject::Create("A");
    Probe* p = g->AddComponent<Probe>();
    // Disabled before any frame has run, so Start is still owed. It comes in the first frame after
    // enabling, once, and the second OnEnable precedes it.
    p->SetEnabled(false);
    f.Frames(2);
    EXPECT_EQ(p->updates, 0);
    EXPECT_EQ(Calls("A"), (Strings{"Awake", "OnEnable", "OnDisable"}));
    p->SetEnabled(true);
    f.Frames(1);
    EXPECT_EQ(Calls("A"), (Strings{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start"}));
    EXPECT_EQ(p->updates, 1);
}

TEST(Lifecycle, DestroyEmptiesHandlesAtOnceAndRemovesAtFrameEnd) {
    EngineFixture f;
    GameObject* g = GameObject::Create("A");
    GameObject* child = GameObject::Create("B", &g->GetTransform());
    Probe* p = child->AddComponent<Probe>();
    Handle<GameObject> hg(g);
    Handle<Probe> hp(p);
    f.Frames(1);
    // Destroying the root also empties handles to everything below it: hp refers to a component on
    // the child, which was never passed to Destroy itself.
    Object::Destroy(g);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hp);
    // Handles first made after the destroy, to objects nothing held before, read as empty too.
    EXPECT_FALSE(Handle<GameObject>(child));
    EXPECT_FALSE(Handle<Transform>(&child->GetTransform()));
    EXPECT_EQ(hp.Get(), nullptr);
    // Get gives null for an empty handle, while reaching through the arrow throws. The cast to
    // void only discards the value that would have been read.
    EXPECT_THROW((void)hp->_count, MissingReferenceError);
    // The callbacks lag behind the handles: nothing new is journalled until the next frame ends,
    // when OnDisable precedes OnDestroy.
    EXPECT_EQ(Calls("B"), (Strings{"Awake", "OnEnable", "Start"}));
    f.Frames(1);
    EXPECT_EQ(Calls("B"), (Strings{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

// A scene unload's worth of destruction in one frame: the survivors keep their order, their
// children and their delayed calls; the destroyed ones' calls never run.
TEST(Lifecycle, ManyObjectsDestroyedInOneFrameLeaveTheRestInOrder) {
    EngineFixture f;
    std::vector<GameObject*> roots;
    int fired = 0;
    for (int i = 0; i < 40; ++i) {
        GameObject* root = GameObject::Create("R" + std::to_string(i));
        GameObject::Create("first", &root->GetTransform());
        GameObject::Create("second", &root->GetTransform())->AddComponent<Probe>();
        // The call belongs to the root's transform, so it is dropped with the root. Only the 20
        // even roots live to the 0.5 s mark, hence fired ends at 20.
        root->GetTransform().Invoke("Later", 0.5f, [&fired] { ++fired; });
        roots.push_back(root);
    }
    f.Frames(1);
    for (int i = 0; i < 40; ++i) {
        // Odd roots go whole, even roots lose only "first". Removal waits for the frame's end, so
        // indexes stay valid throughout this loop. Each survivor is then left with "second" as its
        // only child, moved up to index 0.
        if (i % 2) Object::Destroy(roots[i]);
        else Object::Destroy(roots[i]->GetTransform().GetChild(0)->GetGameObject());
    }
    f.Frames(60);
    std::vector<std::string> names;
    for (GameObject* root : f.engine.ActiveScene()->RootObjects()) {
        names.push_back(root->Name());
        ASSERT_EQ(root->GetTransform().ChildCount(), 1);
        EXPECT_EQ(root->GetTransform().GetChild(0)->GetGameObject().Name(), "second");
        // One frame ran before the destruction and 60 after it, so a survivor that missed or
        // repeated an update while the lists were being compacted would not show 61.
        EXPECT_EQ(root->GetTransform().GetChild(0)->GetGameObject().GetComponent<Probe>()->updates, 61);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 40; i += 2) expected.push_back("R" + std::to_string(i));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(fired, 20);
    EXPECT_EQ(f.engine.PendingInvokeCount(), 0);
}

TEST(Lifecycle, ExceptionInOneComponentIsLoggedAndOthersStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    EngineFixture f;
    LogCapture log;
    GameObject::Create("Bad")->AddComponent<Thrower>();
    Probe* p = GameObject::Create("Good")->AddComponent<Probe>();
    f.Frames(2);
    EXPECT_EQ(p->updates, 2);
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
}

TEST(Lifecycle, ReachingThroughAStaleHandleInUpdateDoesNotCrash) {
    struct Follower : Component {
        Handle<Transform> target;
        // Once the target is gone this arrow throws out of Update, and the engine is expected to
        // turn the exception into an error line, as it does for any other component exception.
        void Update() override { target->SetPosition({1, 2, 3}); }
    };
    EngineFixture f;
    LogCapture log;
    GameObject* t = GameObject::Create("Target");
    auto* follower = GameObject::Create("Follower")->AddComponent<Follower>();
    follower->target = &t->GetTransform();
    f.Frames(1);
    Object::Destroy(t);
    f.Frames(2);
    EXPECT_TRUE(log.Contains("destroyed", LogLevel::Error));
}

TEST(Invoke, NamedDelayedCallsOnScaledTime) {
    EngineFixture f;
    Probe* p = GameObject::Create("A")->AddComponent<Probe>();
    p->Invoke("Tick", 0.5f);
    p->Invoke("Tick", 0.5f); // two pending calls of one name are allowed
    EXPECT_TRUE(p->IsInvoking("Tick"));
    // 0.5 s is 30 frames. The test looks at frame 29, just before the due time, and at frame 31,
    // one past it, so that rounding in the summed frame times cannot decide the result.
    f.Frames(29);
    EXPECT_EQ(p->ticks, 0);
    f.Frames(2);
    EXPECT_EQ(p->ticks, 2);
    EXPECT_FALSE(p->IsInvoking("Tick"));

    // At scale 0 the 30 frames add no scaled time, so the 0.1 s wait does not advance. Back at
    // scale 1 it needs 6 frames, and the seventh leaves room for rounding.
    Time::SetTimeScale(0);
    p->Invoke("Tick", 0.1f);
    f.Frames(30);
    EXPECT_EQ(p->ticks, 2);
    Time::SetTimeScale(1);
    f.Frames(7);
    EXPECT_EQ(p->ticks, 3);
}

TEST(Invoke, RepeatingCancelAndDroppedOnDestroy) {
    EngineFixture f;
    Probe* p = GameObject::Create("A")->AddComponent<Probe>();
    int other = 0;
    p->InvokeRepeating("Tick", 0.0f, 0.25f);
    // A callable is passed along, so the name is just a label for the call and need not match a
    // method. Without one the name has to be known to the component, which the NoSuchMethod case
    // below shows.
    p->Invoke("Other", 1.0f, [&] { ++other; });
    f.Frames(60); // t = 1.0: fires at 0, .25, .5, .75, 1.0
    EXPECT_EQ(p->ticks, 5);
    EXPECT_EQ(other, 1);
    // Cancelling ends the repetition itself, not just the next call: the 30 frames that follow
    // would otherwise have brought calls at 1.25 and 1.5 s.
    p->CancelInvoke("Tick");
    f.Frames(30);
    EXPECT_EQ(p->ticks, 5);

    LogCapture log;
    p->Invoke("NoSuchMethod", 0);
    // The unknown name is reported by Invoke itself; no frame has to run first.
    EXPECT_TRUE(log.Contains("NoSuchMethod", LogLevel::Error));

    p->Invoke("Tick", 0.1f);
    Object::Destroy(&p->GetGameObject());
    f.Frames(30);
    // The count is read from the engine because p is gone by now. Zero shows that the pending
    // "Tick" went with its object instead of waiting for a due time.
    EXPECT_EQ(f.engine.PendingInvokeCount(), 0);
}

namespace {
// The increment stands before the wait, so the first one happens while the routine is being
// started. With frames = 3 the counter reads 1 at the start, 2 and 3 after the next two frames,
// and the third resume only ends the loop. The counter is held by pointer and has to outlive the
// routine.
Routine CountFrames(int* counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++*counter;
        co_await NextFrame{};
    }
}
// The handle is taken by value so that it lives in the coroutine's own frame during the wait. It
// is tested after the wait, since the target may be destroyed in the meantime; in that case flag
// keeps its old value. Otherwise flag receives the number of the frame in which the routine
// resumed.
Routine AfterSeconds(int* flag, float seconds, Handle<GameObject> target) {
    co_await WaitSeconds{seconds};
    if (!target) co_return;
    *flag = static_cast<int>(Time::frameCount());
}
} // namespace

TEST(Routines, FirstStepRunsAtOnceThenOnePerFrame) {
    EngineFixture f;
    Probe* p = GameObject::Create("A")->AddComponent<Probe>();
    int counter = 0;
    p->StartRoutine(CountFrames(&counter, 3));
    EXPECT_EQ(counter, 1);
    f.Frames(1);
    EXPECT_EQ(counter, 2);
    f.Frames(5);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(f.engine.RunningRoutineCount(), 0);
}

TEST(Routines, ZeroWaitEndsNextFrameAndWaitsUseScaledSeconds) {
    EngineFixture f;
    Probe* p = GameObject::Create("A")->AddComponent<Probe>();
    int at = -1;
    const int64_t start = Time::frameCount();
    p->StartRoutine(AfterSeconds(&at, 0.0f, &p->GetGameObject()));
    // A wait of zero seconds still suspends, so nothing is written during StartRoutine.
    EXPECT_EQ(at, -1);
    f.Frames(1);
    EXPECT_EQ(at, start + 1);

    at = -1;
    const int64_t s2 = Time::frameCount();
    p->StartRoutine(AfterSeconds(&at, 1.0f, &p->GetGameObject()));
    // One second is 60 frames: still waiting after 59, resumed on exactly the sixtieth.
    f.Frames(59);
    EXPECT_EQ(at, -1);
    f.Frames(1);
    EXPECT_EQ(at, s2 + 60);
}

TEST(Routines, StopByHandleDeactivationAndGoneTarget) {
    EngineFixture f;
    Probe* p = GameObject::Create("A")->AddComponent<Probe>();
    int a = 0, b = 0;
    RoutineHandle h = p->StartRoutine(CountFrames(&a, 100));
    p->StartRoutine(CountFrames(&b, 100));
    f.Frames(2);
    p->StopRoutine(h);
    f.Frames(2);
    // Both counters are at 1 from the start and at 3 after two frames. Stopping by handle freezes
    // a there, while b, started on the same component, goes on to 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    p->GetGameObject().SetActive(false);
    f.Frames(2);
    EXPECT_EQ(b, 5);
    p->GetGameObject().SetActive(true);
    f.Frames(2);
    EXPECT_EQ(b, 5); // routines do not come back

    GameObject* target = GameObject::Create("T");
    int flag = -1;
    p->StartRoutine(AfterSeconds(&flag, 0.1f, target));
    // The target dies while the routine, owned by another object, is still waiting. 20 frames are
    // about 0.33 s, well past the 0.1 s wait, so the routine does resume, finds the handle empty
    // and returns without writing.
    Object::Destroy(target);
    f.Frames(20);
    EXPECT_EQ(flag, -1);
}

TEST(TimeTest, ScaledUnscaledAndFixedSteps) {
    struct Fixed : Component {
        int steps = 0;
        float seen = 0;
        // Inside a fixed step deltaTime reads as the step length, 0.02, not the frame's scaled
        // time. The value is kept here because after RunFrames the test can only see the frame's
        // own 1/120.
        void FixedUpdate() override { ++steps; seen = Time::deltaTime(); }
    };
    EngineFixture f;
    auto* fixed = GameObject::Create("F")->AddComponent<Fixed>();
    f.Frames(1); // starts
    // Discards a fixed step that the starting frame may have taken, so that only the half-speed
    // frames are counted.
    fixed->steps = 0;
    Time::SetTimeScale(0.5f);
    f.engine.RunFrames(60, 1.0f / 60); // 0.5 s of scaled time = 25 fixed steps of 0.02
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 120, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60, 1e-6);
    // A tolerance of one step, because time left over from the starting frame and rounding can
    // move a step across the edge of the measured span.
    EXPECT_NEAR(fixed->steps, 25, 1);
    EXPECT_FLOAT_EQ(fixed->seen, 0.02f);
    EXPECT_EQ(Time::frameCount(), 61);
}

namespace {
// Destroys the object named by its target when it is destroyed itself, and leaves a marker object behind.
class Chain : public Component {
    FP_TYPE(Chain, Component)
public:
    // A handle, not a pointer: the target may already have been destroyed by other means when
    // OnDestroy runs, and then it reads as empty.
    Handle<GameObject> _next;
    static void Describe(TypeBuilder<Chain>&) {}
    void OnDestroy() override {
        // Runs while the engine is already working through the frame's destructions, so the engine
        // must accept additions to that work. An object that is already dying is skipped here,
        // because its handle is empty.
        if (_next) Object::Destroy(_next.Get());
        GameObject::Create("after " + GetGameObject().Name());
    }
};
FP_REGISTER(Chain);

std::vector<std::string> NamesOf(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (GameObject* g : objects) out.push_back(g->Name());
    return out;
}
std::vector<std::string> ChildNames(const GameObject& g) {
    std::vector<std::string> out;
    for (Transform* t : g.GetTransform().Children()) out.push_back(t->GetGameObject().Name());
    return out;
}
} // namespace

// An OnDestroy that destroys more (a root, a child of a survivor, a child of a dying object)
// takes them down in the same frame's end; what it creates stays.
TEST(Lifecycle, WhatOnDestroyDestroysGoesInTheSameFrame) {
    EngineFixture f;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* keep = GameObject::Create("Keep");
    GameObject* kid = GameObject::Create("Kid", &keep->GetTransform());
    GameObject::Create("Kid2", &keep->GetTransform());
    GameObject* c = GameObject::Create("C");
    GameObject* inner = GameObject::Create("Inner", &c->GetTransform());
    // The links run A, B, Kid, Inner, crossing from roots to a survivor's child and on to a child
    // of C. C is destroyed by hand, so Inner is already dying when Kid's turn comes.
    a->AddComponent<Chain>()->_next = b;
    b->AddComponent<Chain>()->_next = kid;
    kid->AddComponent<Chain>()->_next = inner;
    inner->AddComponent<Probe>();
    f.Frames(1);
    Object::Destroy(a);
    Object::Destroy(c);
    f.Frames(1);
    // The markers appear in the order in which the chain ran, behind the surviving root. Inner
    // carries a Probe and no Chain, so it leaves no marker.
    EXPECT_EQ(NamesOf(f.engine.ActiveScene()->RootObjects()), (Strings{"Keep", "after A", "after B", "after Kid"}));
    EXPECT_EQ(ChildNames(*keep), (Strings{"Kid2"}));
    // Inner is reached both through C and at the end of the chain, yet OnDisable and OnDestroy
    // must appear once each.
    EXPECT_EQ(Calls("Inner"), (Strings{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}));
    // A further frame must change nothing: the first frame's end has to have finished the whole
    // chain.
    f.Frames(1);
    EXPECT_EQ(NamesOf(f.engine.ActiveScene()->RootObjects()), (Strings{"Keep", "after A", "after B", "after Kid"}));
}

// Destruction closes the holes it leaves in the roots and child lists at the frame's end, going
// by where each object last sat; lists reordered and shortened in between (sibling moves,
// reparenting, earlier removals) must come out as a plain model of them says, and the
// survivors keep updating.
TEST(Lifecycle, DestroyingWhileReorderingKeepsRootsChildrenAndUpdatesInOrder) {
    EngineFixture f;
    // A fixed seed makes a failing run repeat with the same standard library.
    std::mt19937 random(11);
    const auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    std::map<std::string, GameObject*> living;
    std::set<std::string> dying;
    std::vector<std::string> roots; // the model: names in order
    std::map<std::string, std::vector<std::string>> children;
    std::map<std::string, std::string> parentOf; // of children
    int made = 0, destroyed = 0;
    // Creates an object in the engine and in the model together. An empty parent means a root. The
    // parent argument may refer to an element of roots, which is sound because roots only grows in
    // the branch where parent is empty. Callers pass only roots as parents, so the tree never gets
    // deeper than two levels.
    const auto make = [&](const std::string& parent) {
        const std::string name = "O" + std::to_string(made++);
        GameObject* g = GameObject::Create(name, parent.empty() ? nullptr : &living.at(parent)->GetTransform());
        g->AddComponent<Probe>();
        living[name] = g;
        if (parent.empty()) {
            roots.push_back(name);
        } else {
            children[parent].push_back(name);
            parentOf[name] = parent;
        }
    };
    // Takes the name out before clamping, so the index counts positions in the shortened list. In
    // [a, b, c], moving a to 2 gives [b, c] and then [b, c, a]; an index of 3 is clamped to 2 and
    // gives the same.
    const auto moveWithin = [](std::vector<std::string>& list, const std::string& name, int index) {
        list.erase(std::find(list.begin(), list.end(), name));
        list.insert(list.begin() + std::clamp(index, 0, static_cast<int>(list.size())), name);
    };
    // True for an object that will survive this frame's end. Looking one level up is enough, since
    // the tree has only two levels.
    const auto steady = [&](const std::string& name) {
        return !dying.count(name) && (!parentOf.count(name) || !dying.count(parentOf.at(name)));
    };
    for (int i = 0; i < 12; ++i) {
        make("");
        for (int k = 0; k < 3; ++k) make(roots.back());
    }
    for (int frame = 0; frame < 80; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        for (int op = 0; op < 6; ++op) {
            std::vector<std::string> candidates;
            for (auto& [name, g] : living)
                if (steady(name)) candidates.push_back(name);
            // Leaves the operation loop, not the frame: the frame is still stepped and compared.
            if (candidates.size() < 4) break;
            const std::string name = candidates[pick(candidates.size())];
            const bool isRoot = !parentOf.count(name);
            // Refers to the list the object sits in now. Dying names stay in these lists until the
            // frame's end, as dying objects do in the engine, so indexes agree on both sides.
            // Adding other keys to the children map does not invalidate the reference.
            std::vector<std::string>& siblings = isRoot ? roots : children[parentOf.at(name)];
            // Six outcomes for four named cases: 1 and 5 both reach default, which creates a root
            // with a child. Creation is therefore drawn twice as often as each other case, which
            // makes up for the destruction.
            switch (pick(6)) {
            case 0: // destroyed; children go along
                Object::Destroy(living.at(name));
                dying.insert(name);
                ++destroyed;
                break;
            case 2: { // moved among its siblings
                // One more than the last position can be drawn, so moves past the end are tested
                // too.
                const int index = static_cast<int>(pick(siblings.size() + 1));
                living.at(name)->GetTransform().SetSiblingIndex(index);
                moveWithin(siblings, name, index);
                break;
            }
            case 3: // a root gains a child, a child becomes a root
                if (isRoot) {
                    make(name);
                } else {
                    // A child that becomes a root goes to the end of the roots; the model appends
                    // it there as well.
                    living.at(name)->GetTransform().SetParent(nullptr);
                    siblings.erase(std::find(siblings.begin(), siblings.end(), name));
                    parentOf.erase(name);
                    roots.push_back(name);
                }
                break;
            case 4: { // a childless object moves under another root
                // A copy, because siblings can be the roots list itself, and the erase below
                // shifts its strings.
                const std::string target = roots[pick(roots.size())];
                // Moving onto itself, under a dying root, or with children of its own would break
                // the two-level shape or the model's forecast, so such draws do nothing.
                if (target == name || !steady(target) || !children[name].empty()) break;
                if (!isRoot && parentOf.at(name) == target) break;
                living.at(name)->GetTransform().SetParent(&living.at(target)->GetTransform());
                siblings.erase(std::find(siblings.begin(), siblings.end(), name));
                children[target].push_back(name);
                parentOf[name] = target;
                break;
            }
            default:
                make("");
                make(roots.back());
                break;
            }
        }
        // Taken just before the frame, so each survivor must show exactly one more update
        // afterwards. That includes objects made in this frame, whose first frame brings both
        // Start and Update.
        std::map<std::string, int> updatesBefore;
        for (auto& [name, g] : living)
            if (steady(name)) updatesBefore[name] = g->GetComponent<Probe>()->updates;
        f.Frames(1);
        // The model's removals at the frame's end: the destroyed and their children.
        std::set<std::string> gone;
        // Collects the children before any model entry is erased. A child destroyed before its
        // root is reached twice, and the set keeps it once.
        for (const std::string& name : dying) {
            gone.insert(name);
            for (const std::string& child : children[name]) gone.insert(child);
        }
        for (const std::string& name : gone) {
            living.erase(name);
            children.erase(name);
            if (parentOf.count(name)) parentOf.erase(name);
        }
        const auto drop = [&gone](std::vector<std::string>& list) { std::erase_if(list, [&gone](const std::string& n) { return gone.count(n) > 0; }); };
        drop(roots);
        for (auto& [parent, list] : children) drop(list);
        dying.clear();

        // Stops at the first mismatch, since later frames would go on from a model that no longer
        // matches the engine.
        ASSERT_EQ(NamesOf(f.engine.ActiveScene()->RootObjects()), roots);
        for (auto& [name, g] : living) {
            const auto it = children.find(name);
            ASSERT_EQ(ChildNames(*g), it == children.end() ? Strings{} : it->second) << name;
            if (auto before = updatesBefore.find(name); before != updatesBefore.end()) {
                EXPECT_EQ(g->GetComponent<Probe>()->updates, before->second + 1) << name;
            }
        }
    }
    // Guards the test itself: a mix of draws that hardly destroyed or created anything would pass
    // without proving much. The setup alone makes 12 roots with 3 children each, 48 objects.
    EXPECT_GT(destroyed, 60);
    EXPECT_GT(made, 150);
}
