#include "foundation/RecordEncryption.h"

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Kdf.h"
#include "engine/crypto/Rijndael.h"

#include <cstdint>
#include <exception>
#include <span>
#include <utility>
#include <vector>

namespace fp {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. Anything else that a
// decryption produced came from a wrong key or damaged bytes that happened to pad correctly.
bool IsValidUtf8(std::span<const uint8_t> bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t lead = bytes[i];
        std::size_t extra;
        uint32_t min, cp;
        if (lead < 0x80) { ++i; continue; }
        if ((lead & 0xe0) == 0xc0) { extra = 1; min = 0x80; cp = lead & 0x1f; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; min = 0x800; cp = lead & 0x0f; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; min = 0x10000; cp = lead & 0x07; }
        else return false;
        if (bytes.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80) return false;
            cp = cp << 6 | (bytes[i + k] & 0x3f);
        }
        if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

EncryptedRecordEncoder::EncryptedRecordEncoder(std::string password) : _password(std::move(password)) {}

std::string EncryptedRecordEncoder::Encode(std::string_view json) {
    // From OpenSSL, never from the run's seeded generator: a replayed --seed must not replay
    // the salts and IVs of a player's saves.
    const std::vector<uint8_t> salt = RandomBytes(SaltBytes);
    const std::vector<uint8_t> iv = RandomBytes(IvBytes);
    const std::vector<uint8_t> key = Pbkdf2HmacSha1(_password, salt, KdfIterations, KeyBytes);
    const std::vector<uint8_t> cipher = CbcEncrypt(key, iv, AsBytes(json));

    std::vector<uint8_t> stored;
    stored.reserve(salt.size() + iv.size() + cipher.size());
    stored.insert(stored.end(), salt.begin(), salt.end());
    stored.insert(stored.end(), iv.begin(), iv.end());
    stored.insert(stored.end(), cipher.begin(), cipher.end());
    return Base64Encode(stored);
}

std::optional<std::string> EncryptedRecordEncoder::Decode(std::string_view stored) {
    // Callers treat nothing as "unreadable record" and fall back; an exception here would
    // take down a load that could otherwise carry on with defaults.
    try {
        const auto bytes = Base64Decode(stored);
        if (!bytes) {
            Log::Debug("Encrypted record: stored text is not Base64");
            return std::nullopt;
        }
        const std::size_t header = SaltBytes + IvBytes;
        if (bytes->size() < header + IvBytes || (bytes->size() - header) % IvBytes != 0) {
            Log::Debug("Encrypted record: {} bytes is not a salt, an IV and whole cipher blocks", bytes->size());
            return std::nullopt;
        }
        const std::span<const uint8_t> all(*bytes);
        const auto salt = all.first(SaltBytes);
        const auto iv = all.subspan(SaltBytes, IvBytes);
        const auto cipher = all.subspan(header);

        const std::vector<uint8_t> key = Pbkdf2HmacSha1(_password, salt, KdfIterations, KeyBytes);
        const auto plain = CbcDecrypt(key, iv, cipher);
        if (!plain) {
            Log::Debug("Encrypted record: bad padding (damaged, or written with another password)");
            return std::nullopt;
        }
        if (!IsValidUtf8(*plain)) {
            Log::Debug("Encrypted record: decrypted bytes are not UTF-8 (damaged, or another password)");
            return std::nullopt;
        }
        return std::string(plain->begin(), plain->end());
    } catch (const std::exception& e) {
        Log::Warning("Encrypted record: decoding failed: {}", e.what());
        return std::nullopt;
    }
}

} // namespace fp
