#include "screens/GameUI.h"

#include "player/PlayerManager.h"

namespace fp {
FP_REGISTER(GameUI);

void GameUI::Describe(TypeBuilder<GameUI>& t) {
    t.Field("_cookButton", &GameUI::_cookButton).Field("_inventoryButton", &GameUI::_inventoryButton);
    t.Method("OnInventoryButtonPressed", &GameUI::OnInventoryButtonPressed);
}

void GameUI::OnInventoryButtonPressed() {
    if (_player) _player->TryOpenInventory();
}

} // namespace fp
