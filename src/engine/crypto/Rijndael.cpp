/*
 * Implements the Rijndael block cipher for 16, 24 and 32-byte keys and blocks, and CBC mode with
 * PKCS#7 padding on top of it. Lookup tables are computed at compile time; the constructor then
 * derives the byte permutations and round keys that both block functions only read. The CBC
 * functions build a cipher per call and take the block size from the IV's length, so a 32-byte IV
 * selects 32-byte blocks, which AES doesn't have.
 */
#include "engine/crypto/Rijndael.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace fp {
namespace {

// GF(2^8) with the Rijndael polynomial x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t XTime(uint8_t a) { return uint8_t((a << 1) ^ ((a & 0x80) ? 0x1b : 0)); }

// Shift-and-add multiplication with XOR as the addition: a doubles as b loses its low bit.
// Mul(0x80, 3) is 0x80 ^ XTime(0x80) = 0x80 ^ 0x1b = 0x9b.
constexpr uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    for (; b; b >>= 1, a = XTime(a))
        if (b & 1) product ^= a;
    return product;
}

using ByteTable = std::array<uint8_t, 256>;

// The tables are derived rather than pasted, so a typo in a 256-entry literal can't hide in them.
constexpr ByteTable MakeSBox() {
    ByteTable box{};
    for (int x = 0; x < 256; ++x) {
        // Multiplicative inverse as x^254 (0 maps to 0), then the affine transform.
        uint8_t inv = 1, base = uint8_t(x);
        // Square-and-multiply: 254 has every bit set but the lowest, so inv collects x^2, x^4 and
        // so on up to x^128.
        for (int e = 254; e; e >>= 1, base = Mul(base, base))
            if (e & 1) inv = Mul(inv, base);
        if (x == 0) inv = 0;
        uint8_t s = inv;
        // XORs in the inverse rotated left by 1 to 4 bits. For x = 1 that makes s = 0x1f, and the
        // table entry 0x1f ^ 0x63 = 0x7c.
        for (int r = 1; r <= 4; ++r) s ^= uint8_t((inv << r) | (inv >> (8 - r)));
        box[x] = uint8_t(s ^ 0x63);
    }
    return box;
}

// Relies on box being a permutation; a repeated value would leave some entries of the inverse at
// zero.
constexpr ByteTable MakeInverse(const ByteTable& box) {
    ByteTable inv{};
    for (int x = 0; x < 256; ++x) inv[box[x]] = uint8_t(x);
    return inv;
}

// Decryption multiplies by larger factors than encryption, so each product becomes a lookup
// instead of a loop in Mul.
constexpr ByteTable MakeMulTable(uint8_t factor) {
    ByteTable t{};
    for (int x = 0; x < 256; ++x) t[x] = Mul(uint8_t(x), factor);
    return t;
}

constexpr ByteTable SBox = MakeSBox();
constexpr ByteTable InvSBox = MakeInverse(SBox);
constexpr ByteTable Mul9 = MakeMulTable(9);
constexpr ByteTable Mul11 = MakeMulTable(11);
constexpr ByteTable Mul13 = MakeMulTable(13);
constexpr ByteTable Mul14 = MakeMulTable(14);

// Spot checks against known S-box values, so a mistake in the derivation stops the build.
static_assert(SBox[0x00] == 0x63 && SBox[0x53] == 0xed && SBox[0xff] == 0x16);
static_assert(InvSBox[0x63] == 0x00);

// How far rows 1..3 rotate, by block length in columns (Nb = 4, 6, 8).
constexpr std::array<uint8_t, 3> ShiftOffsets(int nb) {
    if (nb == 8) return {1, 3, 4};
    return {1, 2, 3};
}

void AddRoundKey(uint8_t* state, const uint8_t* roundKey, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) state[i] ^= roundKey[i];
}

void MixColumns(uint8_t* state, int nb) {
    for (int c = 0; c < nb; ++c) {
        uint8_t* col = state + 4 * c;
        // Copies are needed because each output byte depends on all four inputs. The column db 13
        // 53 45 has all = de, so its first byte becomes db ^ de ^ XTime(c8) = 8e.
        const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        const uint8_t all = a0 ^ a1 ^ a2 ^ a3;
        // 2a ^ 3b ^ c ^ d == a ^ all ^ 2(a ^ b)
        col[0] = uint8_t(a0 ^ all ^ XTime(a0 ^ a1));
        col[1] = uint8_t(a1 ^ all ^ XTime(a1 ^ a2));
        col[2] = uint8_t(a2 ^ all ^ XTime(a2 ^ a3));
        col[3] = uint8_t(a3 ^ all ^ XTime(a3 ^ a0));
    }
}

