// Frostpath: what the ground is made of, for the step sounds. Scene colliders the player walks
// into carry a Surface; the player's SurfaceHandler tells the sound layer which clips to use.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace fp {

enum class SurfaceType : int { Snow = 0, Ice = 1, Wood = 2, Stone = 3, Metal = 4, Concrete = 5, Bush = 6 };

class Surface : public Component {
    FP_TYPE(Surface, Component)
public:
    // Saved and loaded as "Type"; the member name is taken by the type registry's Type().
    SurfaceType SurfaceKind = SurfaceType::Snow;

    static void Describe(TypeBuilder<Surface>& t);
};

struct SurfaceSound {
    FP_RECORD(SurfaceSound)
    SurfaceType Type = SurfaceType::Snow;
    std::vector<AudioClip> StepSounds;

    static void Describe(TypeBuilder<SurfaceSound>& t);
};

} // namespace fp

FP_ENUM_NAMES(fp::SurfaceType, Snow, Ice, Wood, Stone, Metal, Concrete, Bush)
