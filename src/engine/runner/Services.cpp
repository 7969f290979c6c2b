/*
 * Keeps the process-wide stores in one static State and hands out references to them, throwing
 * when a store is missing. Install must come before the accessors are used. Uninstall or another
 * Install destroys the current stores, so a reference must not be kept across either.
 */
#include "engine/runner/Services.h"

#include <stdexcept>

namespace fp {

namespace {
struct State {
    std::filesystem::path folder;
    std::unique_ptr<RecordStore> records;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<fp::Localization> localization;
};
State& S() {
    static State s;
    return s;
}
// Kept apart from State: registered at static initialisation and unaffected by Uninstall.
Services::RecordEncoderFactory& Factory() {
    // Created on first call, so a static registrar in another source file can use it whatever the
    // order of static initialisation.
    static Services::RecordEncoderFactory f;
    return f;
}
template <class T>
T& Need(const std::unique_ptr<T>& p, const char* what) {
    if (!p) throw std::logic_error(std::string(what) + " used before Services::Install");
    return *p;
}
} // namespace

RecordStore& Services::Records() { return Need(S().records, "the record store"); }
Preferences& Services::Prefs() { return Need(S().prefs, "the preferences"); }
fp::Localization& Services::Localization() { return Need(S().localization, "the localization table"); }
// One store answers for all three, since Install and Uninstall set and clear them together.
bool Services::Installed() { return S().records != nullptr; }
const std::filesystem::path& Services::DataFolder() { return S().folder; }

void Services::Install(const std::filesystem::path& dataFolder) {
    State& s = S();
    s.folder = dataFolder;
    s.records = std::make_unique<RecordStore>(dataFolder);
    // Calling an empty std::function would throw, so the store keeps its own default when no
    // factory is registered.
    if (Factory()) s.records->SetEncoder(Factory()());
    s.prefs = std::make_unique<Preferences>(dataFolder);
    s.localization = std::make_unique<fp::Localization>();
}

void Services::Uninstall() {
    State& s = S();
    s.records.reset();
    s.prefs.reset();
    s.localization.reset();
    s.folder.clear();
}

void Services::SetRecordEncoderFactory(RecordEncoderFactory factory) { Factory() = std::move(factory); }
bool Services::HasRecordEncoderFactory() { return static_cast<bool>(Factory()); }

} // namespace fp
