/*
 * Checks how a launch picks its language, its first scene and its advertising consent. Language
 * cases set locale variables and a stored preference, then call the choice directly. Scene cases
 * write the records of an earlier run, load "Init" and step the engine to moments just before and
 * after the expected scene change. The consent tests either press the panel's button or call the
 * answer handlers, and then read the stored preference or the advertising flags.
 */
#include "GameFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/services/OutsideServices.h"
#include "foundation/FTUECheck.h"
#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"
#include "foundation/RecordEncryption.h"
#include "foundation/SaveSystem.h"

#include <cstdlib>
#include <functional>
#include <optional>

namespace fp::test {
namespace {

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // A null argument removes the variable, while an empty string sets it to empty. The cases need
    // both, since an empty LC_ALL is a situation of its own.
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        for (auto& [name, value] : {std::pair{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}}) {
            const char* old = std::getenv(name);
            // The old value is copied before the variable is changed, because setenv may
            // invalidate the pointer getenv returned. An unset variable is kept as nullopt, so
            // that it is removed again later and not restored as empty.
            _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value) ::setenv(name, value, 1);
            else ::unsetenv(name);
        }
    }
    ~LocaleEnvironment() {
        for (auto& [name, value] : _saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// One launch with its locale variables and settings. The language used and the language stored are
// checked separately, because a forced language is used but not stored.
struct LanguageCase {
    const char* name;
    const char *all, *messages, *lang;
    const char* stored; // the preference before the launch, if any
    bool overrideLanguage;
    Initializer::Languages forced;
    const char* expectedCurrent;
    const char* expectedStored;
};

class LanguageChoiceTest : public GameFixture, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoiceTest, ChoosesAndStores) {
    const LanguageCase& c = GetParam();
    // Must stay alive until DeviceLocale has been read below; its destructor then restores the
    // variables even when a check fails.
    LocaleEnvironment env(c.all, c.messages, c.lang);
    // A null leaves the key missing, as on a first launch, which is not the same as storing an
    // empty name.
    if (c.stored) Services::Prefs().SetString("Language", c.stored);
    EXPECT_EQ(Initializer::ChooseLanguage(c.overrideLanguage, c.forced, DeviceLocale()), c.expectedCurrent);
    EXPECT_EQ(Services::Prefs().GetString("Language"), c.expectedStored);
}

using L = Initializer::Languages;
// The locale comes from the first non-empty variable of LC_ALL, LC_MESSAGES and LANG. A known
// stored language beats the device's, and an unknown one is replaced by it. Forcing a language
// changes only the result: with a Japanese device and Spanish stored, Thai is returned and
// Japanese replaces Spanish in the preferences. The case names become part of the test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoiceTest,
    ::testing::Values(
        LanguageCase{"GermanDevice", "de_DE.UTF-8", nullptr, nullptr, nullptr, false, L::English, "German", "German"},
        LanguageCase{"EmptyAllFallsToMessages", "", "fr_FR.UTF-8", "ru_RU.UTF-8", nullptr, false, L::English, "French", "French"},
        LanguageCase{"LangOnly", nullptr, nullptr, "pt_BR.UTF-8", nullptr, false, L::English, "Portuguese", "Portuguese"},
        LanguageCase{"UntranslatedDevice", nullptr, nullptr, "it_IT.UTF-8", nullptr, false, L::English, "English", "English"},
        LanguageCase{"NoLocaleAtAll", nullptr, nullptr, nullptr, nullptr, false, L::English, "English", "English"},
        LanguageCase{"StoredChoiceWins", nullptr, nullptr, "de_DE", "Spanish", false, L::English, "Spanish", "Spanish"},
        LanguageCase{"UnknownStoredNameGivesTheDevices", nullptr, nullptr, "de_DE", "Klingon", false, L::English, "German", "German"},
        LanguageCase{"ForcedThaiKeepsDeviceStored", nullptr, nullptr, "de_DE", nullptr, true, L::Thai, "Thai", "German"},
        LanguageCase{"ForcedOverStoredStoresDevice", nullptr, nullptr, "ja_JP", "Spanish", true, L::Thai, "Thai", "Japanese"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Boot scene ----------------------------------------------------------------------------

class BootSceneTest : public GameFixture {
protected:
    // Records as an earlier run of the game would have left them.
    void Previously(bool answered, std::optional<TutorialData> tutorial, bool saved) {
        if (answered) Services::Prefs().SetInt("AcceptAds", 1);
        // The boot scene has not run yet at this point, so the encoder has to be set by hand
        // before the records are saved; otherwise they would not be written in the encrypted form
        // the game uses.
        Services::Records().SetEncoder(std::make_shared<EncryptedRecordEncoder>(EncryptedRecordEncoder::DefaultPassword));
        if (tutorial) GameRecords::Save("TutorialData", *tutorial);
        // Only the presence of this record matters to the launch cases, so default contents will
        // do. The key has to keep this exact spelling.
        if (saved) GameRecords::Save("PlayerLocaltionData", PlayerLocationData{});
    }
    std::string Active() const { return SceneManager::ActiveSceneName(); }
    // Runs until `seconds` of game time have passed since the boot scene opened.
    void RunUntil(float seconds) {
        while (engine->GetClock().time < seconds - 1e-4) Frames(1);
    }
};

// The expected list holds the ten systems followed by the Initializer, and the comparison includes
// their order.
TEST_F(BootSceneTest, CreatesTheTenSystemsUnderSystemsInOrder) {
    LogCapture log;
    ASSERT_TRUE(engine->LoadSceneNow("Init"));
    GameObject* systems = engine->FindByPath("Systems");
    ASSERT_NE(systems, nullptr);
    std::vector<std::string> names;
    for (Transform* child : systems->GetTransform().Children()) names.push_back(child->GetGameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Save System", "Settings System", "In App System", "Ads System", "Analytics System",
                                               "Time System", "Check Internet System", "Vibrate System", "Sound System",
                                               "Level System", "Initializer"}));
    // Living in the persistent scene is what lets the systems outlast the change from "Init" to
    // the next scene.
    EXPECT_EQ(systems->GetScene(), &engine->PersistentScene());
    EXPECT_NE(SaveSystem::Instance(), nullptr);
    EXPECT_EQ(Time::targetFrameRate(), 60);
}

// The state an earlier run left behind and the scene that must follow. The tutorial number decides
// only while the base tutorial is not passed.
struct LaunchCase {
    const char* name;
    bool tutorialPassed;
    bool saved;
    int tutorialNumber;
    const char* expectedScene;
};

class LaterLaunchTest : public BootSceneTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaterLaunchTest, LoadsTheFirstSceneAfterSevenTenths) {
    const LaunchCase& c = GetParam();
    TutorialData tutorial;
    tutorial.IsBaseTutorialPassed = c.tutorialPassed;
    tutorial.CurrentTutorialNumber = c.tutorialNumber;
    // Must come before the scene is loaded, since the records have to be in place when the boot
    // code looks for them. Consent counts as answered, so the panel stays hidden and the launch
    // goes on by itself.
    Previously(true, tutorial, c.saved);

