// Frostpath: the timed real-money offers that pop up when the player's situation suggests one.
#pragma once

#include "economy/InAppSystem.h"
#include "engine/core/Event.h"

namespace fp {

class SpecialOffers {
public:
    // A special offer window opened; interstitials wait until it is over.
    static inline Event<SpecialOfferType> OnStartShowOffer;
    static inline Event<> OnFinishShowOffer;
};

} // namespace fp
