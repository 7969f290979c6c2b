// Frostpath engine: the Rijndael block cipher, with CBC and PKCS#7 padding on top.
// Our saves use a 256-bit block, which AES (Rijndael fixed at 128) libraries don't offer,
// so the cipher is our own. It covers every block and key size of 128, 192 and 256 bits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fp {

class Rijndael {
public:
    static constexpr std::size_t MaxBlockBytes = 32;

    // True for 16, 24 and 32: the only block and key sizes Rijndael defines.
    static bool IsValidSize(std::size_t bytes);

    // Expands the key once for both directions. Throws std::invalid_argument on a size
    // other than 16, 24 or 32 bytes for either the key or the block.
    Rijndael(std::span<const uint8_t> key, std::size_t blockBytes);

    std::size_t BlockBytes() const { return std::size_t(_nb) * 4; }
    int Rounds() const { return _rounds; }

    // One block each; `in` and `out` are BlockBytes() long and may be the same memory.
    void EncryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const;
    void DecryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const;

private:
    int _nb;     // block length in 32-bit columns
    int _rounds; // max(Nb, Nk) + 6
    // ShiftRows as a gather: byte i of the shifted state comes from byte _shiftFrom[i].
    std::array<uint8_t, MaxBlockBytes> _shiftFrom{};
    std::array<uint8_t, MaxBlockBytes> _unshiftFrom{};
    // Round keys laid out like the state (column-major), one block per round, rounds 0..Nr.
    std::vector<uint8_t> _roundKeys;
};

// CBC over whole blocks, padded with PKCS#7 to a multiple of the block size; the block size
// is taken from the IV (16, 24 or 32 bytes). Throws std::invalid_argument on a bad key or IV size.
std::vector<uint8_t> CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                std::span<const uint8_t> plaintext);

// Nothing when the ciphertext is empty or not whole blocks, or when any padding byte is wrong.
// Throws std::invalid_argument on a bad key or IV size, like CbcEncrypt.
std::optional<std::vector<uint8_t>> CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                               std::span<const uint8_t> ciphertext);

} // namespace fp
