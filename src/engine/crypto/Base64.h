// Frostpath engine: Base64 with the standard alphabet (RFC 4648), '=' padding and no line breaks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

std::string Base64Encode(std::span<const uint8_t> bytes);

// Nothing on a character outside the alphabet, misplaced padding or a length that isn't a multiple
// of four. Trailing whitespace is ignored, since a save file may have been edited and gained a newline.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

} // namespace fp
