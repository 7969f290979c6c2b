/*
 * Checks the stored form of a record: Base64 over a salt, an IV and Rijndael-256 CBC ciphertext,
 * with the key derived from password and salt by PBKDF2. The tests start from a fixed text made by
 * other libraries, then cover round trips, damaged input, wrong passwords and what reaches the
 * log. Decode answers nullopt when sizes, padding or UTF-8 do not fit. Nothing in the format
 * authenticates the text, so where damage could slip past those checks the tests ask only that the
 * original does not come back. When libmcrypt is available, two more tests compare against it in
 * both directions.
 */
#include "foundation/RecordEncryption.h"

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Kdf.h"
#include "engine/crypto/Rijndael.h"
#include "support/Mcrypt.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fp {
namespace {

using Bytes = std::vector<uint8_t>;
using Encoder = EncryptedRecordEncoder;

// The salt comes first and the IV after it, 32 + 32 = 64 bytes ahead of the ciphertext.
constexpr std::size_t HeaderBytes = Encoder::SaltBytes + Encoder::IvBytes;

Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Repeatable filler that wraps at 256: first 0x5a with step 37 gives 90, 127, 164, 201, 238, 19.
Bytes Pattern(std::size_t n, uint8_t first, uint8_t step) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = uint8_t(first + step * i);
    return out;
}

Bytes Concat(const Bytes& a, const Bytes& b, const Bytes& c) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

const std::string SampleRecord =
    R"({"slot":2,"day":17,"biome":"Taiga","warmth":0.62,"pack":["flint","birch bark","snare wire"],"note":"Schneesturm – ❄"})";

// Written once by libmcrypt's rijndael-256 CBC and OpenSSL's PBKDF2 and Base64, not by our code,
// with the default password. Saves already on players' disks look like this: it must keep decoding.
constexpr const char* SampleStored =
    "oKGio6SlpqeoqaqrrK2ur7CxsrO0tba3uLm6u7y9vr8AEiQ2SFpsfpCitMbY6vwPITNFV2l7jZ+xw9Xn+QseMOZj1V/J4m5A4brdigyNstax"
    "Pwd2VdJqdIjiNBsKvnqZ+eiBAZEPtzM02EeUwPBwCtoMfNjA6sgZfVeir86H0XDuPn6kwPDXUG4AH5Ntn27dWJ5E8RPocLPUXUsIGFm5mrez"
    "ZYDvGV/9sEsALbJ7sfMi2lu4O0ZdTBhZOpXWGAUi";

// Builds a stored text the way the format describes, but from a chosen salt and IV.
std::string StoreWith(std::string_view password, const Bytes& salt, const Bytes& iv, std::string_view json) {
    const Bytes key = Pbkdf2HmacSha1(password, salt, Encoder::KdfIterations, Encoder::KeyBytes);
    return Base64Encode(Concat(salt, iv, CbcEncrypt(key, iv, FromText(json))));
}

TEST(EncryptedRecordEncoder, ReadsAStoredTextWrittenByAnotherImplementation) {
    Encoder encoder(Encoder::DefaultPassword);
    EXPECT_EQ(encoder.Decode(SampleStored), SampleRecord);
    // A line break after the stored text must not stop it from decoding.
    EXPECT_EQ(encoder.Decode(std::string(SampleStored) + "\r\n"), SampleRecord);
}

TEST(EncryptedRecordEncoder, RoundTripsRecordsOfEveryShape) {
    // Lengths 31, 32 and 33 sit on both sides of the 32-byte block edge, where padding mistakes
    // show.
    const std::string cases[] = {
        "",
        "{}",
        std::string(31, 'a'),
        std::string(32, 'b'),
        std::string(33, 'c'),
        SampleRecord,
        R"({"name":"Åsa Løvlien","glyphs":"雪山 🌨"})",
        "{\"log\":\"" + std::string(20000, 'x') + "\"}",
    };
    Encoder encoder(Encoder::DefaultPassword);
    for (const std::string& json : cases) {
        // Cut to 40 characters, so a failure does not print the 20000-character record.
        SCOPED_TRACE(json.substr(0, 40));
        const std::string stored = encoder.Encode(json);
        EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
        const auto raw = Base64Decode(stored);
        ASSERT_TRUE(raw);
        // Padding adds 1 to 32 bytes, so a text that fills its blocks gains a whole extra one.
        // Lengths 0 and 31 store 64 + 32 = 96 bytes, lengths 32 and 33 store 128.
        EXPECT_EQ(raw->size(), HeaderBytes + (json.size() / 32 + 1) * 32);
        EXPECT_EQ(encoder.Decode(stored), json);
    }
}

