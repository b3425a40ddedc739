/*
 * Implements the byte-level parts of a WebSocket client without any I/O: SHA-1 and base64 produce
 * the handshake's accept key, an encoder builds masked client frames, and a parser buffers
 * received bytes and returns one message per Next call. Between calls the parser keeps the
 * unconsumed bytes, the fragments and opcode of a data message in progress, and a failure flag
 * that never clears. Control frames that arrive between fragments are returned at once and leave
 * the message being assembled untouched.
 */
#include "WebSocketFrames.h"

#include <array>

namespace rt::ws {
namespace {

// SHA-1, only for the handshake's accept key.
std::array<std::uint8_t, 20> Sha1(std::string_view data) {
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string msg(data);
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    // Padding is a 0x80 byte, then zeros until 8 bytes short of a 64-byte block, then the bit
    // length big-endian; a 24-byte input becomes 24 + 1 + 31 zeros + 8 = 64 bytes, one block.
    msg.push_back(static_cast<char>(0x80));
    while (msg.size() % 64 != 56)
        msg.push_back('\0');
    for (int i = 7; i >= 0; --i)
        msg.push_back(static_cast<char>((bits >> (i * 8)) & 0xFF));
    const auto rotl = [](std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); };
    for (std::size_t chunk = 0; chunk < msg.size(); chunk += 64) {
        std::uint32_t w[80];
        // Loads the block's sixteen words big-endian, then expands them to eighty.
        for (int i = 0; i < 16; ++i)
            w[i] = (std::uint32_t(std::uint8_t(msg[chunk + 4 * i])) << 24) |
                   (std::uint32_t(std::uint8_t(msg[chunk + 4 * i + 1])) << 16) |
                   (std::uint32_t(std::uint8_t(msg[chunk + 4 * i + 2])) << 8) |
                   std::uint8_t(msg[chunk + 4 * i + 3]);
        for (int i = 16; i < 80; ++i)
            w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        // Eighty rounds in four groups of twenty, each group with its own mixing function and
        // constant.
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rotl(b, 30);
            b = a;
            a = t;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    std::array<std::uint8_t, 20> out{};
    // The digest is the five state words written out big-endian.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = static_cast<std::uint8_t>(h[i] >> (24 - 8 * j));
    return out;
}

// A character's index in this string is its six-bit value.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Opcodes 0x8 and above are control frames.
bool IsControl(TOpcode op) {
    return static_cast<std::uint8_t>(op) >= 0x8;
}

} // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    // Three bytes become four characters; bytes 0x4D 0x61 0x6E give n = 0x4D616E, whose six-bit
    // groups 19, 22, 5 and 46 map to TWFu.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n =
            (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) | std::uint8_t(bytes[i + 2]);
        out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], kAlphabet[n & 63]};
    }
    // One or two leftover bytes give two or three characters, padded with = to four; a single byte
    // 0x4D gives TQ==.
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t n = std::uint8_t(bytes[i]) << 16;
        if (rest == 2)
            n |= std::uint8_t(bytes[i + 1]) << 8;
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
    // Bits collect six at a time and a byte is emitted whenever eight are available; leftover bits
    // are dropped, and only the low bits of buffer are ever read, so upper bits shifted out do no
    // harm.
    for (const char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        // Any character after an = rejects the text, as does any character outside the alphabet,
        // whitespace included.
        if (padding > 0)
            return std::nullopt; // data after padding
        const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
        if (!at)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Padding is accepted only on text whose length is a multiple of 4 and only up to two = signs;
    // unpadded text of any length passes.
    if (padding > 2 || (text.size() % 4 != 0 && padding > 0))
        return std::nullopt;
    return out;
}

