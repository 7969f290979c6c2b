// Frostpath: one popup of an item or coins gained (+3) or lost (-3); pooled and reused.
#pragma once

#include "screens/MainMessage.h"

#include <string>

namespace fp {

class ExchangeResourceMessage : public MainMessage {
    FP_TYPE(ExchangeResourceMessage, MainMessage)
public:
    // Seconds after which a shown popup goes back to the pool.
    static constexpr float ReturnToPoolDelay = 2.0f;

    void TryToShowMessage(const std::string& icon, int count);

    static void Describe(TypeBuilder<ExchangeResourceMessage>& t);

private:
    void FadeContent();

    Handle<Image> _itemIcon;
    Handle<Text> _itemCount;
    Color _positiveColor{0.55f, 0.95f, 0.45f, 1};
    Color _negativeColor{0.95f, 0.35f, 0.3f, 1};
};

} // namespace fp
