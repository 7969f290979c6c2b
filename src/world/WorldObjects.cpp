// Registration and the small behaviours of the world objects the player's context button uses.
#include "world/OutOfLevelDefender.h"
#include "world/Shelter.h"

#include "engine/core/GameObject.h"

namespace fp {

FP_REGISTER(Shelter);
FP_REGISTER(OutOfLevelDefender);

} // namespace fp