std::string AcceptKeyFor(std::string_view key) {
    // The protocol's fixed GUID is appended to the client's key before hashing; the 20-byte digest
    // encodes to 28 characters.
    const auto digest = Sha1(std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11");
    return Base64Encode(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string EncodeClientFrame(TOpcode opcode, std::string_view payload, std::uint32_t maskKey) {
    std::string frame;
    // FIN is always set, so every message goes out as a single unfragmented frame.
    frame.push_back(static_cast<char>(0x80 | static_cast<std::uint8_t>(opcode)));
    const std::uint64_t n = payload.size();
    // A length below 126 fits in 7 bits; otherwise marker 126 is followed by 16 bits, or marker
    // 127 by 64 bits, all big-endian and with the mask bit set. A 300-byte payload gives 0xFE 0x01
    // 0x2C.
    if (n < 126) {
        frame.push_back(static_cast<char>(0x80 | n));
    } else if (n <= 0xFFFF) {
        frame.push_back(static_cast<char>(0x80 | 126));
        frame.push_back(static_cast<char>(n >> 8));
        frame.push_back(static_cast<char>(n & 0xFF));
    } else {
        frame.push_back(static_cast<char>(0x80 | 127));
        for (int i = 7; i >= 0; --i)
            frame.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    }
    const std::uint8_t mask[4] = {std::uint8_t(maskKey >> 24), std::uint8_t(maskKey >> 16),
                                  std::uint8_t(maskKey >> 8), std::uint8_t(maskKey)};
    frame.append(reinterpret_cast<const char*>(mask), 4);
    // Payload byte i is XORed with mask byte i mod 4; the mask is sent big-endian just before the
    // payload.
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame.push_back(static_cast<char>(payload[i] ^ mask[i % 4]));
    return frame;
}

std::optional<TMessage> TFrameParser::Next() {
    // Each pass consumes at most one frame; an incomplete header or payload returns nullopt and
    // leaves the buffer for the next Feed. Once FFailed is set, every call returns nullopt.
    while (!FFailed) {
        if (FBuffer.size() < 2)
            return std::nullopt;
        const auto b0 = std::uint8_t(FBuffer[0]), b1 = std::uint8_t(FBuffer[1]);
        const bool fin = b0 & 0x80;
        const auto opcode = static_cast<TOpcode>(b0 & 0x0F);
        if ((b1 & 0x80) || (b0 & 0x70)) { // servers never mask; no extensions were agreed
            FFailed = true;
            return std::nullopt;
        }
        // A 7-bit length of 126 or 127 means the real length follows in 2 or 8 bytes; bytes 0x81
        // 0x7E 0x01 0x00 announce a final 256-byte text frame with a 4-byte header.
        std::uint64_t length = b1 & 0x7F;
        std::size_t header = 2;
        if (length == 126) {
            if (FBuffer.size() < 4)
                return std::nullopt;
            length = (std::uint64_t(std::uint8_t(FBuffer[2])) << 8) | std::uint8_t(FBuffer[3]);
            header = 4;
        } else if (length == 127) {
            if (FBuffer.size() < 10)
                return std::nullopt;
            length = 0;
            for (int i = 0; i < 8; ++i)
                length = (length << 8) | std::uint8_t(FBuffer[2 + i]);
            header = 10;
        }
        // Checked before waiting for the payload, so an oversized length fails at once instead of
        // being buffered; control frames are limited to 125 bytes and must not be fragmented.
        if (length > kMaxMessage || (IsControl(opcode) && (length > 125 || !fin))) {
            FFailed = true;
            return std::nullopt;
        }
        if (FBuffer.size() < header + length)
            return std::nullopt;
        // The frame is removed from the buffer only now, once all of it is present.
        std::string payload = FBuffer.substr(header, static_cast<std::size_t>(length));
        FBuffer.erase(0, header + static_cast<std::size_t>(length));

        // Control frames are returned straight away, even in the middle of a message, and the
        // partial data message stays.
        if (IsControl(opcode))
            return TMessage{opcode, std::move(payload)};
        // A continuation needs a message in progress, a new Text or Binary frame needs none, and
        // the reserved opcodes 3 to 7 fail.
        if (opcode == TOpcode::Continuation) {
            if (!FPartialOpcode) {
                FFailed = true;
                return std::nullopt;
            }
        } else if (opcode == TOpcode::Text || opcode == TOpcode::Binary) {
            if (FPartialOpcode) {
                FFailed = true;
                return std::nullopt;
            }
            FPartialOpcode = opcode;
        } else {
            FFailed = true;
            return std::nullopt;
        }
        // The assembled message is held to the same limit as a single frame.
        if (FPartial.size() + payload.size() > kMaxMessage) {
            FFailed = true;
            return std::nullopt;
        }
        FPartial += payload;
        // Without FIN the loop moves on to the next buffered frame; with FIN, the whole message is
        // returned and the state is reset for the next one.
        if (fin) {
            TMessage message{*FPartialOpcode, std::move(FPartial)};
            FPartial.clear();
            FPartialOpcode.reset();
            return message;
        }
    }
    return std::nullopt;
}

} // namespace rt::ws
