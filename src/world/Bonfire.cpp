#include "world/Bonfire.h"

#include "engine/core/GameObject.h"
#include "world/BonfireHealth.h"
#include "world/BonfireWarmZone.h"

#include <algorithm>

namespace fp {

FP_REGISTER(Bonfire);
FP_REGISTER(BonfireHealth);
FP_REGISTER(BonfireWarmZone);

void Bonfire::Describe(TypeBuilder<Bonfire>& t) {
    t.Field("_fuelValues", &Bonfire::_fuelValues);
}

BonfireHealth* Bonfire::Health() const { return GetGameObject().GetComponentInChildren<BonfireHealth>(true); }

bool Bonfire::CheckCoal() const {
    const BonfireHealth* h = Health();
    if (!h) return false;
    return (h->MaxHealth - h->CurrentHealth) * 0.5f < static_cast<float>(_fuelValues[0]);
}

bool Bonfire::TryAddHealth(BonfireFuelTypes type) {
    BonfireHealth* h = Health();
    if (!h || h->MaxHealth <= 0) return false;
    if (static_cast<float>(h->CurrentHealth) / static_cast<float>(h->MaxHealth) >= 0.97f) return false;
    h->CurrentHealth = std::min(h->MaxHealth, h->CurrentHealth + _fuelValues[static_cast<int>(type)]);
    OnAddingFuel.Raise();
    return true;
}

bool BonfireWarmZone::IsAlive() const {
    const BonfireHealth* h = GetGameObject().GetComponentInParent<BonfireHealth>();
    if (!h) h = GetGameObject().GetComponentInChildren<BonfireHealth>(true);
    return h && h->CurrentHealth > 0 && _aliveKoef > 0;
}

// Until the bonfire's settings give the warmth by distance and fuel, a burning fire warms evenly.
float BonfireWarmZone::GetTemperature(const Vector3&) const { return IsAlive() ? LeastWarmth * _aliveKoef : 0.0f; }

} // namespace fp
