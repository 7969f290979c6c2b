// Frostpath: the scene's shelters in the save cycle (a scene singleton, forgotten on scene exit).
// It keeps the scene's list of shelter records on an object of its own.
#pragma once

#include "foundation/SingletonBehaviour.h"

#include <string>

namespace fp {

class ShelterManager;

class ShelterSaveSystem : public SingletonBehaviour<ShelterSaveSystem> {
    FP_TYPE(ShelterSaveSystem, Component)
public:
    // Called by the save system in its fixed order.
    void Save();
    void Load();

    ShelterManager* Manager() const { return _shelterManager.Get(); }

    static void Describe(TypeBuilder<ShelterSaveSystem>& t);

protected:
    void AfterInit() override;

private:
    std::string _shelterTemplate = "ShelterModel";
    Handle<ShelterManager> _shelterManager;
};

} // namespace fp
