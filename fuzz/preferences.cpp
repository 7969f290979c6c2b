// preferences.json as found in the data folder, read at start and written back by a change.
#include "FuzzSupport.h"

#include "engine/storage/AtomicFile.h"
#include "engine/storage/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        fp::fuzz::Quiet();
        return fp::fuzz::WorkFolder("preferences");
    }();
    std::filesystem::remove_all(folder);
    fp::WriteFileAtomic(folder / fp::Preferences::kFileName, fp::fuzz::Text(data, size));
    fp::Preferences preferences(folder);
    (void)preferences.GetInt("FPS", 60);
    (void)preferences.GetFloat("Sensitivity", 1.0f);
    (void)preferences.GetString("Language", "English");
    preferences.SetInt("FPS", 30);
    return 0;
}
