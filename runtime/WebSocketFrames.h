#pragma once
// WebSocket framing (the client side of RFC 6455): masked frames out, unmasked frames in,
// messages reassembled from fragments. Pure byte logic.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt::ws {

enum class TOpcode : std::uint8_t {
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA
};

// One client frame (always masked, as clients must).
std::string EncodeClientFrame(TOpcode opcode, std::string_view payload, std::uint32_t maskKey);

struct TMessage {
    TOpcode Opcode; // Text, Binary, Close, Ping or Pong; never Continuation
    std::string Payload;
};

// Feed bytes as they arrive; Next gives each complete message in order. A protocol error
// (a masked server frame, a stray continuation, a control frame that is too long or
// fragmented, an absurd length) makes Failed true for good.
class TFrameParser {
public:
    void Feed(std::string_view bytes) { FBuffer.append(bytes); }
    std::optional<TMessage> Next();
    bool Failed() const { return FFailed; }

    static constexpr std::uint64_t kMaxMessage = 256ull << 20;

private:
    std::string FBuffer;
    std::string FPartial;
    std::optional<TOpcode> FPartialOpcode;
    bool FFailed = false;
};

// The Sec-WebSocket-Accept value the server must answer for a key.
std::string AcceptKeyFor(std::string_view key);
std::string Base64Encode(std::string_view bytes);
// nullopt for text that is not base64.
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace rt::ws
