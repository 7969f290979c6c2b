// The close-up puzzles' shared entry and exit, and the safe: its code, its keypad worked with the
// mouse and with a finger, its hint, and its record.
#include "MiniGameFixture.h"

#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameRecords.h"
#include "world/MiniGameUI.h"
#include "world/PasswordGenerator.h"
#include "world/SafeMiniGame.h"
#include "world/SafeParts.h"
#include "world/SafeSaver.h"

#include <algorithm>
#include <set>

namespace fp::test {
namespace {

// Both ends count as open, so 12..12 is open for the hour 12 alone. A window whose start is after
// its end, like 22..2, matches no hour, not even 22 itself.
TEST(MiniGameTimeNeed, TheHourWindowIncludesBothEndsAndNeverWraps) {
    struct Case {
        int start, end, hour;
        bool open;
    };
    for (const Case& c : {Case{8, 18, 8, true}, Case{8, 18, 18, true}, Case{8, 18, 7, false}, Case{8, 18, 19, false},
                          Case{12, 12, 12, true}, Case{12, 12, 11, false}, Case{12, 12, 13, false},
                          Case{22, 2, 23, false}, Case{22, 2, 1, false}, Case{22, 2, 22, false}}) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " at " << c.hour);
        // The braces sit inside an extra pair of parentheses because the macro would otherwise
        // split its arguments at the comma between them.
        EXPECT_EQ((MiniGameTimeNeed{c.start, c.end}.IsOpenAt(c.hour)), c.open);
    }
}

TEST(PasswordGenerator, CodesHoldDistinctDigitsBelowNineAndNeverStartWithZero) {
    for (int length = 1; length <= 9; ++length) {
        // The codes are random, so each length is drawn twenty times to give a broken rule more
        // chances to show.
        for (int draw = 0; draw < 20; ++draw) {
            const std::vector<int> code = PasswordGenerator::GeneratePassword(length);
            SCOPED_TRACE(testing::Message() << "length " << length);
            // The size is an ASSERT because the next checks read the first digit.
            ASSERT_EQ(static_cast<int>(code.size()), length);
            EXPECT_GE(code[0], 1);
            EXPECT_LE(code[0], 8);
            // A set drops duplicates, so equal sizes mean that no digit repeats.
            EXPECT_EQ(std::set<int>(code.begin(), code.end()).size(), code.size());
            EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](int d) { return d >= 0 && d <= 8; }));
        }
    }
    // Nine digits out of 0..8 are all of them; lengths no code can have are brought inside.
    const auto nine = PasswordGenerator::GeneratePassword(9);
    EXPECT_EQ(std::set<int>(nine.begin(), nine.end()), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Length 0 is raised to 1, and 12 is lowered to 9, the number of digits there are to draw
    // from.
    EXPECT_EQ(PasswordGenerator::GeneratePassword(0).size(), 1u);
    EXPECT_EQ(PasswordGenerator::GeneratePassword(12).size(), 9u);
}

// Counts the game's pause broadcasts.
class PauseProbe : public Component, public IPausable {
    FP_TYPE(PauseProbe, Component)
public:
    int paused = 0, resumed = 0;
    void Pause() override { ++paused; }
    void Resume() override { ++resumed; }
    // Nothing is registered, since the counters are read directly from the tests and no JSON sets
    // them.
    static void Describe(TypeBuilder<PauseProbe>&) {}
};