void InvMixColumns(uint8_t* state, int nb) {
    for (int c = 0; c < nb; ++c) {
        uint8_t* col = state + 4 * c;
        const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        // Undoes MixColumns; the factors 14, 11, 13, 9 rotate one place to the right with each
        // row.
        col[0] = Mul14[a0] ^ Mul11[a1] ^ Mul13[a2] ^ Mul9[a3];
        col[1] = Mul9[a0] ^ Mul14[a1] ^ Mul11[a2] ^ Mul13[a3];
        col[2] = Mul13[a0] ^ Mul9[a1] ^ Mul14[a2] ^ Mul11[a3];
        col[3] = Mul11[a0] ^ Mul13[a1] ^ Mul9[a2] ^ Mul14[a3];
    }
}

void CheckSize(std::size_t bytes, const char* what) {
    if (!Rijndael::IsValidSize(bytes))
        throw std::invalid_argument(std::string("Rijndael: ") + what + " must be 16, 24 or 32 bytes, not " +
                                    std::to_string(bytes));
}

} // namespace

bool Rijndael::IsValidSize(std::size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }

Rijndael::Rijndael(std::span<const uint8_t> key, std::size_t blockBytes) {
    CheckSize(key.size(), "key");
    CheckSize(blockBytes, "block");
    const int nk = int(key.size() / 4);
    _nb = int(blockBytes / 4);
    // The larger of key and block sets the round count: 10 when both are 16 bytes, 14 as soon as
    // either is 32.
    _rounds = std::max(_nb, nk) + 6;

    // State byte (row r, column c) sits at r + 4c; ShiftRows moves row r left by its offset.
    const auto offsets = ShiftOffsets(_nb);
    for (int c = 0; c < _nb; ++c) {
        for (int r = 0; r < 4; ++r) {
            const int offset = r == 0 ? 0 : offsets[r - 1];
            // Both tables say where a byte comes from, not where it goes. With four columns, row 1
            // of column 3 (index 13) is read from index 1, and _unshiftFrom[1] is 13 in turn.
            _shiftFrom[r + 4 * c] = uint8_t(r + 4 * ((c + offset) % _nb));
            // Adding _nb keeps the left side of % from going negative.
            _unshiftFrom[r + 4 * c] = uint8_t(r + 4 * ((c - offset + _nb) % _nb));
        }
    }

    // Key schedule over 4-byte words; word i is column i % Nb of round key i / Nb.
    const int words = _nb * (_rounds + 1);
    // One round key more than there are rounds, for the initial AddRoundKey: 11 * 16 = 176 bytes
    // when key and block are both 16.
    _roundKeys.resize(std::size_t(words) * 4);
    std::copy(key.begin(), key.end(), _roundKeys.begin());
    uint8_t rcon = 0x01;
    for (int i = nk; i < words; ++i) {
        uint8_t temp[4];
        std::copy_n(&_roundKeys[std::size_t(i - 1) * 4], 4, temp);
        // Once per key length the previous word is rotated by one byte, substituted and mixed with
        // rcon. The first byte is saved because it is overwritten before temp[3] needs it.
        if (i % nk == 0) {
            const uint8_t first = temp[0];
            temp[0] = uint8_t(SBox[temp[1]] ^ rcon);
            temp[1] = SBox[temp[2]];
            temp[2] = SBox[temp[3]];
            temp[3] = SBox[first];
            // Doubling in the field rather than as an integer takes 0x80 to 0x1b, which a 16-byte
            // key with 16-byte blocks reaches at word 36.
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            for (uint8_t& b : temp) b = SBox[b];
        }
        for (int b = 0; b < 4; ++b)
            _roundKeys[std::size_t(i) * 4 + b] = uint8_t(_roundKeys[std::size_t(i - nk) * 4 + b] ^ temp[b]);
    }
}

