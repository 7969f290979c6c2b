// The "Localization" table as translators export it.
#include "FuzzSupport.h"

#include "engine/localization/Localization.h"

// Parses the input as a CSV table, then selects each language it reports and looks up two fixed
// keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser, so logging is silenced once, on the first input.
    static const bool quiet = (fp::fuzz::Quiet(), true);
    (void)quiet;
    fp::Localization table;
    table.LoadCsvText(fp::fuzz::Text(data, size), "Localization.csv");
    for (const std::string& language : table.Languages()) {
        table.SetLanguage(language);
        (void)table.Get("Thought_SpendSomeMoney");
        (void)table.TextIn("Key", language);
    }
    return 0;
}
