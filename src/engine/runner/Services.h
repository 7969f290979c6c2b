// Frostpath engine: the process-wide stores game code reaches without owning them: saved
// records, preferences and the localization table. The runner installs them at start-up; test
// fixtures install their own (see ScopedServices).
#pragma once

#include "engine/localization/Localization.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/RecordStore.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace fp {

class Services {
public:
    // Each throws std::logic_error when nothing is installed, so a missing set-up is loud.
    static RecordStore& Records();
    static Preferences& Prefs();
    static fp::Localization& Localization();
    static bool Installed();

    // Installs stores rooted at the data folder; the localization table starts empty.
    static void Install(const std::filesystem::path& dataFolder);
    static void Uninstall();
    static const std::filesystem::path& DataFolder();

    // The game's stored record format, registered once (a static registrar in the game library)
    // so every store Install makes (the game's, --print-record's, test fixtures') reads the same
    // bytes. Without one, records are plain JSON. Applies from the next Install.
    using RecordEncoderFactory = std::function<std::shared_ptr<IRecordEncoder>()>;
    static void SetRecordEncoderFactory(RecordEncoderFactory factory);
    static bool HasRecordEncoderFactory();
};

// Installs fresh services on a folder for the lifetime of the object (tests).
class ScopedServices {
public:
    explicit ScopedServices(const std::filesystem::path& dataFolder) { Services::Install(dataFolder); }
    ~ScopedServices() { Services::Uninstall(); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;
};

} // namespace fp
