/*
 * Makes the pixels of the water frames from two sine patterns. BuildNamedTexture accepts a name
 * only if it has the exact form of a frame, then Ripples draws that frame; nothing is kept between
 * calls, so the same name gives the same pixels.
 */
#include "engine/desktop/NamedTexture.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace fp {

namespace {

constexpr int kWaterSize = 64;
constexpr int kWaterFrames = 8;

TexturePixels Ripples(int frame) {
    TexturePixels t{kWaterSize, kWaterSize, {}};
    t.rgba.reserve(static_cast<size_t>(kWaterSize) * kWaterSize * 4);
    // Frame 2 gives 0.25, a quarter wave; frame 8 would equal frame 0, which closes the loop.
    const float phase = static_cast<float>(frame % kWaterFrames) / kWaterFrames;
    for (int y = 0; y < kWaterSize; ++y) {
        for (int x = 0; x < kWaterSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kWaterSize - 0.5f, v = (static_cast<float>(y) + 0.5f) / kWaterSize - 0.5f;
            // Three whole waves from the middle to the edge and two across, both moving with the frame.
            const float rings = std::sin(2 * math::Pi * (6 * std::sqrt(u * u + v * v) - phase));
            const float swell = std::sin(2 * math::Pi * (2 * (u + v) + phase));
            // Light enough that the material's own colour still reads as the water's.
            const float light = 0.78f + 0.16f * rings + 0.06f * swell;
            const auto shade = static_cast<uint8_t>(std::lround(std::fmin(std::fmax(light, 0.0f), 1.0f) * 255));
            t.rgba.insert(t.rgba.end(), {shade, shade, static_cast<uint8_t>(std::min(255, shade + 12)), 255});
        }
    }
    return t;
}

} // namespace

std::optional<TexturePixels> BuildNamedTexture(std::string_view name) {
    constexpr std::string_view water = "Water_";
    // The length is fixed too, so "Water_3" and "Water_003" are refused.
    if (name.size() != water.size() + 2 || name.substr(0, water.size()) != water) return std::nullopt;
    int frame = -1;
    const std::string_view digits = name.substr(water.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
    // Needs both characters used and the frame in range: "Water_3x" stops early, "Water_-1" reads
    // as -1 and "Water_08" is past the last frame.
    if (error != std::errc{} || end != digits.data() + digits.size() || frame < 0 || frame >= kWaterFrames) return std::nullopt;
    return Ripples(frame);
}

} // namespace fp
