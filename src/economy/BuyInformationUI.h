// Frostpath: the "bought" window. Over the shop it leads to the pick-up container; over a
// special offer it closes the offer.
#pragma once

#include "foundation/Window.h"

namespace fp {

class Text;

class BuyInformationUI : public Window {
    FP_TYPE(BuyInformationUI, Window)
public:
    Handle<Text> _headerText;
    Handle<Text> _descriptionText;
    Handle<Text> _buttonText;

    void Init() override;
    bool IsOpen() const { return _isOpen; }
    void OnOpenClick();
    void OnCloseOfferClick();

    void Awake() override;
    static void Describe(TypeBuilder<BuyInformationUI>& t);

private:
    void Close();
    bool _isOpen = false;
};

} // namespace fp