// A safe with a keypad of the ten keys in two rows in front of its close-up camera.
Json SafeObject() {
    Json keys = Json::array();
    for (int n = 0; n <= 9; ++n) {
        // Keys 0 to 4 form the upper row and 5 to 9 the lower. Key 7 has column 7 % 5 = 2, so x is
        // -0.4 + 0.4 = 0 and y is 0.9. Keys 0.15 wide at steps of 0.2 leave gaps, so a tap on a
        // centre meets one key.
        const float x = -0.4f + 0.2f * static_cast<float>(n % 5), y = n < 5 ? 1.1f : 0.9f;
        keys.push_back({{"name", "Key " + std::to_string(n)}, {"position", {x, y, 0}},
                        {"components", {Box({0.15f, 0.15f, 0.05f}),
                                        {{"type", "LockButton"}, {"fields", {{"_miniGame", ""}, {"_buttonPressed", "Keypad/Key " + std::to_string(n)}, {"_number", n}}}}}}});
    }
    // The two lists hold the same paths but fill different fields: one refers to the keys'
    // colliders, the other to their LockButton components.
    Json keyPaths = Json::array(), keyColliders = Json::array();
    for (int n = 0; n <= 9; ++n) {
        keyPaths.push_back("Keypad/Key " + std::to_string(n));
        keyColliders.push_back("Keypad/Key " + std::to_string(n));
    }
    // The parts are placed so that taps reach the keys. The camera stands at z -1.2, the keys at
    // 0, and the front of the 1-deep Body at 0.6 - 0.5 = 0.1, just behind them. The code length of
    // 3 is what the tests below rely on when they index the code.
    return {{"name", "Safe"},
            {"components",
             {{{"type", "SafeMiniGame"},
               {"fields",
                {{"_camera", "Close-up"}, {"_interactionCollider", "Body"}, {"_miniGameUITemplate", "Safe UI"},
                 {"ThoughtNotReady_Code", "Thought_MiniGame_Cipher_NotEnoughNotes"}, {"_lockDisplay", "Display"},
                 {"_safeContainer", "Container"}, {"_safeCollider", "Body"}, {"_safeDoor", "Door"}, {"_dataSaver", ""},
                 {"_buttonsColliders", keyColliders}, {"_lockButtons", keyPaths}}}},
              {{"type", "SafeSaver"}, {"fields", {{"_codeLength", 3}, {"_safeMiniGame", ""}}}}}},
            {"children",
             {{{"name", "Close-up"}, {"position", {0, 1, -1.2}}, {"components", {{{"type", "Camera"}, {"enabled", false}, {"fields", {{"_priority", 20}}}}}}},
              {{"name", "Body"}, {"position", {0, 0.5, 0.6}}, {"components", {Box({1, 1, 1})}}},
              {{"name", "Container"}, {"position", {0, 0.5, 0.6}}, {"components", {Box({0.5, 0.5, 0.5}, false)}}},
              {{"name", "Door"}, {"position", {0, 0.5, 0.1}}},
              {{"name", "Display"}, {"components", {{{"type", "LockDisplayView"}}}}},
              {{"name", "Keypad"}, {"children", keys}}}}};
}

// Runs each test twice, the parameter choosing finger (true) or mouse (false). The handlers write
// into one list, so the tests can check the order in which start, exit and finish are raised, not
// just that they came.
struct Safe : MiniGameFixture, testing::WithParamInterface<bool> {
    Safe() {
        probe = engine.CreateObject("Probe")->AddComponent<PauseProbe>();
        MiniGame::OnStartMiniGame.Attach([this] { order.push_back("start"); });
        MiniGame::OnExitMiniGameEvent.Attach([this] { order.push_back("exit"); });
        MiniGame::OnFinishMiniGameEvent.Attach([this] { order.push_back("finish"); });
        MiniGame::OnCompleteMiniGame.Attach([this](QuestActionTypes k) { completed.push_back(k); });
        Load();
    }
    ~Safe() override {
        // The events are static and their handlers capture this fixture, so they must be cleared
        // before it is gone.
        MiniGame::OnStartMiniGame.Clear();
        MiniGame::OnExitMiniGameEvent.Clear();
        MiniGame::OnFinishMiniGameEvent.Clear();
        MiniGame::OnCompleteMiniGame.Clear();
    }
    // A fresh safe object reading the stored record, as a scene load does.
    void Load() {
        // On the first call, from the constructor, there is no object to destroy yet. Later calls
        // replace root, safe and saver, so a pointer or reference taken from the old safe must not
        // be used after Load.
        if (root) Object::Destroy(root);
        root = Build(SafeObject());
        safe = root->GetComponent<SafeMiniGame>();
        saver = root->GetComponent<SafeSaver>();
        Frames(1);
        saver->Load();
    }
    Camera& CloseUp() const { return *root->GetTransform().Find("Close-up")->GetGameObject().GetComponent<Camera>(); }
    Collider* Part(const char* path) const { return root->GetTransform().Find(path)->GetGameObject().GetComponent<Collider>(); }
    void Press(int digit) {
        // The tap is aimed at the key's world position as seen through the close-up camera, so it
        // makes sense only while the close-up is open.
        Tap(CloseUp(), root->GetTransform().Find("Keypad/Key " + std::to_string(digit))->Position(), GetParam());
    }
    void Enter() {
        // A failed ASSERT leaves this helper but not the test that called it, so the later checks
        // of that test still run and may fail too.
        ASSERT_TRUE(safe->TryToEnterMiniGame());
        Seconds(0.6f); // the keys become pressable half a second in
    }
    std::string Window(const char* child) const {
        return safe->Window()->GetTransform().Find(child)->GetGameObject().GetComponent<Text>()->text;
    }

    GameObject* root = nullptr;
    SafeMiniGame* safe = nullptr;
    SafeSaver* saver = nullptr;
    PauseProbe* probe = nullptr;
    std::vector<std::string> order;
    std::vector<QuestActionTypes> completed;
};

