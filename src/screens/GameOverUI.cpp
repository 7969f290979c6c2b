#include "screens/GameOverUI.h"

#include "foundation/MoneySource.h"

namespace fp {

FP_REGISTER(GameOverUI);
static const MoneySource reviveCost{GameOverUI::OnRemoveMoney, MoneyKind::Spent};
static const MoneySource boughtCoins{GameOverUI::OnAddInAppMoney, MoneyKind::InApp};

void GameOverUI::Describe(TypeBuilder<GameOverUI>& t) { t.Field("_isShown", &GameOverUI::_isShown); }

} // namespace fp
