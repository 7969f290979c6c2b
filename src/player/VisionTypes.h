// Frostpath: what one look-ray looks for, and how often it looks.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/TypeInfo.h"

#include <array>

namespace fp {

// The kind of target a ray serves; each kind has its own hit and miss handling in Vision.
enum class VisionTypes : int {
    Pickup = 0, Breakable = 1, Container = 2, Outline = 3, Shelter = 4, Bonfire = 5, Building = 6,
    Workbench = 7, Aim = 8, Fight = 9, Note = 10, MiniGame = 11, Press = 12,
};

// The update tier of a ray; cheap far-away checks run rarely, the aim check very often.
enum class UpdateRayTypes : int { Rarely = 0, Medium = 1, Often = 2, VeryOften = 3 };

inline constexpr int UpdateRayTierCount = 4;

// One ray of the designer's list.
struct VisionData {
    FP_RECORD(VisionData)
    VisionTypes Type = VisionTypes::Pickup;
    int Layer = 0; // physics layer mask the ray tests
    UpdateRayTypes UpdateType = UpdateRayTypes::Medium;
    float Length = 3.0f;
    bool Active = true;

    static void Describe(TypeBuilder<VisionData>& t) {
        t.Field("Type", &VisionData::Type).Field("Layer", &VisionData::Layer).Field("UpdateType", &VisionData::UpdateType)
            .Field("Length", &VisionData::Length).Field("Active", &VisionData::Active);
    }
};

} // namespace fp

FP_ENUM_NAMES(fp::VisionTypes, Pickup, Breakable, Container, Outline, Shelter, Bonfire, Building, Workbench, Aim, Fight,
              Note, MiniGame, Press)
FP_ENUM_NAMES(fp::UpdateRayTypes, Rarely, Medium, Often, VeryOften)