TEST(EncryptedRecordEncoder, UsesFreshSaltAndIvForEveryWrite) {
    Encoder encoder(Encoder::DefaultPassword);
    const auto first = Base64Decode(encoder.Encode(SampleRecord));
    const auto second = Base64Decode(encoder.Encode(SampleRecord));
    ASSERT_TRUE(first && second);
    const auto part = [](const Bytes& b, std::size_t at, std::size_t n) { return Bytes(b.begin() + at, b.begin() + at + n); };
    EXPECT_NE(part(*first, 0, Encoder::SaltBytes), part(*second, 0, Encoder::SaltBytes));
    EXPECT_NE(part(*first, Encoder::SaltBytes, Encoder::IvBytes), part(*second, Encoder::SaltBytes, Encoder::IvBytes));
    // Password and text are the same in both writes, so the first cipher block can differ only
    // through the fresh salt and IV.
    EXPECT_NE(part(*first, HeaderBytes, 32), part(*second, HeaderBytes, 32));
}

TEST(EncryptedRecordEncoder, RejectsGarbageAndWrongSizes) {
    // The noise is the same in each run. Random bytes would now and then end in valid padding,
    // about once in 256 for a final byte of 1, and make the test unsteady.
    const auto base64Of = [](std::size_t n) { return Base64Encode(Pattern(n, 0x5a, 37)); };
    // The smallest size that can decode is 96 bytes, header plus one block, so 95 is just short of
    // it.
    const std::string cases[] = {
        "",
        "not base64 at all!",
        "{\"slot\":2}",           // a plain record saved before encryption was switched on
        base64Of(64),              // salt and IV, no ciphertext
        base64Of(95),
        base64Of(96 + 16),         // ciphertext not whole 32-byte blocks
        base64Of(96 + 31),
        base64Of(128),             // whole blocks of noise: padding or UTF-8 gives it away
        base64Of(512),
        std::string(SampleStored).substr(0, 100), // truncated mid-text
    };
    Encoder encoder(Encoder::DefaultPassword);
    for (const std::string& stored : cases) {
        SCOPED_TRACE(stored.substr(0, 40));
        EXPECT_EQ(encoder.Decode(stored), std::nullopt);
    }
}

TEST(EncryptedRecordEncoder, RejectsTamperedStoredBytes) {
    // Salt and IV are fixed because whether damaged bytes happen to pass the padding check depends
    // on their exact values.
    const Bytes salt = Pattern(32, 1, 3), iv = Pattern(32, 9, 5);
    const auto raw = *Base64Decode(StoreWith(Encoder::DefaultPassword, salt, iv, SampleRecord));
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const auto flipped = [&](std::size_t at) {
        Bytes b = raw;
        b[at] ^= 0x01;
        return b;
    };
    // A changed salt gives another key and so noise throughout. A changed cipher byte turns its
    // own block into noise and flips one bit in the next block. Position size - 40 lies 8 bytes
    // before the last block, so there the padding can survive and the noisy text must give it
    // away. Dropping the last block removes the padding and leaves text at the end.
    const Case cases[] = {
        {"salt bit", flipped(3)},
        {"last cipher byte", flipped(raw.size() - 1)},
        {"next-to-last cipher block", flipped(raw.size() - 40)},
        {"last block dropped", Bytes(raw.begin(), raw.end() - 32)},
        {"block appended", Concat(raw, Pattern(32, 0xc3, 11), {})},
    };
    Encoder encoder(Encoder::DefaultPassword);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encoder.Decode(Base64Encode(c.bytes)), std::nullopt);
    }
    // CBC has no integrity check and the format can't gain one: a flipped IV bit flips the same
    // bit of the first block of text. The most we can promise is it never reads as the original.
    EXPECT_NE(encoder.Decode(Base64Encode(flipped(Encoder::SaltBytes))), SampleRecord);
}

