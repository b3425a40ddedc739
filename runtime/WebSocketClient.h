#pragma once
// A blocking WebSocket client over Winsock for the browser's DevTools endpoint on the local
// machine. One thread reads (Receive), any thread may send; every wait is bounded.
#include <winsock2.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "WebSocketFrames.h"

namespace rt {

class TWebSocketClient {
public:
    TWebSocketClient();
    ~TWebSocketClient();
    TWebSocketClient(const TWebSocketClient&) = delete;
    TWebSocketClient& operator=(const TWebSocketClient&) = delete;

    // Connects to ws://127.0.0.1:port/path; false on any failure within timeoutMs.
    bool Connect(unsigned short port, const std::string& path, DWORD timeoutMs);
    bool SendText(const std::string& text);
    // The next text message; nullopt once the connection closed or failed.
    std::optional<std::string> Receive();
    // Ends the connection; a Receive blocked in another thread returns.
    void Close();

private:
    bool SendFrame(ws::TOpcode opcode, const std::string& payload);
    SOCKET FSocket = INVALID_SOCKET;
    std::atomic<bool> FClosed{true};
    std::mutex FSendLock;
    ws::TFrameParser FParser;
    bool FWinsock = false;
};

} // namespace rt
