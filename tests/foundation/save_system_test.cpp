/*
 * Runs the save system inside an engine and checks the order of a save, where a restored player is
 * placed, what a new game erases, and how damaged records, wrong passwords and failed writes are
 * handled. Test doubles write their calls into one shared journal, so the order across different
 * objects can be compared as a single list. Boot creates the persistent save system, and after
 * Relaunch the tests boot a new one and drop the old pointer. Results are read mostly from the
 * files themselves, so a value that is right only in memory does not pass. The coin tests also
 * wire and unwire the static events that feed the money record.
 */
#include "GameFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"
#include "foundation/MoneySource.h"
#include "foundation/RecordEncryption.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "foundation/TransitionManager.h"
#include "items/CollectableObjectsSaveSystem.h"
#include "items/InventoryManager.h"
#include "items/ItemsList.h"
#include "player/Vision.h"
#include "progression/PlayerLevelSystem.h"
#include "progression/LevelUpWindow.h"
#include "progression/QuestSystem.h"
#include "progression/TaskSystem.h"
#include "progression/TaskRewardWindow.h"
#include "screens/GameOverUI.h"
#include "world/BreakableObjectsSaveSystem.h"
#include "world/QuestObjectsSaveSystem.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

namespace fp::test {
namespace {

using ::testing::ElementsAre;

// Shared by doubles that have no link to the fixture. It outlives a single test, so the fixture's
// constructor empties it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class JournalAsset : public SavedDataAsset {
public:
    void Save() override { Journal().push_back(Name() + ".Save"); }
    void Load() override { Journal().push_back(Name() + ".Load"); }
    void Refill() override { Journal().push_back(Name() + ".Refill"); }
};

class JournalInventory : public Component, public IInventoryRecords {
public:
    void SaveInventoryData() override { Journal().push_back("inventory.Save"); }
    void LoadInventoryData() override { Journal().push_back("inventory.Load"); }
};

// Notes which records were already on disk when the save order reached the story objects.
class JournalStory : public SaveableBehaviour {
public:
    // Must be set before Save runs, since calling an empty std::function throws.
    std::function<bool(const std::string&)> onDisk;
    // Stays empty if Save never ran, so comparing it with false also fails when the story object
    // was skipped.
    std::optional<bool> levelOnDiskDuringSave;
    void Save() override {
        Journal().push_back("story.Save");
        levelOnDiskDuringSave = onDisk("PlayerLevelData") || onDisk("Time");
    }
    void Load() override { Journal().push_back("story.Load"); }
};

// The starting values are part of the tests: position {1, 2, 3} is what a player that was never
// placed still has. The list of calls tells loading a pose from placing at an arrival point, which
// a position alone could not.
class TestPlayer : public Component, public IPlayerRecords {
public:
    Vector3 position{1, 2, 3}, body{0, 90, 0}, camera{10, 0, 0};
    float health = 0.5f;
    std::vector<std::string> calls;
    Vector3 PlayerPosition() const override { return position; }
    Vector3 CharacterTargetRotation() const override { return body; }
    Vector3 CameraTargetRotation() const override { return camera; }
    float CurrentHealth() const override { return health; }
    void LoadPose(const Vector3& p, const Vector3& b, const Vector3& c) override {
        position = p, body = b, camera = c;
        calls.push_back("LoadPose");
    }
    // Takes no camera angles, so the camera keeps what it had.
    void PlaceAtArrival(const Vector3& p, const Vector3& angles) override {
        position = p, body = angles;
        calls.push_back("PlaceAtArrival");
    }
    void LoadHealth(float h) override {
        health = h;
        calls.push_back("LoadHealth");
    }
};

// The smallest record that can be saved, used to put a file under a given name when its content
// does not matter.
struct Count {
    FP_RECORD(Count)
    int Value = 1;
    static void Describe(TypeBuilder<Count>& t) { t.Field("Value", &Count::Value); }
};

class SaveSystemTest : public GameFixture {
protected:
    SaveSystemTest() { Journal().clear(); }

