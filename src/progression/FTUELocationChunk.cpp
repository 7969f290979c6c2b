/*
 * Writes the value 1 under the scene object's name when the player enters the trigger outside a
 * tutorial.
 */
#include "progression/FTUELocationChunk.h"

#include "engine/physics/Collider.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "player/PlayerManager.h"

namespace fp {

FP_REGISTER(FTUELocationChunk);

void FTUELocationChunk::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().GetComponent<PlayerManager>() || !Services::Installed()) return;
    const GameController* game = GameController::Instance();
    if (!game || game->IsTutorial) return;
    Preferences& prefs = Services::Prefs();
    const std::string& key = GetGameObject().Name();
    // An existing key means the visit is already recorded, so later entries change nothing; chunks
    // that share a name share one record.
    if (prefs.HasKey(key) || !prefs.HasKey(Initializer::AnalyticFTUETutorial)) return;
    prefs.SetInt(key, 1);
}

} // namespace fp
