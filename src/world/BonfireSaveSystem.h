// Frostpath: the scene's bonfires in the save cycle (a scene singleton, forgotten on scene
// exit). It keeps them in the "Bonfires Manager" object it makes when it registers.
#pragma once

#include "foundation/SingletonBehaviour.h"

#include <string>

namespace fp {

class Bonfire;
class BonfiresManager;

class BonfireSaveSystem : public SingletonBehaviour<BonfireSaveSystem> {
    FP_TYPE(BonfireSaveSystem, Component)
public:
    // The template a saved bonfire is made again from.
    std::string _bonfireTemplate = "BonfireModel";

    // Called by the save system in its fixed order.
    void Save();
    void Load();
    void Add(Bonfire* bonfire);
    void Remove(Bonfire* bonfire);
    BonfiresManager* Manager() const { return _bonfireManager.Get(); }

    static void Describe(TypeBuilder<BonfireSaveSystem>& t);

protected:
    void AfterInit() override;

private:
    Handle<BonfiresManager> _bonfireManager;
};

} // namespace fp
