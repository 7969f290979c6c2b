/*
 * Turns console text into a float: one function trims it, unifies the separator and insists that
 * the whole text parses, the other adds the positive-only rule.
 */
#include "foundation/RemoteValue.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace fp {

std::optional<float> ParseRemoteDecimal(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars accepts a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::string normalized(text);
    std::replace(normalized.begin(), normalized.end(), ',', '.');
    float value = 0;
    const char* end = normalized.data() + normalized.size();
    // Independent of the locale. The end check refuses leftovers: "1,5" gives 1.5, but "1,000.5"
    // becomes "1.000.5", stops at the second dot and is refused, as is "1e5".
    auto [stop, ec] = std::from_chars(normalized.data(), end, value, std::chars_format::fixed);
    if (ec != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> ParseRemoteFactor(std::string_view key, std::string_view text) {
    const auto value = ParseRemoteDecimal(text);
    if (!value || *value <= 0) {
        Log::Warning("Remote factor {} = '{}' is not a positive number; the current value stays", key, text);
        return std::nullopt;
    }
    return value;
}

} // namespace fp
