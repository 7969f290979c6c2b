// Designer data: one asset file and one scene, loaded the way a start-up and a scene change do.
#include "FuzzSupport.h"

#include "engine/core/Engine.h"
#include "engine/storage/AtomicFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        fp::fuzz::Quiet();
        return fp::fuzz::WorkFolder("content");
    }();
    const std::string_view text = fp::fuzz::Text(data, size);
    std::filesystem::remove_all(folder);
    fp::WriteFileAtomic(folder / "assets" / "Fuzz.json", text);
    fp::WriteFileAtomic(folder / "templates" / "Fuzz.json", text);
    fp::WriteFileAtomic(folder / "scenes" / "Fuzz.json", text);
    fp::EngineOptions options;
    options.contentDir = folder;
    fp::Engine engine(options);
    if (engine.LoadSceneNow("Fuzz")) engine.RunFrames(2, 1.0f / 60.0f);
    (void)engine.Instantiate("Fuzz");
    return 0;
}
