#include "items/ContainerItemsView.h"

#include "foundation/MoneySource.h"

namespace fp {

// The money record takes the advert's extra coins into its rewarded-advert bucket.
static const MoneySource containerAdvertCoins{ContainerItemsView::OnGettingRVMoney, MoneyKind::RewardedVideo};

} // namespace fp
