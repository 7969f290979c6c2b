// Frostpath: the encrypted stored form of every saved record.
//
// A record file holds one Base64 text (standard alphabet, padded, no line breaks) of
//   salt (32 random bytes) | IV (32 random bytes) | ciphertext
// where the ciphertext is Rijndael with a 256-bit block and 256-bit key, CBC, PKCS#7 padding,
// over the UTF-8 bytes of the record's compact JSON, and the key is
// PBKDF2-HMAC-SHA1(password, salt, 1000 iterations, 32 bytes). Salt and IV are fresh per write.
// Existing saves depend on every one of these numbers: changing any makes them unreadable.
#pragma once

#include "engine/storage/RecordEncoder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fp {

class EncryptedRecordEncoder final : public IRecordEncoder {
public:
    // Default of the record-password setting. Secret in spirit: never log it, nor any derived key.
    static constexpr const char* DefaultPassword = "Tz!4qw&Rn*";

    static constexpr std::size_t SaltBytes = 32;
    static constexpr std::size_t IvBytes = 32; // also the cipher's block size
    static constexpr std::size_t KeyBytes = 32;
    static constexpr int KdfIterations = 1000;

    explicit EncryptedRecordEncoder(std::string password);

    std::string Encode(std::string_view json) override;
    // Nothing, never an exception, for text that isn't Base64, is too short or not whole blocks,
    // has bad padding (which is also what a wrong password usually gives) or doesn't decrypt to UTF-8.
    std::optional<std::string> Decode(std::string_view stored) override;
    // Encoding reads only the password; OpenSSL's random bytes and key derivation are thread-safe.
    bool ConcurrentEncode() const override { return true; }

private:
    std::string _password;
};

} // namespace fp