TEST(EncryptedRecordEncoder, RejectsDecryptionThatIsNotUtf8) {
    const Bytes salt = Pattern(32, 2, 1), iv = Pattern(32, 4, 1);
    Encoder encoder(Encoder::DefaultPassword);
    // In turn: bytes that never occur in UTF-8, an overlong form of '/', an encoded surrogate, and
    // a three-byte character cut after two. Password and sizes are right here, so the text check
    // is what has to refuse them.
    for (std::string_view text : {"\xff\xfe{}", "{\"a\":\"\xc0\xaf\"}", "{\"a\":\"\xed\xa0\x80\"}", "{\"a\":\"\xe2\x9d\"}"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        EXPECT_EQ(encoder.Decode(StoreWith(Encoder::DefaultPassword, salt, iv, text)), std::nullopt);
    }
}

TEST(EncryptedRecordEncoder, WrongPasswordNeverYieldsTheRecord) {
    Encoder writer(Encoder::DefaultPassword);
    for (const char* password : {"Tz!4qw&Rn+", "", "tz!4qw&rn*", "Tz!4qw&Rn*\n"}) {
        SCOPED_TRACE(password);
        Encoder reader(password);
        EXPECT_EQ(reader.Decode(SampleStored), std::nullopt);
        // Each write has a new salt, so a wrong key can by chance leave valid padding. nullopt is
        // therefore demanded only for the fixed text above, and here just that the record does not
        // appear.
        for (int i = 0; i < 10; ++i) EXPECT_NE(reader.Decode(writer.Encode(SampleRecord)), SampleRecord);
    }
}

TEST(EncryptedRecordEncoder, KeepsThePasswordOutOfTheLog) {
    const std::string password = Encoder::DefaultPassword;
    // Lowered before the calls so that debug lines are captured too, and set back to Info
    // afterwards because the level is global to the test program.
    Log::SetMinLevel(LogLevel::Debug);
    LogCapture log;
    Encoder encoder(password);
    encoder.Decode(encoder.Encode(SampleRecord));
    encoder.Decode("garbage");
    encoder.Decode(Base64Encode(Pattern(128, 7, 13)));
    // This longer password contains the searched one, so leaking it would be noticed as well.
    Encoder(password + "x").Decode(SampleStored);
    Log::SetMinLevel(LogLevel::Info);
    for (const auto& [level, line] : log.Lines()) EXPECT_EQ(line.find(password), std::string::npos) << line;
}

// ---- Against libmcrypt, an independent Rijndael-256 --------------------------------------------

#ifdef FROSTPATH_HAVE_MCRYPT
Bytes McryptCbc256(const Bytes& key, const Bytes& iv, Bytes data, bool encrypt) {
    // Padding is left to the callers: they add it before encrypting and find it still in place
    // after decrypting.
    return test::McryptRijndael(32, "cbc", key, iv, std::move(data), encrypt);
}

// PBKDF2 straight from OpenSSL here, so our wrapper isn't checking itself.
Bytes OpenSslKey(const Bytes& salt) {
    const std::string password = Encoder::DefaultPassword;
    Bytes key(Encoder::KeyBytes);
    PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), salt.data(), int(salt.size()),
                           Encoder::KdfIterations, int(key.size()), key.data());
    return key;
}
#endif

// The 32-character text fills its block exactly, so it carries a full block of padding.
const std::string CrossCheckRecords[] = {
    "{}",
    std::string(32, 'q'),
    SampleRecord,
    "{\"map\":\"" + std::string(1000, '#') + "\"}",
};

TEST(EncryptedRecordEncoder, LibmcryptReadsWhatWeWrite) {
#ifndef FROSTPATH_HAVE_MCRYPT
    GTEST_SKIP() << "built without libmcrypt";
#else
    Encoder encoder(Encoder::DefaultPassword);
    for (const std::string& json : CrossCheckRecords) {
        SCOPED_TRACE(json.substr(0, 40));
        const auto raw = Base64Decode(encoder.Encode(json));
        ASSERT_TRUE(raw);
        const Bytes salt(raw->begin(), raw->begin() + Encoder::SaltBytes);
        const Bytes iv(raw->begin() + Encoder::SaltBytes, raw->begin() + HeaderBytes);
        Bytes plain = McryptCbc256(OpenSslKey(salt), iv, Bytes(raw->begin() + HeaderBytes, raw->end()), false);
        ASSERT_FALSE(plain.empty());
        const uint8_t pad = plain.back();
        // The range is checked before the length is used to step back from the end. For "{}" the
        // last 30 bytes each hold 30.
        ASSERT_TRUE(pad >= 1 && pad <= 32);
        for (std::size_t i = plain.size() - pad; i < plain.size(); ++i) ASSERT_EQ(plain[i], pad);
        plain.resize(plain.size() - pad);
        EXPECT_EQ(std::string(plain.begin(), plain.end()), json);
    }
#endif
}

TEST(EncryptedRecordEncoder, ReadsWhatLibmcryptWrites) {
#ifndef FROSTPATH_HAVE_MCRYPT
    GTEST_SKIP() << "built without libmcrypt";
#else
    Encoder encoder(Encoder::DefaultPassword);
    for (const std::string& json : CrossCheckRecords) {
        SCOPED_TRACE(json.substr(0, 40));
        const Bytes salt = RandomBytes(Encoder::SaltBytes), iv = RandomBytes(Encoder::IvBytes);
        Bytes padded = FromText(json);
        // Two bytes of text get 30 bytes of padding, and 32 get another 32, never none.
        const std::size_t pad = 32 - padded.size() % 32;
        padded.insert(padded.end(), pad, uint8_t(pad));
        const Bytes raw = Concat(salt, iv, McryptCbc256(OpenSslKey(salt), iv, padded, true));

        // EVP_EncodeBlock writes four characters for every three bytes plus a closing zero, hence
        // the extra place. 96 bytes need 129 characters of room, and the returned length, 128,
        // leaves the zero out.
        std::string stored(4 * ((raw.size() + 2) / 3) + 1, '\0');
        stored.resize(std::size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(stored.data()), raw.data(), int(raw.size()))));
        EXPECT_EQ(encoder.Decode(stored), json);
    }
#endif
}

} // namespace
} // namespace fp
