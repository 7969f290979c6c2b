// Frostpath: reading the remote configuration's values. They are text typed into a web console,
// so a decimal may come with a dot or a comma whatever the device's locale.
#pragma once

#include <optional>
#include <string_view>

namespace fp {

// The whole text (blanks around it allowed) as a finite decimal number with a dot or a comma.
std::optional<float> ParseRemoteDecimal(std::string_view text);

// A factor that scales a rule of the game: text that does not parse, and zero or a negative
// value (which would stop or reverse the rule), is refused with a warning naming the key.
std::optional<float> ParseRemoteFactor(std::string_view key, std::string_view text);

} // namespace fp
