// Frostpath engine: key derivation and secure random bytes, both from OpenSSL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace fp {

// PBKDF2 (RFC 8018) with HMAC-SHA1 as the PRF; `length` bytes of key.
// Throws std::invalid_argument on iterations < 1, std::runtime_error if OpenSSL fails.
std::vector<uint8_t> Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                    std::size_t length);

// Bytes from the system's cryptographic generator, for salts and IVs. Deliberately not the
// game's seeded generator (Random::Run()): a replayed seed must never replay these.
// Throws std::runtime_error if the generator can't deliver.
std::vector<uint8_t> RandomBytes(std::size_t count);

} // namespace fp
