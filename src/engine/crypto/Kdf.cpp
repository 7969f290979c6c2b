/*
 * Wraps OpenSSL's PBKDF2 and random generator in functions that return vectors and turn OpenSSL
 * failures into exceptions. OpenSSL takes these lengths as int, so key derivation rejects larger
 * sizes while random generation splits them into chunks. The two functions share no state.
 */
#include "engine/crypto/Kdf.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace fp {

std::vector<uint8_t> Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                    std::size_t length) {
    if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration");
    if (password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX)
        throw std::invalid_argument("PBKDF2 input too long");
    std::vector<uint8_t> key(length);
    // An empty key skips OpenSSL, but only after the arguments have passed the checks.
    if (length == 0) return key;
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), salt.data(), int(salt.size()), iterations,
                               int(length), key.data()) != 1)
        throw std::runtime_error("PBKDF2-HMAC-SHA1 failed");
    return key;
}

std::vector<uint8_t> RandomBytes(std::size_t count) {
    std::vector<uint8_t> bytes(count);
    // RAND_bytes takes an int count; salts and IVs are tiny, but don't truncate silently.
    for (std::size_t at = 0; at < count;) {
        // The minimum is taken as size_t, so a large remainder is capped before it is narrowed to
        // int.
        const int chunk = int(std::min<std::size_t>(count - at, INT_MAX));
        if (RAND_bytes(bytes.data() + at, chunk) != 1) throw std::runtime_error("RAND_bytes failed");
        at += std::size_t(chunk);
    }
    return bytes;
}

} // namespace fp
