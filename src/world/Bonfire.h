// Frostpath: a bonfire that takes fuel from the player's context button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <array>

namespace fp {

class BonfireHealth;

enum class BonfireFuelTypes : int { Coal = 0, Wood = 1, Branch = 2 };

class Bonfire : public Component {
    FP_TYPE(Bonfire, Component)
public:
    // Burn minutes each fuel gives, by BonfireFuelTypes.
    std::array<int, 3> _fuelValues{120, 60, 20};

    // Whether coal is worth it: half the missing burn minutes are below the coal's value.
    bool CheckCoal() const;
    // False when the fire is nearly full (97 % or more); otherwise adds the fuel's minutes.
    bool TryAddHealth(BonfireFuelTypes type);

    static inline Event<> OnAddingFuel;

    static void Describe(TypeBuilder<Bonfire>& t);

private:
    BonfireHealth* Health() const;
};

} // namespace fp

FP_ENUM_NAMES(fp::BonfireFuelTypes, Coal, Wood, Branch)
