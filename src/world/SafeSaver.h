// Frostpath: the safe's record: its code, drawn once per new game, and whether it was opened.
#pragma once

#include "foundation/SaveableBehaviour.h"

#include <string>
#include <vector>

namespace fp {

class SafeMiniGame;

struct SafeData {
    FP_RECORD(SafeData)
    std::vector<int> Code; // one digit per entry, in entry order
    int CodeLength = 0;
    bool IsOpen = false;
    static void Describe(TypeBuilder<SafeData>& t);
};

class SafeSaver : public SaveableBehaviour {
    FP_TYPE(SafeSaver, SaveableBehaviour)
public:
    static constexpr const char* SaveFilename = "Scene04_Safe";
    static constexpr const char* RecordKey = SaveFilename;

    int _codeLength = 3; // digits of a new code
    Handle<SafeMiniGame> _safeMiniGame;

    // Without a record a fresh code is drawn; it is first written by the next full save.
    void Load() override;
    void Save() override;
    void Initialize() override;
    static void Clear();

    void OnOpenSafe() { _data.IsOpen = true; }
    // The code's digits one after another ("514").
    std::string GetCodeAsString() const;
    const SafeData& Data() const { return _data; }

    static void Describe(TypeBuilder<SafeSaver>& t);

private:
    SafeData _data;
};

} // namespace fp
