// Frostpath: the timed real-money offers that pop up when the player's situation suggests one.
#pragma once

#include "economy/InAppSystem.h"
#include "engine/core/Event.h"

#include <string>

namespace fp {

class SpecialOffers {
public:
    // A special offer window opened; interstitials wait until it is over.
    static inline Event<SpecialOfferType> OnStartShowOffer;
    static inline Event<> OnFinishShowOffer;
    static inline Event<int> OnAddInAppMoney;
    static inline Event<int, std::string, std::string> OnBuyCurrencyWithInApp;
    static inline Event<std::string, int, std::string, std::string, std::string> OnInApp;
};

} // namespace fp
