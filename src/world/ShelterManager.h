// Frostpath: the list of a scene's saved shelters, written under the scene's name followed by
// "Shelter": the count, then one record per shelter under the key and a four-digit index.
#pragma once

#include "engine/core/Component.h"
#include "world/Shelter.h"

#include <memory>
#include <string>
#include <vector>

namespace fp {

class ShelterManager : public Component {
    FP_TYPE(ShelterManager, Component)
public:
    static constexpr const char* Suffix = "Shelter";
    // More than any scene could hold: a count beyond it is a damaged record.
    static constexpr int MaxShelters = 10000;

    void Init(std::string shelterTemplate, std::string saveFilename);
    // Nothing is written until the next save, which takes the shelter's pose as it stands then.
    void Add(std::shared_ptr<Shelter::ShelterData> record, Shelter* shelter);
    void Remove(const std::shared_ptr<Shelter::ShelterData>& record);
    void SaveShelters();
    void LoadShelters();

    size_t Count() const { return _shelters.size(); }
    int CountForDump() const { return static_cast<int>(_shelters.size()); }
    const std::string& SaveFilename() const { return _saveFilename; }
    static std::string RecordKey(const std::string& countKey, int index);

    static void Describe(TypeBuilder<ShelterManager>& t);

private:
    std::string _shelterTemplate;
    struct Entry {
        std::shared_ptr<Shelter::ShelterData> record;
        Handle<Shelter> shelter;
    };
    std::vector<Entry> _shelters;
    std::string _saveFilename;
};

} // namespace fp
