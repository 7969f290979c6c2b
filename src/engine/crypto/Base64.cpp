/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time. Both
 * directions pack a group into a 24-bit integer with the first byte on top, then slice it.
 * Decoding looks characters up in a table built at compile time from the encoder's own alphabet,
 * so the two can't disagree.
 */
#include "engine/crypto/Base64.h"

#include <array>

namespace fp {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t Invalid = 0xff;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
    std::array<uint8_t, 256> table{};
    table.fill(Invalid);
    // Stops at 64 to leave out the terminating NUL, which therefore stays Invalid.
    for (int i = 0; i < 64; ++i) table[uint8_t(Alphabet[i])] = uint8_t(i);
    return table;
}

constexpr auto DecodeTable = MakeDecodeTable();

bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += Alphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The bytes 4d 61 give v = 0x4d6100, whose top three sextets 19, 22 and 4 spell "TWE"
        // before the '='.
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2) v |= uint32_t(bytes[i + 1]) << 8;
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    while (!text.empty() && IsTrailingSpace(text.back())) text.remove_suffix(1);
    if (text.size() % 4 != 0) return std::nullopt;

    std::size_t padding = 0;
    // The length is a multiple of four by now, so non-empty text has a character before its last.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        const std::size_t symbols = last ? 4 - padding : 4;
        uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            uint8_t digit = 0;
            if (k < symbols) {
                // The cast keeps characters above 0x7f from becoming negative indices where char
                // is signed.
                digit = DecodeTable[uint8_t(text[at + k])];
                if (digit == Invalid) return std::nullopt; // also catches '=' before the end
            }
            v = v << 6 | digit;
        }
        out.push_back(uint8_t(v >> 16));
        // Three symbols carry two bytes and two carry one, so "TWE=" stops after 4d 61.
        if (symbols > 2) out.push_back(uint8_t(v >> 8));
        if (symbols > 3) out.push_back(uint8_t(v));
    }
    return out;
}

} // namespace fp
