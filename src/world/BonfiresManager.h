// Frostpath: the list of a scene's saved bonfires, written under the scene's name followed by
// "Bonfire": the count, then one record per bonfire under the key and a four-digit index.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace fp {

class Bonfire;

class BonfiresManager : public Component {
    FP_TYPE(BonfiresManager, Component)
public:
    static constexpr const char* Suffix = "Bonfire";
    // More than any scene could hold: a count beyond it is a damaged record.
    static constexpr int MaxBonfires = 10000;

    void Init(std::string bonfireTemplate, std::string saveFilename);
    // Each change of the list writes it at once.
    void Add(Bonfire* bonfire);
    void Remove(Bonfire* bonfire);
    void SaveBonfires();
    void LoadBonfires();

    const std::vector<Handle<Bonfire>>& Bonfires() const { return _bonfires; }
    const std::string& SaveFilename() const { return _saveFilename; }
    static std::string RecordKey(const std::string& countKey, int index);

    static void Describe(TypeBuilder<BonfiresManager>& t);

private:
    std::string _bonfireTemplate;
    std::vector<Handle<Bonfire>> _bonfires;
    std::string _saveFilename;
};

} // namespace fp
