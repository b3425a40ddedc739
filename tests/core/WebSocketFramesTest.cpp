/*
 * Tests the WebSocket client helpers: the handshake accept key, Base64, masked client frame
 * encoding, and TFrameParser. The parser takes server bytes through Feed in any chunking and gives
 * back one complete frame or reassembled message per Next call, or nothing when none is complete.
 * Protocol errors are reported through Failed rather than by throwing. Server frames are built by
 * hand, so each test controls the exact bytes the parser sees.
 */
#include "runtime/WebSocketFrames.h"

#include <gtest/gtest.h>

using namespace rt::ws;

namespace {
// A server frame: unmasked.
std::string ServerFrame(std::uint8_t first, std::string_view payload) {
    // Server frames carry no mask. A length below 126 fits in the second byte; otherwise 126 there
    // marks a 16-bit big-endian length in the next two bytes, and this helper has no 64-bit form,
    // so payloads here stay under 65536 bytes.
    std::string f(1, static_cast<char>(first));
    if (payload.size() < 126) {
        f.push_back(static_cast<char>(payload.size()));
    } else {
        f.push_back(static_cast<char>(126));
        f.push_back(static_cast<char>(payload.size() >> 8));
        f.push_back(static_cast<char>(payload.size() & 0xFF));
    }
    return f + std::string(payload);
}
} // namespace

TEST(WebSocketFrames, HandshakeKeyAndBase64) {
    // The worked example of the protocol's specification.
    EXPECT_EQ(AcceptKeyFor("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    // The cases cover every Base64 padding length (none, one and two '=') plus a NUL and a high
    // byte, which is why that string is built with an explicit length.
    for (const std::string& s :
         {std::string(""), std::string("f"), std::string("fo"), std::string("foo"), std::string("foob"),
          std::string("fooba"), std::string("foobar"), std::string("\0\xff\x10", 3)}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Base64Decode(Base64Encode(s)), s);
    }
    EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_FALSE(Base64Decode("Zm9v!").has_value());
    // Padding in the middle is rejected rather than read as two separate blocks.
    EXPECT_FALSE(Base64Decode("Zg==Zg==").has_value());
}

TEST(WebSocketFrames, ClientFramesAreMaskedAndSized) {
    // With mask 0x01020304 the frame is 0x81 (FIN and text), 0x82 (mask bit and length 2), the
    // four key bytes, then 'h'^0x01 and 'i'^0x02: eight bytes in all.
    const std::string small = EncodeClientFrame(TOpcode::Text, "hi", 0x01020304);
    ASSERT_EQ(small.size(), 2u + 4 + 2);
    EXPECT_EQ(std::uint8_t(small[0]), 0x81);
    EXPECT_EQ(std::uint8_t(small[1]), 0x82);
    EXPECT_EQ(small[6], char('h' ^ 0x01));
    EXPECT_EQ(small[7], char('i' ^ 0x02));
    // 300 exceeds 125, so the length byte is 126 with a 16-bit length after it; 70000 exceeds
    // 65535, so it is 127 with a 64-bit length.
    EXPECT_EQ(std::uint8_t(EncodeClientFrame(TOpcode::Text, std::string(300, 'x'), 0)[1]), 0x80 | 126);
    EXPECT_EQ(std::uint8_t(EncodeClientFrame(TOpcode::Binary, std::string(70000, 'x'), 0)[1]), 0x80 | 127);
}

TEST(WebSocketFrames, MessagesAreReassembledAcrossReadsAndFragments) {
    TFrameParser parser;
    // A text message split into a first fragment (0x01, no FIN) and a final continuation (0x80)
    // with a ping (0x89) between them, then a single 200-byte text frame that needs the 16-bit
    // length form.
    const std::string stream = ServerFrame(0x01, "{\"id\":1,") + ServerFrame(0x89, "ping") +
                               ServerFrame(0x80, "\"r\":2}") + ServerFrame(0x81, std::string(200, 'y'));
    for (const char c : stream) // one byte at a time, as a slow socket may deliver
        parser.Feed(std::string_view(&c, 1));
    // The ping comes out first because it is complete before the fragmented message's last piece
    // arrives.
    auto ping = parser.Next();
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->Opcode, TOpcode::Ping); // control frames may come between fragments
    auto text = parser.Next();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Opcode, TOpcode::Text);
    EXPECT_EQ(text->Payload, "{\"id\":1,\"r\":2}");
    auto big = parser.Next();
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Payload.size(), 200u);
    // All fed bytes were consumed as whole frames, so nothing more is ready and no error was
    // raised.
    EXPECT_FALSE(parser.Next());
    EXPECT_FALSE(parser.Failed());
}

TEST(WebSocketFrames, ProtocolErrorsStopTheParser) {
    const std::string bad[] = {
        std::string("\x81\x82\0\0\0\0hi", 8),                        // masked by the server
        ServerFrame(0x80, "stray continuation"),                     // nothing to continue
        ServerFrame(0x09, "fragmented ping"),                        // control frames are never fragmented
        ServerFrame(0x01, "a") + ServerFrame(0x81, "b"),             // a new message inside a fragmented one
        std::string("\x81\x7f\xff\xff\xff\xff\xff\xff\xff\xff", 10), // absurd length
    };
    // A fresh parser per stream; draining Next must end with Failed set, whatever came out before
    // the bad frame.
    for (const auto& bytes : bad) {
        TFrameParser parser;
        parser.Feed(bytes);
        while (parser.Next()) {
        }
        EXPECT_TRUE(parser.Failed());
    }
}
