/*
 * Boots the game in a fixed order: logging and frame rate, the source of first-session facts, the
 * persistent systems, then texts and language. AfterInit drives it all and leaves the systems to
 * CreateSystems and the language to ChooseLanguage, which needs the preferences and so runs only
 * when services are installed. This component ends up inside the tree it creates and lives on with
 * it.
 */
#include "foundation/Initializer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "foundation/GameController.h"
#include "foundation/TimeSystem.h"

namespace fp {

FP_REGISTER(Initializer);

void Initializer::Describe(TypeBuilder<Initializer>& t) {
    t.Field("_saveSystem", &Initializer::_saveSystem)
        .Field("_settingsSystem", &Initializer::_settingsSystem)
        .Field("_inAppSystem", &Initializer::_inAppSystem)
        .Field("_monetizationSystem", &Initializer::_monetizationSystem)
        .Field("_analyticsSystem", &Initializer::_analyticsSystem)
        .Field("_timeSystem", &Initializer::_timeSystem)
        .Field("_internetSystem", &Initializer::_internetSystem)
        .Field("_vibrateSystem", &Initializer::_vibrateSystem)
        .Field("_soundSystem", &Initializer::_soundSystem)
        .Field("_playerLevelSystem", &Initializer::_playerLevelSystem)
        .Field("_buildType", &Initializer::_buildType)
        .Field("_overrideLanguage", &Initializer::_overrideLanguage)
        .Field("_language", &Initializer::_language)
        .Field("FirstSession", &Initializer::FirstSession)
        .Field("StartTimeAfterTutorial", &Initializer::StartTimeAfterTutorial);
}

Initializer::BuildTypes Initializer::CurrentBuildType() {
    Initializer* boot = Instance();
    // A boot component that is registered but no longer alive is passed over for the compiled
    // build type.
    return boot && boot->Alive() ? boot->_buildType : CompiledBuildType();
}

void Initializer::AfterInit() {
    if (_buildType != BuildTypes::Release) Log::SetEnabled(true);
    Time::SetTargetFrameRate(60);

    // Set before the systems exist, so the time system finds it in place. It captures nothing and
    // looks both instances up on every call, so later changes to their fields are seen and a
    // missing one leaves its defaults.
    TimeSystem::FirstSessionSource = [] {
        FirstSessionState state;
        if (Initializer* boot = Instance()) {
            state.firstSession = boot->FirstSession == 1;
            state.startTimeAfterTutorial = boot->StartTimeAfterTutorial;
        }
        if (GameController* controller = GameController::Instance()) {
            state.controllerRegistered = true;
            state.isTutorial = controller->IsTutorial;
        }
        return state;
    };

    GameObject* systems = Engine::Current().CreateObject("Systems");
    // CreateSystems reads this handle for the parent, so it must be set first.
    _systems = systems;
    CreateSystems();

    if (Services::Installed()) {
        const auto table = Engine::Current().GetContent().Root() / "Localization.csv";
        // A table that fails to load is only logged; the language is still chosen and set.
        if (!Services::Localization().LoadCsv(table)) Log::Error("The localization table {} could not be read in full", table.string());
        Services::Localization().SetLanguage(ChooseLanguage(_overrideLanguage, _language, DeviceLocale()));
    } else {
        Log::Error("Boot without stores: no preferences, records or texts");
    }
    // Keeps the whole tree under "Systems" across scene changes, this object included, since
    // CreateSystems has moved it there.
    DontDestroyOnLoad(systems);
}

void Initializer::CreateSystems() {
    Transform* root = &_systems->GetTransform();
    // Must match SystemNames index by index, as the loop pairs them: index 3 instantiates
    // _monetizationSystem and names the result "Ads System".
    const std::array<const std::string*, 10> templates = {&_saveSystem,  &_settingsSystem, &_inAppSystem,   &_monetizationSystem,
                                                          &_analyticsSystem, &_timeSystem, &_internetSystem, &_vibrateSystem,
                                                          &_soundSystem, &_playerLevelSystem};
    for (size_t i = 0; i < templates.size(); ++i) {
        GameObject* system = Engine::Current().Instantiate(*templates[i], root);
        if (!system) {
            // Keep the place in "Systems" so the order still reads right; the log says what is missing.
            Log::Error("System template '{}' could not be created; '{}' is missing", *templates[i], SystemNames[i]);
            system = Engine::Current().CreateObject(SystemNames[i], root);
        }
        system->SetName(SystemNames[i]);
    }
    // Done last, so this object comes after the ten systems among the children.
    GetTransform().SetParent(root);
}

// Settles the language in two steps: what to store, then what to return. With "French" stored and
// German forced, the stored name is ignored, the device's language overwrites it, and "German" is
// returned. With nothing forced, a valid stored name is returned and the preferences stay
// untouched.
std::string Initializer::ChooseLanguage(bool overrideLanguage, Languages forced, std::string_view deviceLocale) {
    Preferences& prefs = Services::Prefs();
    std::string language;
    bool keep = prefs.HasKey("Language") && !overrideLanguage;
    if (keep) {
        language = prefs.GetString("Language");
        // A stored name the game has no texts for (an edited or damaged preferences file) would
        // leave every text on its key: the device's choice replaces it.
        if (!EnumFromName<Languages>(language)) {
            Log::Warning("The stored language '{}' is none of the game's languages; using the device's", language);
            keep = false;
        }
    }
    if (!keep) {
        language = LanguageFromLocale(deviceLocale);
        prefs.SetString("Language", language);
    }
    // The forced language wins for this run; the stored choice stays the device's.
    if (overrideLanguage) language = std::string(EnumName(forced));
    return language;
}

} // namespace fp
