/*
 * Checks the crypto helpers against published answers, round trips and malformed input: the
 * Rijndael block cipher, CBC with padding, Base64, PBKDF2 and random bytes. Small builders turn
 * hex, text and counting patterns into byte vectors that the tests feed in. The block cipher is
 * tested first by itself, then through CbcEncrypt and CbcDecrypt, where the length of the IV
 * selects the block size. Two kinds of failure are kept apart: sizes or counts the caller got
 * wrong throw std::invalid_argument, while data that does not decode yields std::nullopt.
 */
#include "engine/crypto/Base64.h"
#include "engine/crypto/Kdf.h"
#include "engine/crypto/Rijndael.h"
#include "support/Mcrypt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fp {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads two digits per byte. An odd digit at the end is dropped without notice, so a mistyped
// vector shows up as a wrong length.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Counts upward from first and wraps after 255, which gives neighbouring bytes different values,
// so that swapped or shifted bytes show.
Bytes Sequence(std::size_t n, uint8_t first = 0) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = uint8_t(first + i);
    return out;
}

// ---- Rijndael block cipher -------------------------------------------------------------------

struct BlockVector {
    // Doubles as the test name suffix, so it has to be unique and may hold only letters, digits
    // and underscores.
    const char* name;
    const char* key;
    // Its length also sets the block size: 32 hex digits mean a 16-byte block, 48 mean 24 and 64
    // mean 32.
    const char* plain;
    const char* cipher;
};