    // The object is made persistent so that the scene changes in the tests leave the save system
    // alive.
    SaveSystem& Boot() {
        GameObject* systems = engine->CreateObject("Save System");
        engine->MoveToPersistent(*systems);
        return *systems->AddComponent<SaveSystem>();
    }
    JournalAsset& AddAsset(const std::string& name) {
        auto asset = std::make_unique<JournalAsset>();
        asset->SetName(name);
        // The engine's content takes ownership, and the cast is sound because the asset was
        // created just above as this type.
        return static_cast<JournalAsset&>(engine->GetContent().AddAsset(std::move(asset)));
    }
    bool OnDisk(const std::string& name) const { return std::filesystem::exists(Data(name)); }
    // Uses its own encoder with the default password, apart from the one the game set up. A text
    // that does not decode is reported and gives a null Json, so the test goes on to its other
    // checks.
    Json Decrypt(const std::string& key) const {
        EncryptedRecordEncoder encoder(EncryptedRecordEncoder::DefaultPassword);
        auto text = encoder.Decode(ReadFile(key));
        EXPECT_TRUE(text) << key << " does not decode";
        return text ? Json::parse(*text) : Json();
    }
};

// A whole game scene with every participant of the save order the foundation has.
TEST_F(SaveSystemTest, FullSaveRunsInOrderAndPutsEveryRecordInPlaceTogether) {
    SaveSystem& save = Boot();
    GameObject* levelSystem = engine->CreateObject("Level System");
    levelSystem->AddComponent<PlayerLevelSystem>();
    levelSystem->AddComponent<TimeSystem>();
    engine->MoveToPersistent(*levelSystem);
    // The order of this list is the order in which the assets appear in the journal, both on
    // refill and on save.
    save._objectWithSaveList = {&AddAsset("NeedA"), &AddAsset("NeedB")};

    engine->NewEmptyScene("SCENE_02");
    auto* inventory = engine->CreateObject("Inventory")->AddComponent<JournalInventory>();
    auto* player = engine->CreateObject("Player")->AddComponent<TestPlayer>();
    GameObject* savers = engine->CreateObject("Savers");
    savers->AddComponent<BreakableObjectsSaveSystem>();
    savers->AddComponent<CollectableObjectsSaveSystem>();
    auto* story = engine->CreateObject("Gate")->AddComponent<JournalStory>();
    story->onDisk = [this](const std::string& key) { return OnDisk(key); };
    savers->AddComponent<QuestObjectsSaveSystem>()->_objects = {story};
    engine->CreateObject("Tasks")->AddComponent<TaskSystem>();
    engine->CreateObject("Quests")->AddComponent<QuestSystem>();

    // No save exists yet, so the need assets are refilled instead of loaded and the inventory is
    // not loaded, while the story object still gets its Load.
    save.OnLoadScene(inventory, nullptr);
    EXPECT_THAT(Journal(), ElementsAre("NeedA.Refill", "NeedB.Refill", "story.Load"));
    Journal().clear();

    // The listener looks at the disk at the moment of the notice, which shows that the records are
    // in place before listeners run, not merely after Save returns.
    auto token = SaveSystem::OnSave.Attach([&] { Journal().push_back(OnDisk("PlayerLocaltionData") ? "OnSave after records" : "OnSave too early"); });
    save.Save(false, false);
    SaveSystem::OnSave.Detach(token);

    EXPECT_THAT(Journal(), ElementsAre("inventory.Save", "NeedA.Save", "NeedB.Save", "story.Save", "OnSave after records"));
    // Written files become visible together at the end. The story object saves late in the order,
    // so if records went to disk one by one, the level or time record could already be there.
    EXPECT_EQ(story->levelOnDiskDuringSave, false) << "records must wait aside until the whole save is written";
    for (const char* key : {"Time", "PlayerLocaltionData", "TutorialData", "PlayerLevelData", "PlayerLevelPointsData", "PlayerActionsData",
                            "TaskSystem", "QuestSystemPlayerData", "DailyReward"})
        EXPECT_TRUE(OnDisk(key)) << key;

    // Stored form: encrypted, and inside compact JSON with vectors as x, y, z.
    const std::string stored = ReadFile("PlayerLocaltionData");
    // The scene name is known to be in the record, so finding it in the raw file would mean that
    // the file is readable text.
    EXPECT_EQ(stored.find("SCENE_02"), std::string::npos);
    const Json location = Decrypt("PlayerLocaltionData");
    EXPECT_EQ(location["CurrentScene"], "SCENE_02");
    // The whole object is compared, so an extra field in a stored vector would fail too.
    EXPECT_EQ(location["CurrentPositionOnScene"]["Position"], (Json{{"x", 1.0}, {"y", 2.0}, {"z", 3.0}}));
    EXPECT_EQ(location["CurrentPositionOnScene"]["CameraRotation"]["x"], 10.0);
    EXPECT_EQ(location["CurrentPositionOnScene"]["Health"], 0.5);
    EXPECT_EQ(Decrypt("TutorialData")["NeedsTutorial"], (Json{false, false, false, false}));
    EXPECT_TRUE(save.CheckHavingSave());
    (void)player;
}

// The first three texts and the arrivals set the scene up. The calls and the position are what the
// player must show afterwards.
struct RestoreCase {
    const char* name;
    const char* savedScene;
    const char* from;
    std::vector<std::pair<Initializer::SceneNames, Vector3>> arrivals;
    std::vector<std::string> calls;
    Vector3 position;
};

class SceneRestoreTest : public SaveSystemTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(SceneRestoreTest, PlacesThePlayer) {
    const RestoreCase& c = GetParam();
    PlayerLocationData saved;
    saved.CurrentScene = c.savedScene;
    saved.CurrentPositionOnScene.Position = {7, 8, 9};
    saved.CurrentPositionOnScene.Health = 0.25f;
    SaveSystem& save = Boot();
    // Written directly once the save system is running, so the health of 0.25 can reach the player
    // only if OnLoadScene reads the stored record.
    GameRecords::Save(SaveSystem::PlayerLocationDataFilename, saved);
    SaveSystem::TransitionData.From = c.from;

