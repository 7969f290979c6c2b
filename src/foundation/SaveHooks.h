// Frostpath: what the save system needs of the player and the inventory. The player hub and
// the inventory implement these; until they exist in a scene the save system skips them.
#pragma once

#include "engine/core/Math.h"

namespace fp {

// The inventory's own records (the backpack, hotbar, clothes...).
class IInventoryRecords {
public:
    virtual ~IInventoryRecords() = default;
    virtual void SaveInventoryData() = 0;
    virtual void LoadInventoryData() = 0;
};

// The player's pose and health as a save keeps them.
class IPlayerRecords {
public:
    virtual ~IPlayerRecords() = default;
    virtual Vector3 PlayerPosition() const = 0;
    // The look's target rotations (Euler degrees) of the body and of the camera.
    virtual Vector3 CharacterTargetRotation() const = 0;
    virtual Vector3 CameraTargetRotation() const = 0;
    virtual float CurrentHealth() const = 0;

    // Back at the saved place: position and both rotations.
    virtual void LoadPose(const Vector3& position, const Vector3& characterRotation, const Vector3& cameraRotation) = 0;
    // Arrived on a trip: stand on the arrival point and take its orientation as the look's own.
    virtual void PlaceAtArrival(const Vector3& position, const Vector3& eulerAngles) = 0;
    virtual void LoadHealth(float health) = 0;
};

} // namespace fp