// The AES cases are FIPS-197 appendix C. The 256-bit block cases use the key and plaintext of the
// worked example in the original Rijndael proposal, and NESSIE's Rijndael-256-256 / 256-192 sets.
const BlockVector BlockVectors[] = {
    {"aes128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"aes192", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"aes256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
     "8ea2b7ca516745bfeafc49904b496089"},
    {"block256_key128", "2b7e151628aed2a6abf7158809cf4f3c",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
    {"block256_key192", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da5",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "5d7101727bb25781bf6715b0e6955282b9610e23a43c2eb062699f0ebf5887b2"},
    {"block256_key256", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    {"block256_key256_topbit", "8000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277"},
    {"block256_key256_ptbit", "0000000000000000000000000000000000000000000000000000000000000000",
     "8000000000000000000000000000000000000000000000000000000000000000",
     "159a08e46e616e6e9978502010daff922eb362e77dcaaf02eaeb7354eb8b8dba"},
    {"block192_key256_topbit", "8000000000000000000000000000000000000000000000000000000000000000",
     "000000000000000000000000000000000000000000000000", "06eb844dec23f29f029be85fdce578cec5c663ce0c70403c"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlockVector. Without it a failing case would be printed as raw bytes.
void PrintTo(const BlockVector& v, std::ostream* os) { *os << v.name; }

class RijndaelKnownAnswer : public testing::TestWithParam<BlockVector> {};

TEST_P(RijndaelKnownAnswer, EncryptsAndDecrypts) {
    const BlockVector& v = GetParam();
    const Bytes key = FromHex(v.key), plain = FromHex(v.plain), cipher = FromHex(v.cipher);
    const Rijndael rijndael(key, plain.size());

    Bytes out(plain.size());
    rijndael.EncryptBlock(plain, out);
    EXPECT_EQ(out, cipher);
    // Starts from the published ciphertext and not from the result above, so decryption is judged
    // independently when encryption fails.
    rijndael.DecryptBlock(cipher, out);
    EXPECT_EQ(out, plain);
}

INSTANTIATE_TEST_SUITE_P(Vectors, RijndaelKnownAnswer, testing::ValuesIn(BlockVectors),
                         [](const auto& info) { return std::string(info.param.name); });

// NESSIE's "iterated 1000 times" entries: a fault that only shows on some inputs has 1000 chances.
TEST(Rijndael, IteratedEncryptionMatchesNessie) {
    // The block size is in bytes, and after1000 is the hex of the block after the last round.
    struct Case {
        std::size_t block;
        const char* after1000;
    };
    const Case cases[] = {
        {32, "16990d2f01f21a61678538bd10f1f231a1dcb8d4e73cddf6a33b5b5fa2368e14"},
        {24, "3e5eccd1ec6b225e4af1992bcca9253bd16da75ffe590545"},
    };
    const Bytes key = FromHex("8000000000000000000000000000000000000000000000000000000000000000");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        const Rijndael rijndael(key, c.block);
        Bytes block(c.block, 0);
        // Each output becomes the next input, so one wrong round spoils everything after it. Using
        // the same buffer twice also requires the cipher to finish reading a block before
        // overwriting it.
        for (int i = 0; i < 1000; ++i) rijndael.EncryptBlock(block, block); // in place on purpose
        EXPECT_EQ(block, FromHex(c.after1000));
        // Undoing the 1000 rounds must arrive back at the starting block.
        for (int i = 0; i < 1000; ++i) rijndael.DecryptBlock(block, block);
        EXPECT_EQ(block, Bytes(c.block, 0));
    }
}

TEST(Rijndael, RejectsSizesItDoesNotDefine) {
    // Each bad size is paired with a valid 32 for the other argument, so the exception can only
    // come from the size under test. 20 and 28 are whole numbers of 4-byte words and are still
    // refused.
    for (std::size_t bad : {0, 8, 15, 17, 20, 28, 31, 33, 64}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Rijndael(Bytes(bad), 32), std::invalid_argument);
        EXPECT_THROW(Rijndael(Bytes(32), bad), std::invalid_argument);
    }
    const Rijndael rijndael(Bytes(32), 32);
    // 16 is a valid block size in general, but this object was built for 32. The buffers must
    // match the size given to the constructor.
    Bytes shortBlock(16);
    EXPECT_THROW(rijndael.EncryptBlock(shortBlock, shortBlock), std::invalid_argument);
}

#ifdef FROSTPATH_HAVE_MCRYPT
// Takes one generator step per byte and keeps the low 8 bits, so the generator's state carries on
// from one call to the next.
Bytes RandomishBytes(std::mt19937& rng, std::size_t n) {
    Bytes out(n);
    for (auto& b : out) b = uint8_t(rng());
    return out;
}

// ECB has no chaining and takes no IV, hence the empty argument. A single block passed through it
// is the bare cipher, which is what EncryptBlock and DecryptBlock compute.
Bytes McryptEcb(std::size_t block, const Bytes& key, Bytes data, bool encrypt) {
    return test::McryptRijndael(block, "ecb", key, {}, std::move(data), encrypt);
}
#endif

// Every block/key combination, random keys and data, against an independent implementation:
// the published vectors above don't reach block 192 with short keys, nor block 256 with Nk < Nb.
TEST(Rijndael, AgreesWithLibmcryptForEverySize) {
#ifndef FROSTPATH_HAVE_MCRYPT
    GTEST_SKIP() << "built without libmcrypt";
#else
    // The fixed seed gives the same keys and blocks on each run, so a failing combination can be
    // reproduced.
    std::mt19937 rng(20240117);
    for (std::size_t block : {16, 24, 32}) {
        for (std::size_t keyBytes : {16, 24, 32}) {
            SCOPED_TRACE(testing::Message() << "block " << block << " key " << keyBytes);
            for (int trial = 0; trial < 8; ++trial) {
                const Bytes key = RandomishBytes(rng, keyBytes);
                const Bytes plain = RandomishBytes(rng, block);
                const Rijndael rijndael(key, block);
                Bytes ours(block);
                rijndael.EncryptBlock(plain, ours);
                ASSERT_EQ(ours, McryptEcb(block, key, plain, true));
                // Any block of the right size is a valid ciphertext, so decryption can be compared
                // on random input that neither implementation produced.
                const Bytes theirCipher = RandomishBytes(rng, block);
                rijndael.DecryptBlock(theirCipher, ours);
                ASSERT_EQ(ours, McryptEcb(block, key, theirCipher, false));
            }
        }
    }
#endif
}

// ---- CBC with PKCS#7 -------------------------------------------------------------------------

TEST(Cbc, ChainsLikeNistSp800_38a) {
    // SP 800-38A F.2.1 (CBC-AES128); our output carries one extra block of padding after it.
    const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = Sequence(16);
    const Bytes plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const Bytes expected = FromHex(
        "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    const Bytes cipher = CbcEncrypt(key, iv, plain);
    ASSERT_EQ(cipher.size(), plain.size() + 16);
    // Four blocks are compared. The first depends on the IV and each later one on the ciphertext
    // before it, so a chaining mistake appears from the second block on.
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 64), expected);
    EXPECT_EQ(CbcDecrypt(key, iv, cipher), plain);
}

TEST(Cbc, PadsEveryLengthToWholeBlocksAndBack) {
    // The 32-byte IV selects 32-byte blocks here, which is not the AES block size.
    const Bytes key = Sequence(32, 0x40), iv = Sequence(32, 0x90);
    // Runs from empty input to one byte past three blocks, crossing each block boundary on both
    // sides.
    for (std::size_t length = 0; length <= 97; ++length) {
        SCOPED_TRACE(length);
        const Bytes plain = Sequence(length, 7);
        const Bytes cipher = CbcEncrypt(key, iv, plain);
        // Padding is added even when the text already fills its blocks: length 0 gives 32, 31
        // gives 32, 32 gives 64 and 97 gives 128.
        EXPECT_EQ(cipher.size(), (length / 32 + 1) * 32);
        EXPECT_EQ(CbcDecrypt(key, iv, cipher), plain);
    }
}

TEST(Cbc, RejectsCiphertextThatIsNotWholeBlocks) {
    const Bytes key = Sequence(32), iv = Sequence(32);
    const Bytes cipher = CbcEncrypt(key, iv, FromText("forty-odd bytes of birch-bark tinder, dry"));
    // The text is 41 bytes, so its ciphertext is 64 and the last length is 63. Zero counts as
    // malformed too, because even an empty text encrypts to one block.
    for (std::size_t length : {std::size_t(0), std::size_t(1), std::size_t(31), std::size_t(33), cipher.size() - 1}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(CbcDecrypt(key, iv, Bytes(cipher.begin(), cipher.begin() + std::ptrdiff_t(length))), std::nullopt);
    }
}

// Gets ciphertext whose decryption ends in exactly `tail`: CbcEncrypt of whole blocks appends one
// block of padding only, so dropping that block leaves `plain` itself as the "padded" text.
Bytes CipherEndingIn(const Bytes& key, const Bytes& iv, const Bytes& tail) {
    // Fills up to two whole blocks. The filler runs from 0x41 to at most 0x7f, above the largest
    // pad value of 32, so it can't be mistaken for padding in front of the tail.
    Bytes plain = Sequence(64 - tail.size(), 0x41);
    plain.insert(plain.end(), tail.begin(), tail.end());
    Bytes cipher = CbcEncrypt(key, iv, plain);
    // The 64 bytes encrypt to 96, and this drops the last 32, which hold the padding CbcEncrypt
    // added.
    cipher.resize(64);
    return cipher;
}

TEST(Cbc, ChecksEveryPaddingByte) {
    const Bytes key = Sequence(32, 3), iv = Sequence(32, 5);
    struct Case {
        const char* name;
        Bytes tail;
        // Bytes left of the 64 once the padding is removed, or nullopt when the padding must be
        // refused.
        std::optional<std::size_t> keptLength;
    };
    Bytes fullBlock(32, 32);
    Bytes fullBlockOneWrong = fullBlock;
    // Changes the byte farthest from the end. A check that looks only at the last few bytes, or
    // stops one short of a full block, would still accept it.
    fullBlockOneWrong[0] = 31;
    const Case cases[] = {
        {"one byte", {0x01}, 63},
        {"four bytes", {4, 4, 4, 4}, 60},
        {"a whole block", fullBlock, 32},
        {"zero is never padding", {0x00}, std::nullopt},
        {"longer than a block", {33}, std::nullopt},
        {"far byte differs", {3, 4, 4, 4}, std::nullopt},
        {"middle byte differs", {4, 4, 5, 4}, std::nullopt},
        {"first of a whole block differs", fullBlockOneWrong, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plain = CbcDecrypt(key, iv, CipherEndingIn(key, iv, c.tail));
        // Stops the test on a mismatch, so that keptLength is read below only when it holds a
        // value.
        ASSERT_EQ(plain.has_value(), c.keptLength.has_value());
        if (plain) {
            EXPECT_EQ(plain->size(), *c.keptLength);
        }
    }
}

TEST(Cbc, RejectsIvOfAnUndefinedBlockSize) {
    EXPECT_THROW(CbcEncrypt(Bytes(32), Bytes(20), Bytes(5)), std::invalid_argument);
    // 40 is a multiple of 20, so the ciphertext length can't be what is refused. The fault lies in
    // the IV, and that throws where bad ciphertext would return nullopt.
    EXPECT_THROW(CbcDecrypt(Bytes(32), Bytes(20), Bytes(40)), std::invalid_argument);
}

// ---- Base64 ----------------------------------------------------------------------------------

TEST(Base64, MatchesRfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64Encode(FromText(plain)), encoded);
        EXPECT_EQ(Base64Decode(encoded), FromText(plain));
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    Bytes all = Sequence(256);
    const std::string encoded = Base64Encode(all);
    // Confirms that the input reaches the two symbols outside letters and digits, so the round
    // trip covers them as well.
    EXPECT_NE(encoded.find('+'), std::string::npos);
    EXPECT_NE(encoded.find('/'), std::string::npos);
    // 256 bytes encode to 344 characters, long enough for an encoder that wraps its lines to have
    // inserted a break.
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Base64Decode(encoded), all);
}

TEST(Base64, ToleratesTrailingWhitespaceOnly) {
    for (const char* text : {"Zm9v\n", "Zm9v\r\n", "Zm9vYg==\n", "Zm9v \t\n"}) {
        SCOPED_TRACE(text);
        auto decoded = Base64Decode(text);
        ASSERT_TRUE(decoded);
        // Only the first three characters are compared because the third text decodes to "foob"
        // and the others to "foo".
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()).substr(0, 3), "foo");
    }
}

