// Frostpath: the boot component of the "Init" scene. It creates the ten persistent systems
// under "Systems", which lives for the whole process, and chooses the language.
#pragma once

#include "foundation/SingletonBehaviour.h"

#include <array>
#include <string>
#include <string_view>

namespace fp {

class Initializer : public SingletonBehaviour<Initializer> {
    FP_TYPE(Initializer, Component)
public:
    enum class BuildTypes { Test = 0, Release = 1, Monetization = 2 };
    // A member's name is the language name the localization table uses.
    enum class Languages { Russian = 0, Portuguese = 1, English = 2, Turkish = 3, French = 4, German = 5, Spanish = 6, Thai = 7, Japanese = 8 };
    // Scenes are loaded by member name.
    enum class SceneNames { SCENE_01 = 0, SCENE_02 = 1, SCENE_03_1 = 2, SCENE_04 = 3, SCENE_05 = 4, Init = 5, Main_Menu = 6 };
    static constexpr std::array<SceneNames, 7> AllScenes = {SceneNames::SCENE_01, SceneNames::SCENE_02, SceneNames::SCENE_03_1,
                                                           SceneNames::SCENE_04, SceneNames::SCENE_05, SceneNames::Init,
                                                           SceneNames::Main_Menu};

    // Start delays in real seconds, read by the services that start late.
    static constexpr float InternetConnectionStartTime = 0.5f;
    static constexpr float MetricsStartDelay = 1.0f;
    static constexpr float AdsInitializeStartTime = 10.0f;
    static constexpr float IAPStartTime = 2.0f;
    static constexpr float IAPInitialSaveTime = 2.5f;
    static constexpr float EventLogStartDelay = 1.5f;
    static constexpr float RateAppStartTime = 15.0f;

    // Preference keys of the one-time analytics events: set to 1 once the event was sent.
    static constexpr const char* AnalyticFTUETutorial = "AnalyticTutorial";
    static constexpr const char* AnalyticFTUEFirstCraft = "AnalyticFirstCraft";
    static constexpr const char* AnalyticFTUEFirstCraftWater = "AnalyticFirstCraftWater";
    static constexpr const char* AnalyticFTUEFirstKill = "AnalyticFirstKill";
    static constexpr const char* AnalyticFTUEFirstBreakable = "AnalyticFirstBreakable";
    static constexpr const char* AnalyticFTUEFirstSleep = "AnalyticFirstSleep";
    static constexpr const char* AnalyticFTUEMinute1 = "AnalyticFirstMinute1";
    static constexpr const char* AnalyticFTUEMinute3 = "AnalyticFirstMinute3";
    static constexpr const char* AnalyticFTUEMinute5 = "AnalyticFirstMinute5";
    static constexpr const char* AnalyticFTUEMinute10 = "AnalyticFirstMinute10";

    // Names of the created systems, in creation order.
    static constexpr std::array<const char*, 10> SystemNames = {
        "Save System", "Settings System", "In App System", "Ads System", "Analytics System",
        "Time System", "Check Internet System", "Vibrate System", "Sound System", "Level System"};

    // Templates of the ten persistent systems, in creation order.
    std::string _saveSystem = "SaveSystem";
    std::string _settingsSystem = "SettingsSystem";
    std::string _inAppSystem = "InAppSystem";
    std::string _monetizationSystem = "AdsSystem";
    std::string _analyticsSystem = "AnalyticsSystem";
    std::string _timeSystem = "TimeSystem";
    std::string _internetSystem = "InternetConnectionSystem";
    std::string _vibrateSystem = "VibrateSystem";
    std::string _soundSystem = "SoundSystem";
    std::string _playerLevelSystem = "PlayerLevelSystem";
    BuildTypes _buildType = CompiledBuildType();
    bool _overrideLanguage = false;
    Languages _language = Languages::English;
    int FirstSession = 0;
    float StartTimeAfterTutorial = 0;
    Handle<GameObject> _systems;

    BuildTypes BuildType() const { return _buildType; }

    // The build type of the running game: the boot component's when it exists, else the one
    // this binary was compiled as.
    static BuildTypes CurrentBuildType();
    static constexpr BuildTypes CompiledBuildType() {
#if defined(FROSTPATH_BUILD_TYPE_Test)
        return BuildTypes::Test;
#elif defined(FROSTPATH_BUILD_TYPE_Monetization)
        return BuildTypes::Monetization;
#else
        return BuildTypes::Release;
#endif
    }

    void CreateSystems();

    // The language the game starts in, by the stored preference "Language", the device locale
    // and the forced language; stores the device-derived name when nothing was stored.
    static std::string ChooseLanguage(bool overrideLanguage, Languages forced, std::string_view deviceLocale);

    static void Describe(TypeBuilder<Initializer>& t);

protected:
    void AfterInit() override;
};

} // namespace fp

FP_ENUM_NAMES(fp::Initializer::BuildTypes, Test, Release, Monetization)
FP_ENUM_NAMES(fp::Initializer::Languages, Russian, Portuguese, English, Turkish, French, German, Spanish, Thai, Japanese)
FP_ENUM_NAMES(fp::Initializer::SceneNames, SCENE_01, SCENE_02, SCENE_03_1, SCENE_04, SCENE_05, Init, Main_Menu)
