/*
 * Encodes each three bytes into four characters of kAlphabet, and ends a last group of one or two
 * bytes with '=' padding. Decoding runs the other way: every character's 6 bits go into a bit
 * buffer, and a byte comes out as soon as 8 bits are held.
 */
#include "Base64.h"

#include <cstdint>
#include <string>

namespace rt {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    // Only full groups of three go through here; for 5 bytes, one group is encoded (i = 0) and 2
    // bytes remain.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n =
            (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) | std::uint8_t(bytes[i + 2]);
        out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], kAlphabet[n & 63]};
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t n = std::uint8_t(bytes[i]) << 16;
        if (rest == 2)
            n |= std::uint8_t(bytes[i + 1]) << 8;
        // One leftover byte gives two characters and "==", two give three characters and "=": "M"
        // becomes "TQ==".
        out +=
            {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], rest == 2 ? kAlphabet[(n >> 6) & 63] : '=', '='};
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t padding = 0;
    for (const char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0)
            return std::nullopt; // data after padding
        // The search covers only the 64 letters, so a NUL in the input is refused too.
        const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
        if (!at)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(at - kAlphabet);
        bits += 6;
        // Older bits fall off the top of the 32-bit buffer; no more than 13 bits are ever needed.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // '=' is accepted only in text whose length is a multiple of four, and at most two of them;
    // text without padding is decoded at any length.
    if (padding > 2 || (text.size() % 4 != 0 && padding > 0))
        return std::nullopt;
    return out;
}

} // namespace rt