TEST(Base64, RejectsMalformedText) {
    const char* cases[] = {
        "Zm9",        // not a multiple of four
        "Zm9vY",      // ditto, after a full group
        "Zm9v!A==",   // outside the alphabet
        "Zm9-",       // URL-safe alphabet is not ours
        "Zm_v",
        "Zm=v",       // padding inside a group
        "Zg==Zg==",   // padding before the end
        "Z===",       // more padding than a group allows
        "====",
        " Zm9v",      // leading whitespace
        "Zm9v Zm9v",  // whitespace inside
        "Zm9v\nZm9v", // line breaks inside
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64Decode(text), std::nullopt);
    }
    // The explicit length keeps the zero byte in the view. A plain literal would end there and
    // test "Zm", which already fails for its length.
    EXPECT_EQ(Base64Decode(std::string_view("Zm\0v", 4)), std::nullopt);
}

// ---- PBKDF2 and random bytes -----------------------------------------------------------------

TEST(Kdf, MatchesRfc6070Vectors) {
    struct Case {
        // Password and salt are std::string because the last case has zero bytes inside them. Its
        // constructor calls pass the lengths 9 and 5 for the same reason.
        std::string password;
        std::string salt;
        int iterations;
        const char* key;
    };
    const Case cases[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.password.size() << "-byte password, " << c.iterations << " iterations");
        const Bytes expected = FromHex(c.key);
        // The requested length follows the expected key: 20 bytes is exactly one HMAC-SHA1 output,
        // 25 needs a second one and 16 cuts the first short.
        EXPECT_EQ(Pbkdf2HmacSha1(c.password, FromText(c.salt), c.iterations, expected.size()), expected);
    }
}

TEST(Kdf, RejectsZeroIterations) {
    EXPECT_THROW(Pbkdf2HmacSha1("password", FromText("salt"), 0, 32), std::invalid_argument);
}

TEST(Kdf, RandomBytesAreFreshEachCall) {
    const Bytes a = RandomBytes(32), b = RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two independent 32-byte draws match with a chance of 1 in 2^256, so an equal pair means the
    // output is being repeated.
    EXPECT_NE(a, b);
    EXPECT_TRUE(RandomBytes(0).empty());
}

} // namespace
} // namespace fp