// Input is copied into state first, so in and out may be the same buffer, as CbcEncrypt has it.
void Rijndael::EncryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const {
    const std::size_t bytes = BlockBytes();
    if (in.size() != bytes || out.size() != bytes) throw std::invalid_argument("Rijndael: wrong block length");

    uint8_t state[MaxBlockBytes], shifted[MaxBlockBytes];
    std::copy(in.begin(), in.end(), state);
    AddRoundKey(state, _roundKeys.data(), bytes);
    for (int round = 1; round <= _rounds; ++round) {
        // SubBytes and ShiftRows in one pass; they commute, being per-byte and a permutation.
        for (std::size_t i = 0; i < bytes; ++i) shifted[i] = SBox[state[_shiftFrom[i]]];
        std::copy_n(shifted, bytes, state);
        // The last round leaves out MixColumns, and DecryptBlock skips the inverse in the same
        // round.
        if (round != _rounds) MixColumns(state, _nb);
        AddRoundKey(state, &_roundKeys[std::size_t(round) * bytes], bytes);
    }
    std::copy_n(state, bytes, out.begin());
}

// Runs the encryption steps backwards with the same round keys, last one first. Each round removes
// its key before undoing MixColumns, since encryption added it afterwards.
void Rijndael::DecryptBlock(std::span<const uint8_t> in, std::span<uint8_t> out) const {
    const std::size_t bytes = BlockBytes();
    if (in.size() != bytes || out.size() != bytes) throw std::invalid_argument("Rijndael: wrong block length");

    uint8_t state[MaxBlockBytes], shifted[MaxBlockBytes];
    std::copy(in.begin(), in.end(), state);
    for (int round = _rounds; round >= 1; --round) {
        AddRoundKey(state, &_roundKeys[std::size_t(round) * bytes], bytes);
        if (round != _rounds) InvMixColumns(state, _nb);
        for (std::size_t i = 0; i < bytes; ++i) shifted[i] = InvSBox[state[_unshiftFrom[i]]];
        std::copy_n(shifted, bytes, state);
    }
    AddRoundKey(state, _roundKeys.data(), bytes);
    std::copy_n(state, bytes, out.begin());
}

std::vector<uint8_t> CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                std::span<const uint8_t> plaintext) {
    CheckSize(iv.size(), "IV");
    const Rijndael cipher(key, iv.size());
    const std::size_t block = iv.size();
    // PKCS#7 always adds padding, a whole block of it when the text already fills its last block,
    // so the last byte can always be read as the padding length.
    const std::size_t pad = block - plaintext.size() % block;
    // Twenty bytes with a 16-byte block get twelve bytes of value 12, giving 32 in all. The
    // padding is at most 32, so it fits in a byte.
    std::vector<uint8_t> out(plaintext.begin(), plaintext.end());
    out.insert(out.end(), pad, uint8_t(pad));

    const uint8_t* chain = iv.data();
    for (std::size_t at = 0; at < out.size(); at += block) {
        std::span<uint8_t> current(out.data() + at, block);
        for (std::size_t i = 0; i < block; ++i) current[i] ^= chain[i];
        cipher.EncryptBlock(current, current);
        // Encryption was done in place, so current now holds the ciphertext that the next block is
        // XORed with. The vector no longer grows, which keeps the pointer valid.
        chain = current.data();
    }
    return out;
}

// A bad key or IV size throws, while a ciphertext of the wrong length or with malformed padding
// gives nothing.
std::optional<std::vector<uint8_t>> CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                               std::span<const uint8_t> ciphertext) {
    CheckSize(iv.size(), "IV");
    const Rijndael cipher(key, iv.size());
    const std::size_t block = iv.size();
    if (ciphertext.empty() || ciphertext.size() % block != 0) return std::nullopt;

    std::vector<uint8_t> out(ciphertext.size());
    const uint8_t* chain = iv.data();
    for (std::size_t at = 0; at < ciphertext.size(); at += block) {
        std::span<uint8_t> current(out.data() + at, block);
        cipher.DecryptBlock(ciphertext.subspan(at, block), current);
        for (std::size_t i = 0; i < block; ++i) current[i] ^= chain[i];
        // Chains from the ciphertext, not from out, which already holds plaintext at this point.
        chain = ciphertext.data() + at;
    }

    const std::size_t pad = out.back();
    // The upper bound also keeps out.size() - pad from wrapping below zero, as out holds at least
    // one block.
    if (pad == 0 || pad > block) return std::nullopt;
    for (std::size_t i = out.size() - pad; i < out.size(); ++i)
        if (out[i] != pad) return std::nullopt;
    out.resize(out.size() - pad);
    return out;
}

} // namespace fp