    LogCapture log;
    ASSERT_TRUE(engine->LoadSceneNow("Init"));
    Frames(1);
    EXPECT_FALSE(engine->FindByPath("UI/FTUE Panel")->ActiveSelf());
    EXPECT_TRUE(engine->FindByPath("Bonfire")->ActiveSelf());
    // The change is due at 0.5 + 0.2 = 0.7 s. Checking at 0.65 and 0.8 brackets that moment and
    // leaves room for frames of a sixtieth of a second.
    RunUntil(0.65f);
    EXPECT_EQ(Active(), "Init") << "0.5 s delay and 0.2 s hold";
    RunUntil(0.8f);
    EXPECT_EQ(Active(), c.expectedScene);
    if (!c.tutorialPassed) {
        // The fallback of -5 differs from the expected 0, so the check fails if the launch wrote
        // no value at all.
        EXPECT_EQ(Services::Prefs().GetInt("CheckItIsUpdatedVersion", -5), 0);
    }
    // Numbers 0 to 2 each name a scene. Others, here 7 and -1, fall back to the first tutorial
    // scene and leave a warning.
    if (c.tutorialNumber < 0 || c.tutorialNumber > 2) {
        EXPECT_TRUE(log.Contains("names no tutorial scene", LogLevel::Warning));
    }
}

