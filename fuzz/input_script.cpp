// The headless runner's input script, as --script hands it over.
#include "FuzzSupport.h"

#include "engine/runner/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fp::fuzz::Quiet(), true);
    (void)quiet;
    const fp::Script script = fp::ParseScript(fp::fuzz::Text(data, size), "fuzz.script");
    for (const fp::ScriptCommand& command : script.commands) (void)script.Where(command);
    return 0;
}