    // The active scene is the same in each case. Whether the saved scene equals it decides between
    // the saved pose and an arrival point.
    engine->NewEmptyScene("SCENE_03_1");
    GameObject* controllerObject = engine->CreateObject("Game Controller");
    auto* arrivals = controllerObject->AddComponent<TransitionManager>();
    for (auto& [source, position] : c.arrivals) {
        GameObject* point = engine->CreateObject("Point");
        point->GetTransform().SetPosition(position);
        arrivals->_transitionData.push_back({source, point});
    }
    controllerObject->AddComponent<GameController>();
    auto* player = engine->CreateObject("Player")->AddComponent<TestPlayer>();

    LogCapture log;
    save.OnLoadScene(nullptr, nullptr);
    EXPECT_EQ(player->calls, c.calls);
    EXPECT_EQ(player->position, c.position);
    EXPECT_FLOAT_EQ(player->health, 0.25f);
    if (c.arrivals.empty()) {
        EXPECT_TRUE(log.Contains("no arrival point", LogLevel::Warning));
    }
}

using S = Initializer::SceneNames;
// A save made in this scene wins over a matching arrival point, so the player stands at {7, 8, 9}
// and not {5, 5, 5}. Otherwise the point for the scene the player came from is used: SCENE_02
// gives {2, 0, 0}. With no entry for SCENE_05 the first in the list serves, {1, 0, 0}. With no
// entries at all the player stays where it was. Health is restored in each case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneRestoreTest,
    ::testing::Values(
        RestoreCase{"SavedHere", "SCENE_03_1", "SCENE_02", {{S::SCENE_02, {5, 5, 5}}}, {"LoadPose", "LoadHealth"}, {7, 8, 9}},
        RestoreCase{"ArrivedFromTheSecond", "SCENE_02", "SCENE_02", {{S::SCENE_01, {1, 0, 0}}, {S::SCENE_02, {2, 0, 0}}},
                    {"PlaceAtArrival", "LoadHealth"}, {2, 0, 0}},
        RestoreCase{"NoEntryForTheSource", "SCENE_02", "SCENE_05", {{S::SCENE_01, {1, 0, 0}}, {S::SCENE_02, {2, 0, 0}}},
                    {"PlaceAtArrival", "LoadHealth"}, {1, 0, 0}},
        RestoreCase{"EmptyArrivalTable", "SCENE_02", "SCENE_02", {}, {"LoadHealth"}, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// The damage function gets the good stored text and returns what the file shall hold instead.
struct DamageCase {
    const char* name;
    std::function<std::string(const std::string& good)> damage;
    bool withBackup;
    int expectedTutorialNumber;
};

class DamagedRecordTest : public SaveSystemTest, public ::testing::WithParamInterface<DamageCase> {};

// A damaged record is logged without its content, kept aside, and read from its backup.
TEST_P(DamagedRecordTest, FallsBackToBackupOrDefault) {
    // Each value names its source: the backup from the first save holds 1, the damaged file held
    // 2, and a default record holds 0. Reading back 2 would mean that the damaged text was
    // accepted.
    const DamageCase& c = GetParam();
    SaveSystem* save = &Boot();
    if (c.withBackup) {
        save->Tutorial().CurrentTutorialNumber = 1;
        save->Save(false, false);
    }
    save->Tutorial().CurrentTutorialNumber = 2;
    save->Save(false, false);
    // Damaged on disk before the relaunch, so the good values in memory cannot hide it.
    WriteFile("TutorialData", c.damage(ReadFile("TutorialData")));

    Relaunch();
    // The capture starts before Boot so that warnings given while the save system starts are
    // caught as well.
    LogCapture log;
    save = &Boot();
    EXPECT_EQ(save->Tutorial().CurrentTutorialNumber, c.expectedTutorialNumber);
    EXPECT_TRUE(OnDisk("TutorialData.bad"));
    EXPECT_TRUE(log.Contains("TutorialData", LogLevel::Warning));
    for (auto& [level, line] : log.Lines()) EXPECT_EQ(line.find("CurrentTutorialNumber"), std::string::npos) << line;
}

// The other-password case is a whole, well-formed text that carries 2, so it must be refused for
// its key and not for its shape.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecordTest,
    ::testing::Values(
        DamageCase{"Garbage", [](const std::string&) { return std::string("@@not base64@@"); }, true, 1},
        DamageCase{"Truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }, true, 1},
        DamageCase{"OtherPassword",
                   [](const std::string&) { return EncryptedRecordEncoder("0123456789").Encode(R"({"CurrentTutorialNumber":2})"); }, true, 1},
        DamageCase{"TruncatedWithoutBackup", [](const std::string& good) { return good.substr(0, 10); }, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveSystemTest, ClearSaveForgetsTheGameButKeepsWhatTheNextRestoreOverwrites) {
    SaveSystem& save = Boot();
    auto* level = engine->CreateObject("Level System")->AddComponent<PlayerLevelSystem>();
    // Gives the level something to lose, so the zero experience checked below is a real reset.
    level->AddExpPoints(100);
    save._objectWithSaveList = {&AddAsset("Need")};
    save.Save(false, false);
    // The names stand for what different scenes and systems leave behind. The container with 0000
    // after its name must survive, which shows that names are matched whole and not by their
    // beginning.
    for (const char* key : {"SCENE_04Container", "SCENE_04Container0000", "SCENE_01CollectableObjectsData", "SCENE_05Bonfire",
                            "Main_MenuShelter", "RandomChestData", "QuestSystemServiceData", "Scene03_GateKPP", "Scene04_Safe",
                            "Scene05_Elevator", "Time"})
        GameRecords::Save(key, Count{});
    Services::Prefs().SetInt("ViewedNotes", 3);
    Services::Prefs().SetInt("Language", 1);
    Journal().clear();

    save.ClearSave();

    EXPECT_FALSE(save.CheckHavingSave());
    for (const char* gone : {"SCENE_04Container", "SCENE_01CollectableObjectsData", "SCENE_05Bonfire", "Main_MenuShelter",
                             "RandomChestData", "QuestSystemServiceData", "TaskSystem", "QuestSystemPlayerData",
                             "Scene03_GateKPP", "Scene04_Safe", "Scene05_Elevator", "PlayerLocaltionData"})
        EXPECT_FALSE(GameRecords::Exists(gone)) << gone;
    // The tutorial has its own ClearTutorialSave, so a new game alone leaves its record on disk.
    for (const char* kept : {"SCENE_04Container0000", "Time", "TutorialData", "DailyReward"})
        EXPECT_TRUE(GameRecords::Exists(kept)) << kept;
    // Progress kept in the preferences goes with the game, while a setting such as the language
    // stays.
    EXPECT_FALSE(Services::Prefs().HasKey("ViewedNotes"));
    EXPECT_TRUE(Services::Prefs().HasKey("Language"));
    // The running level system is reset too. Otherwise the next save would write the old
    // experience back.
    EXPECT_EQ(level->Level().Experience, 0);
    EXPECT_EQ(level->Level().TargetExperience, 653);
    // The need assets are refilled and not saved: clearing puts them back in memory and leaves
    // writing to the next save.
    EXPECT_THAT(Journal(), ElementsAre("Need.Refill"));
}

TEST_F(SaveSystemTest, ClearTutorialSaveStartsAFreshTutorial) {
    SaveSystem& save = Boot();
    // Both flags are set opposite to their defaults, so the checks below can tell a fresh record
    // from an untouched one.
    save.Tutorial().IsBaseTutorialPassed = true;
    save.Tutorial().IsCraftTutorialEnabled = false;
    save.Save(false, false);
    save.ClearTutorialSave();
    EXPECT_FALSE(GameRecords::Exists("TutorialData"));
    EXPECT_FALSE(save.Tutorial().IsBaseTutorialPassed);
    EXPECT_TRUE(save.Tutorial().IsCraftTutorialEnabled);
}

TEST_F(SaveSystemTest, ContinueAimsTheTripAtTheSavedScene) {
    SaveSystem& save = Boot();
    engine->NewEmptyScene("SCENE_04");
    save.Tutorial().ShopOpeningCount = 4;
    save.Save(false, false);
    save.Tutorial().ShopOpeningCount = 9; // not saved: continue reads the stored record
    // Leaves the saved scene, so From and To have different sources: From is the scene that is
    // active now, To comes from the stored record.
    engine->NewEmptyScene("Main_Menu");
    save.ReadyToLoadGame();
    EXPECT_EQ(SaveSystem::TransitionData.From, "Main_Menu");
    EXPECT_EQ(SaveSystem::TransitionData.To, "SCENE_04");
    EXPECT_EQ(save.Tutorial().ShopOpeningCount, 4);
}

// Each scene singleton slot is emptied on scene exit, so the next scene's copy can register.
TEST_F(SaveSystemTest, ClearInstancesForgetsSceneSingletonsAndUnwires) {
    SaveSystem& save = Boot();
    engine->NewEmptyScene("SCENE_01");
    auto* tasks = engine->CreateObject("Tasks")->AddComponent<TaskSystem>();
    engine->CreateObject("Controller")->AddComponent<GameController>();
    engine->CreateObject("Items")->AddComponent<ItemsList>();
    auto* story = engine->CreateObject("Gate")->AddComponent<JournalStory>();
    // The same number is raised after the clearing, so a story object that was still listening
    // would become active and fail the last check.
    story->TargetQuestNumber = 1;
    story->SetEvents();
    ASSERT_EQ(TaskSystem::Instance(), tasks);
    save.ClearInstances();
    EXPECT_EQ(TaskSystem::Instance(), nullptr);
    EXPECT_EQ(ItemsList::Instance(), nullptr);
    EXPECT_EQ(GameController::Instance(), nullptr);
    EXPECT_EQ(SaveSystem::Instance(), &save) << "persistent systems stay";
    QuestSystem::OnNewQuest.Raise(nullptr, 1);
    EXPECT_FALSE(story->_isActive) << "story objects were unwired";
}

TEST_F(SaveSystemTest, StoryObjectIsActiveDuringItsQuestOnly) {
    Boot();
    engine->NewEmptyScene("SCENE_01");
    GameObject* gate = engine->CreateObject("Gate");
    auto* collider = gate->AddComponent<TestPlayer>(); // any component stands in for the collider
    auto* story = gate->AddComponent<JournalStory>();
    story->TargetQuestNumber = 3;
    // The story object switches this component on and off together with its own active flag.
    story->_collider = collider;
    story->SetEvents();
    QuestSystem::OnNewQuest.Raise(nullptr, 2);
    EXPECT_FALSE(story->_isActive);
    EXPECT_FALSE(collider->Enabled());
    // A restored quest arrives through a different event than a new one, and the story object has
    // to follow both.
    QuestSystem::OnLoadQuestSystem.Raise(nullptr, 3);
    EXPECT_TRUE(story->_isActive);
    EXPECT_TRUE(collider->Enabled());
    // The quest events are static and outlive the scene, so the story object must stop listening
    // before it is destroyed.
    story->ClearEvents();
}

// Reload after a game over: the saved scene by name; without a save the current scene again,
// from the new game's start time.
TEST_F(SaveSystemTest, TryToLoadSceneReloadsTheSavedSceneOrTheCurrentOne) {
    SaveSystem& save = Boot();
    GameObject* clockObject = engine->CreateObject("Time System");
    engine->MoveToPersistent(*clockObject);
    TimeSystem* clock = clockObject->AddComponent<TimeSystem>();
    ASSERT_TRUE(engine->LoadSceneNow("SCENE_02"));
    save.Save(false, false);
    ASSERT_TRUE(engine->LoadSceneNow("SCENE_04"));
    save.TryToLoadScene();
    // The reload is only requested by TryToLoadScene, and the active scene is checked after a
    // frame has run.
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SCENE_02");

    save.ClearSave();
    // Moves the clock away from its start time, so the check at the end shows that the reload set
    // it back.
    clock->SetTimeData(5000);
    LogCapture log;
    save.TryToLoadScene();
    Frames(1);
    EXPECT_TRUE(log.Contains("Не найдено сцены для загрузки, перезагружаем текущую", LogLevel::Warning));
    // The save is gone, so this is the scene that was active before the call, loaded again.
    // SCENE_02 is here because the first reload went there.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "SCENE_02");
    EXPECT_EQ(clock->GetMinutesSinceStart(), clock->startTime);
}

// In a Test build only the developer panel's save writes anything.
TEST_F(SaveSystemTest, TestBuildSavesOnlyFromTheDeveloperPanel) {
    // This scene brings its own initializer and save system, so Boot is not used and both are
    // reached through their instances.
    ASSERT_TRUE(engine->LoadSceneNow("Init"));
    ASSERT_NE(Initializer::Instance(), nullptr);
    Initializer::Instance()->_buildType = Initializer::BuildTypes::Test;
    SaveSystem& save = *SaveSystem::Instance();
    // The second argument marks a save from the developer panel. Without it nothing may reach the
    // disk in this build type.
    save.Save(false, false);
    EXPECT_FALSE(save.CheckHavingSave());
    save.Save(false, true);
    EXPECT_TRUE(save.CheckHavingSave());
    EXPECT_EQ(Decrypt("PlayerLocaltionData")["CurrentScene"], "Init");
}


// The record password is a setting: a game started with another one cannot read these records.
TEST_F(SaveSystemTest, RecordPasswordComesFromItsSetting) {
    ::setenv(SaveSystem::RecordPasswordVariable, "another-pw", 1);
    // The variable must be set before Boot, and it is removed after the save because it belongs to
    // the whole process and would reach later tests.
    SaveSystem& save = Boot();
    save.Save(false, false);
    ::unsetenv(SaveSystem::RecordPasswordVariable);
    EXPECT_FALSE(EncryptedRecordEncoder(EncryptedRecordEncoder::DefaultPassword).Decode(ReadFile("TutorialData")));
    EXPECT_TRUE(EncryptedRecordEncoder("another-pw").Decode(ReadFile("TutorialData")));
    // With the variable gone the default is back, so the setting is read at each call and not
    // remembered.
    EXPECT_EQ(SaveSystem::RecordPassword(), EncryptedRecordEncoder::DefaultPassword);
}


// Coins reach the money record only while the save system is wired, and the save writes them.
TEST_F(SaveSystemTest, MoneyEventsReachTheRecordWhileWired) {
    SaveSystem& save = Boot();
    save.SetEvents();
    LevelUpWindow::AddPlayerLevelRewardWindow.Raise(50);
    // Lets enough time pass for the next event not to be refused as a repeat. The other waits in
    // this test do the same.
    Frames(10);
    TaskRewardWindow::AddTaskRewardRVMoney.Raise(15);
    Frames(10);
    GameOverUI::OnRemoveMoney.Raise(GameOverUI::RevivePrice);
    Frames(10);
    InventoryManager::OnGettingMoney.Raise(3);
    // 50 + 15 = 65, less a revive price of 10, plus 3 makes 58. The price came from the level-up
    // bucket, which is drained first and so stands at 40.
    EXPECT_EQ(save.GetMoney(), 58);
    EXPECT_EQ(save.Progress().MoneyFromLevelUp, 40);
    save.ClearEvents();
    Frames(10);
    // Nobody listens any more, so the 100 coins leave no trace. The wait before it rules out the
    // spacing as the reason.
    GameOverUI::OnAddInAppMoney.Raise(100);
    EXPECT_EQ(save.GetMoney(), 58);

    save.Save(false, false);
    const Json money = Decrypt("PlayerProgressData");
    EXPECT_EQ(money["MoneyFromLevelUp"], 40);
    EXPECT_EQ(money["MoneyFromTasks"], 15);
    EXPECT_EQ(money["MoneyFromContainers"], 3);
    save.ClearSave();
    // The 15 task coins and the 3 found ones are dropped: 58 - 18 = 40.
    EXPECT_EQ(save.GetMoney(), 40) << "a new game keeps level-up and bought coins only";

    // Quitting right after the new game: the zeroed buckets were never written.
    Relaunch();
    EXPECT_EQ(Boot().GetMoney(), 58);
}

// One launch with the wrong password must not cost the player the save made with the right one.
TEST_F(SaveSystemTest, AWrongPasswordRunsOnDefaultsAndWritesNothing) {
    SaveSystem* save = &Boot();
    save->Progress().MoneyFromInApp = 70;
    save->Tutorial().CurrentTutorialNumber = 3;
    save->Save(false, false);
    // Saving twice with the same values leaves backup files that hold them too, so the comparison
    // below covers backups as well.
    save->Save(false, false); // with backups
    std::map<std::string, std::string> files;
    // Takes each file name with its raw content, so a later comparison notices a changed, added or
    // deleted file alike.
    for (const auto& entry : std::filesystem::directory_iterator(Data(""))) files[entry.path().filename().string()] = ReadFile(entry.path().filename().string());

    Relaunch();
    ::setenv(SaveSystem::RecordPasswordVariable, "another-pw", 1);
    // Started before Boot, so that an error logged during start-up is caught.
    LogCapture log;
    save = &Boot();
    int notices = 0;
    SaveSystem::OnSave.Attach([&] { ++notices; });
    EXPECT_EQ(save->GetMoney(), 0);
    EXPECT_EQ(save->Tutorial().CurrentTutorialNumber, TutorialData{}.CurrentTutorialNumber);
    // Records that cannot be read count as no save, although the files are there.
    EXPECT_FALSE(save->CheckHavingSave());
    save->Save(false, false);
    // Clearing is a write as well: with the wrong password it must not delete the files it cannot
    // read.
    save->ClearSave();
    ::unsetenv(SaveSystem::RecordPasswordVariable);
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(log.Contains("password or the data folder is wrong", LogLevel::Error));
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(Data(""))) after[entry.path().filename().string()] = ReadFile(entry.path().filename().string());
    // This also rules out .bad copies. A single damaged record is put aside, but a wrong password
    // must leave the folder as it was.
    EXPECT_EQ(after, files);

    // The variable was removed above, so this start uses the default password again and finds the
    // old values.
    Relaunch();
    save = &Boot();
    EXPECT_EQ(save->GetMoney(), 70);
    EXPECT_EQ(save->Tutorial().CurrentTutorialNumber, 3);
}

// A shop good or a revive paid with coins: what the spender reads before it hands anything over.
Event<int> testPurchase, testClaim;
// Kept at namespace scope, so both sources exist before SetEvents is called. The tests never hand
// them to the save system, yet a spend works once it is wired.
const MoneySource testPrice{testPurchase, MoneyKind::Spent};
const MoneySource testReward{testClaim, MoneyKind::Tasks};

TEST_F(SaveSystemTest, ASpendTellsTheSpenderWhetherTheCoinsWereTaken) {
    SaveSystem& save = Boot();
    save.Progress().MoneyFromLevelUp = 50;
    // With nothing listening the answer is false, so a spender does not hand goods over for coins
    // that were not taken.
    EXPECT_FALSE(testPrice.Spend(10)) << "no money record listens";
    save.SetEvents();
    Frames(10);
    struct Case {
        int coins;
        bool taken;
        int balance;
    };
    // The cases share one balance and depend on their order: 50 - 10 = 40, then zero, an amount
    // over the 10000 limit and a negative one leave 40 untouched, and the last takes exactly what
    // is left.
    const Case cases[] = {{10, true, 40}, {0, false, 40}, {10001, false, 40}, {-5, false, 40}, {40, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        EXPECT_EQ(testPrice.Spend(c.coins), c.taken);
        EXPECT_EQ(save.GetMoney(), c.balance);
    }
    LogCapture log;
    // A source of the Tasks kind brings coins and cannot take them: the spend is refused and
    // logged as an error, even while the save system is wired.
    EXPECT_FALSE(testReward.Spend(5));
    EXPECT_TRUE(log.Contains("source that brings coins", LogLevel::Error));
    save.ClearEvents();
}

// Coins picked up in the world are found coins.
TEST_F(SaveSystemTest, WorldCoinsReachTheFoundCoinsBucket) {
    SaveSystem& save = Boot();
    save.SetEvents();
    // Coins from the world end up in the same bucket as those taken through the inventory event.
    Vision::OnGettingMoney.Raise(7);
    EXPECT_EQ(save.GetMoney(), 7);
    EXPECT_EQ(save.Progress().MoneyFromContainers, 7);
    save.ClearEvents();
}

// The save notice follows only a save that reached the disk; a failed one keeps the last.
TEST_F(SaveSystemTest, ASaveThatCouldNotBeWrittenRaisesNoSaveNotice) {
    SaveSystem& save = Boot();
    int notices = 0;
    auto token = SaveSystem::OnSave.Attach([&] { ++notices; });
    save.Save(false, false);
    // Shows that the listener works, so a count that stays at 1 later means that no notice was
    // raised.
    EXPECT_EQ(notices, 1);

    // With a plain file in the folder's place no record can be created beneath it, which makes the
    // write fail whatever rights the user has.
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "a file where the data folder was";
    save.Save(false, false);
    EXPECT_EQ(notices, 1) << "nothing was written, so nothing may say it was saved";

    // The listener holds a reference to the local counter, so it must be detached before the test
    // returns.
    SaveSystem::OnSave.Detach(token);
    // Puts a real folder back, so that whatever runs after the test finds a directory and not the
    // file.
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
}

// Plain records written slowly, as on a busy disk: a save left on the worker is still being
// written when the caller goes on.
class SlowEncoder final : public IRecordEncoder {
public:
    std::string Encode(std::string_view text) override {
        // Without the delay a quick worker could finish by luck, and the test would pass even if
        // nothing waited for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return std::string(text);
    }
    // Hands the text back unchanged, matching Encode, so a record saved with this encoder is plain
    // text on disk.
    std::optional<std::string> Decode(std::string_view stored) override { return std::string(stored); }
};

// Nothing need read a record saved beside the frame for it to reach the disk before the scene
// it was saved in goes, and before the engine ends.
TEST_F(SaveSystemTest, ALaterSaveIsOnDiskBeforeASceneChangeAndBeforeTheEngineEnds) {
    // Boot is not called here, so this encoder stays in use and the files can be compared as the
    // plain texts "1" and "2".
    Services::Records().SetEncoder(std::make_shared<SlowEncoder>());
    engine->NewEmptyScene("SCENE_01");
    ASSERT_TRUE(GameRecords::SaveJsonLater("Early", Json(1)));
    engine->NewEmptyScene("SCENE_02");
    // Read straight from the file. Asking GameRecords for it could itself wait for the write and
    // hide a scene change that did not.
    EXPECT_EQ(ReadFile("Early"), "1");
    ASSERT_TRUE(GameRecords::SaveJsonLater("Late", Json(2)));
    // Destroys the engine while the second write is still under way, so its shutdown has to wait
    // for the worker. Only the file is looked at afterwards.
    engine.reset();
    EXPECT_EQ(ReadFile("Late"), "2");
}

} // namespace
} // namespace fp::test