// With the tutorial passed, the saved location decides between the main menu and SCENE_03_1.
// Without it the number picks the scene and a save changes nothing, as the second tutorial's case
// shows.
INSTANTIATE_TEST_SUITE_P(Cases, LaterLaunchTest,
                         ::testing::Values(LaunchCase{"PassedWithSave", true, true, 2, "Main_Menu"},
                                           LaunchCase{"PassedWithoutSave", true, false, 2, "SCENE_03_1"},
                                           LaunchCase{"FirstTutorial", false, false, 0, "SCENE_01"},
                                           LaunchCase{"SecondTutorial", false, true, 1, "SCENE_02"},
                                           LaunchCase{"ThirdTutorial", false, false, 2, "SCENE_03_1"},
                                           LaunchCase{"NumberOutOfRange", false, false, 7, "SCENE_01"},
                                           LaunchCase{"NegativeNumber", false, false, -1, "SCENE_01"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No earlier records are written here, so the consent panel has to appear and hold the launch
// back.
TEST_F(BootSceneTest, FirstLaunchWaitsForTheConsentAnswer) {
    ASSERT_TRUE(engine->LoadSceneNow("Init"));
    auto* header = engine->FindByPath("UI/FTUE Panel/Header")->GetComponent<Text>();
    RunUntil(0.1f);
    // The header is still empty at 0.1 s and filled by 0.25 s, which places the moment the texts
    // appear between the two.
    EXPECT_EQ(header->text, "");
    RunUntil(0.25f);
    EXPECT_EQ(header->text, Services::Localization().Get("FTUE_Header"));
    // Needed beside the comparison above, which would also pass if the lookup itself gave an empty
    // text.
    EXPECT_NE(header->text, "");
    EXPECT_EQ(engine->FindByPath("UI/FTUE Panel/Accept Button/Accept Text")->GetComponent<Text>()->text,
              Services::Localization().Get("FTUE_Accept"));
    RunUntil(5.0f);
    EXPECT_EQ(Active(), "Init") << "nothing loads before an answer";
    EXPECT_TRUE(engine->FindByPath("UI/FTUE Panel")->ActiveSelf());

    Button* decline = engine->FindByPath("UI/FTUE Panel/Decline Button")->GetComponent<Button>();
    decline->onClick.Invoke();
    // By now the first press has hidden the panel, but the button object still exists, so the
    // handler has to cope with being called again.
    decline->onClick.Invoke(); // a second tap changes nothing
    EXPECT_EQ(Services::Prefs().GetInt("AcceptAds"), -1);
    EXPECT_FALSE(engine->FindByPath("UI/FTUE Panel")->ActiveSelf());
    EXPECT_TRUE(engine->FindByPath("Bonfire")->ActiveSelf());
    // The answer came at about 5 s, so half a second is enough for the tutorial scene to replace
    // "Init".
    RunUntil(5.5f);
    EXPECT_EQ(Active(), "SCENE_01");
    EXPECT_NE(engine->FindByPath("Systems/Save System"), nullptr) << "the systems survive the scene change";
}

// The flags are not reset between cases, and the order makes use of that: both cases that expect
// Unknown on their first answers follow one that set NonPersonalized and OptOut, so they show that
// old flags are overwritten.
TEST_F(BootSceneTest, ConsentAnswersSetTheAdvertisingFlags) {
    ASSERT_TRUE(engine->LoadSceneNow("Init"));
    FTUECheck& check = *engine->FindByPath("FTUE Check")->GetComponent<FTUECheck>();
    IAdvertising& ads = OutsideServices::Advertising();
    struct Case {
        std::function<void()> answer;
        GdprConsent gdpr;
        CcpaConsent ccpa;
        int stored; // 0: nothing stored
    };
    // The last two cases store a preference first and then report updated consent info. A stored 7
    // has the same effect as a stored 1, so the check is not for exactly 1.
    const std::vector<Case> cases = {
        {[&] { check.OnTrackingAuthorized(); }, GdprConsent::Personalized, CcpaConsent::OptIn, 1},
        {[&] { check.OnTrackingDenied(); }, GdprConsent::NonPersonalized, CcpaConsent::OptOut, -1},
        {[&] { check.OnTrackingNotDetermined(); }, GdprConsent::Unknown, CcpaConsent::Unknown, -1},
        {[&] { check.OnTrackingRestricted(); }, GdprConsent::NonPersonalized, CcpaConsent::OptOut, -1},
        {[&] { check.OnFailedToUpdateConsentInfo("offline"); }, GdprConsent::Unknown, CcpaConsent::Unknown, 0},
        {[&] { Services::Prefs().SetInt("AcceptAds", 1), check.OnConsentInfoUpdated("{}"); }, GdprConsent::Personalized, CcpaConsent::OptIn, 0},
        {[&] { Services::Prefs().SetInt("AcceptAds", 7), check.OnConsentInfoUpdated("{}"); }, GdprConsent::Personalized, CcpaConsent::OptIn, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Removes the previous answer, so that a handler reading the preference sees only what its
        // own case has set.
        Services::Prefs().DeleteKey("AcceptAds");
        cases[i].answer();
        EXPECT_EQ(ads.Gdpr(), cases[i].gdpr) << i;
        EXPECT_EQ(ads.Ccpa(), cases[i].ccpa) << i;
        // A 0 skips the check. The last two cases need this because they write the key themselves.
        if (cases[i].stored != 0) {
            EXPECT_EQ(Services::Prefs().GetInt("AcceptAds"), cases[i].stored) << i;
        }
    }
}

} // namespace
} // namespace fp::test
