// Registration of the world's item stores and the workbench, so scenes can name them.
#include "items/ItemsContainer.h"
#include "items/Workbench.h"

#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"

namespace fp {
FP_REGISTER(ItemsContainer);
FP_REGISTER(Workbench);

// A new game forgets each scene's container count; the numbered records stay, unread without it.
static const SaveParticipant containers{{
    .key = "Container",
    .order = SaveOrder::Containers,
    .newGame = [] { DeleteSceneRecords("Container"); },
}};
static const SaveParticipant randomChest{{
    .key = "RandomChestData",
    .order = SaveOrder::RandomChest,
    .newGame = [] { GameRecords::DeleteIfExists("RandomChestData"); },
}};
} // namespace fp
