// Frostpath engine: the one way the game turns file text into JSON. Whatever a file holds (a
// number beyond a double, nesting a hundred thousand levels deep, bytes that are not text) it
// comes back as a value or as a readable reason, never as an exception or a deep recursion later.
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace fp {

// Objects and arrays nest at most this deep; the game's own files stay below 20. Deeper text is
// damaged: writing it back, copying it or building a scene from it would recurse past the stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

struct JsonTextError {
    std::size_t line = 0;  // where the reading stopped, counted from 1; 0 when not known
    std::string key;       // the last object key read before that point, empty when none
    std::string message;   // what was wrong; may quote the text around the fault

    // "line 3, key 'health'": where, without quoting the file (records may be private)
    std::string Place() const;
    // "line 3, key 'health': number overflow parsing '1e400'"
    std::string Describe() const;
};

// Comments (// and /* */) are allowed only where designers write by hand (content).
std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError& error, bool allowComments = false);

// A JSON number as an integer of type T, or nothing when it has a fraction or T cannot hold it:
// a stored 3000000000 must not become a negative frame rate.
template <class T>
std::optional<T> JsonInteger(const nlohmann::json& j) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
        return static_cast<T>(u);
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if constexpr (Limits::is_signed) {
            if (i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max())) return std::nullopt;
        } else {
            if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
        }
        return static_cast<T>(i);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 2^digits is max + 1 exactly as a double, for every integer width.
        const double above = std::ldexp(1.0, Limits::digits);
        const double lowest = Limits::is_signed ? -above : 0.0;
        if (!(d >= lowest && d < above) || d != std::trunc(d)) return std::nullopt;
        return static_cast<T>(d);
    }
    return std::nullopt;
}

// A JSON number as a float, or nothing when it is not a number or lies beyond a float's range
// (it would read as infinity, which no game value survives).
std::optional<float> JsonFloat(const nlohmann::json& j);

} // namespace fp
