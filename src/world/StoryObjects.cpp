#include "world/StoryObjects.h"

#include "foundation/GameRecords.h"

namespace fp {

FP_REGISTER(GateKPP);
FP_REGISTER(BuildableObject);
FP_REGISTER(HeatableObject);
FP_REGISTER(Elevator);
FP_REGISTER(WinchHolder);
FP_REGISTER(SafeSaver);

void ClearStoryRecord(const char* key) { GameRecords::DeleteIfExists(key); }

} // namespace fp