TEST_P(Safe, EnteringPausesShowsTheCloseUpAndLeavingResetsIt) {
    Enter();
    EXPECT_EQ(order, (std::vector<std::string>{"start"}));
    EXPECT_EQ(probe->paused, 1);
    EXPECT_EQ(Camera::Active(), &CloseUp());
    EXPECT_FALSE(Part("Body")->Enabled());
    // One star stands for each of the three digits still to be entered.
    EXPECT_EQ(Window("Display"), "***");
    // The hint lists the code's digits, in some order.
    const std::string hint = Window("Hint");
    for (int d : saver->Data().Code) EXPECT_NE(hint.find(std::to_string(d)), std::string::npos) << hint;

    Press(9); // the decoy: never in a code
    EXPECT_EQ(safe->InputPassword(), "9");
    EXPECT_EQ(Window("Display"), "9**");
    // The exit is called by its method name on the window. The ASSERT also fails if no method of
    // that name is found.
    ASSERT_TRUE(safe->Window()->GetComponent<MiniGameUI>()->CallMethod("OnExitMiniGameButtonPress"));
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "exit"}));
    EXPECT_EQ(probe->resumed, 1);
    EXPECT_FALSE(safe->IsOpen());
    EXPECT_NE(Camera::Active(), &CloseUp());
    EXPECT_TRUE(Part("Body")->Enabled());
    // Left unsolved, the container inside stays shut.
    EXPECT_FALSE(Part("Container")->Enabled());

    // Entering a second time shows that the 9 typed earlier was dropped and not kept for the next
    // try.
    Enter();
    EXPECT_EQ(safe->InputPassword(), "");
    EXPECT_EQ(Window("Display"), "***");
}

TEST_P(Safe, AWrongEntryClearsAMomentLaterAndTheRightOneOpensTheSafeForGood) {
    // A copy, because Load further down destroys the safe this code belongs to.
    const std::vector<int> code = saver->Data().Code;
    Enter();
    // A wrong full entry: the code's digits in another order (the last two swapped).
    Press(code[0]);
    Press(code[2]);
    Press(code[1]);
    EXPECT_EQ(Window("Display"), std::to_string(code[0]) + std::to_string(code[2]) + std::to_string(code[1]));
    // The wrong entry stays on the display for a moment, as the check above shows, and is gone 0.4
    // s later.
    Seconds(0.4f);
    EXPECT_EQ(safe->InputPassword(), "");
    EXPECT_EQ(Window("Display"), "***");
    EXPECT_TRUE(completed.empty());

    Seconds(0.3f); // the keys are back up
    for (int d : code) Press(d);
    Seconds(0.4f);
    // Both the exit and the finish are raised, exit first, and the window goes once.
    EXPECT_EQ(order, (std::vector<std::string>{"start", "exit", "finish"}));
    // There is one pause but two resumes, because a solved safe raises the exit and the finish and
    // the game is resumed for both.
    EXPECT_EQ(probe->resumed, 2);
    EXPECT_FALSE(safe->IsOpen());
    EXPECT_EQ(completed, (std::vector<QuestActionTypes>{QuestActionTypes::EnterCode}));
    EXPECT_TRUE(Part("Container")->Enabled());
    EXPECT_TRUE(saver->Data().IsOpen);
    // The door needs about two seconds to swing. Its angle reads as 270, which is a turn of -90
    // degrees.
    Seconds(2.1f);
    EXPECT_NEAR(root->GetTransform().Find("Door")->LocalEulerAngles().y, 270, 0.5f);
    EXPECT_FALSE(safe->TryToEnterMiniGame());

    // The record keeps it open: the next load shows it open without playing it.
    saver->Save();
    Load();
    EXPECT_EQ(saver->Data().Code, code);
    EXPECT_TRUE(saver->Data().IsOpen);
    EXPECT_TRUE(Part("Container")->Enabled());
    EXPECT_FALSE(Part("Body")->Enabled());
}

TEST_P(Safe, EntryChecksRefuseWithoutChangingAnything) {
    safe->_useTimeCheck = true;
    // At 12 the window 20..22 is shut, and at 21 it is open. The same safe is used for both, so
    // the last check also shows that a refusal does not block a later entry.
    safe->_timeNeed = {20, 22};
    SetClock(0, 12);
    EXPECT_FALSE(safe->TryToEnterMiniGame());
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(probe->paused, 0);
    EXPECT_FALSE(safe->IsOpen());
    EXPECT_TRUE(Part("Body")->Enabled());
    SetClock(0, 21);
    Frames(1);
    EXPECT_TRUE(safe->TryToEnterMiniGame());
}

TEST_P(Safe, WithoutARecordEveryLoadDrawsAFreshCodeUntilTheFirstSave) {
    // The fixture has already loaded once by now, so a missing record shows that loading alone
    // does not write one.
    EXPECT_FALSE(GameRecords::Exists(SafeSaver::SaveFilename));
    saver->Save();
    const std::vector<int> saved = saver->Data().Code;
    Load();
    EXPECT_EQ(saver->Data().Code, saved);
    SafeSaver::Clear();
    EXPECT_FALSE(GameRecords::Exists(SafeSaver::SaveFilename));
}

// The instance names end in Touch for true and Mouse for false, in line with how Press reads the
// parameter.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, Safe, testing::Bool(), [](const auto& info) { return info.param ? "Touch" : "Mouse"; });

} // namespace
} // namespace fp::test
