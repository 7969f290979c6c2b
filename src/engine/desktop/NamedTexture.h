// Frostpath desktop: the pictures materials name, made in code until the game ships picture
// files. "Water_00" .. "Water_07" are the ice hole's ripple frames: rings spreading from the
// middle, the frame number moving them on by an eighth of a wave, so the eight loop seamlessly.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fp {

struct TexturePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows from the top
};

// None for a name the game has no picture for.
std::optional<TexturePixels> BuildNamedTexture(std::string_view name);

} // namespace fp
