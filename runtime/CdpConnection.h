#pragma once
// A DevTools-protocol connection: commands with replies, and events, all delivered on the
// thread that opened it, through its message loop. The socket is read on a worker thread.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "WebSocketClient.h"

namespace rt {

class TCdpConnection {
public:
    using TReply = std::function<void(const nlohmann::json& result, const nlohmann::json* error)>;
    using TEvent = std::function<void(const std::string& sessionId, const std::string& method,
                                      const nlohmann::json& params)>;

    TCdpConnection();
    ~TCdpConnection();
    TCdpConnection(const TCdpConnection&) = delete;
    TCdpConnection& operator=(const TCdpConnection&) = delete;

    bool Open(unsigned short port, const std::string& path, DWORD timeoutMs);
    // The reply comes later on this thread; with the connection gone, it comes with an error.
    void Send(const std::string& method, nlohmann::json params, const std::string& sessionId, TReply reply);
    bool IsOpen() const { return FOpen; }
    void Close();

    TEvent OnEvent;
    // The browser went away (the connection ended without Close).
    std::function<void()> OnClosed;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    void Dispatch(const std::string& text);
    void FailPending();
    void ReadLoop();

    HWND FWindow = nullptr;
    TWebSocketClient FSocket;
    std::thread FReader;
    std::map<long long, TReply> FPending;
    long long FNextId = 1;
    bool FOpen = false;
    bool FClosing = false;
};

} // namespace rt
