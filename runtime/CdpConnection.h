#pragma once
// A DevTools-protocol connection over the browser's pipes: commands with replies, and events,
// all delivered on the thread that opened it, through its message loop. The pipe is read on a
// worker thread.
#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "BrowserProcess.h"
#include "common/TaskWindow.h"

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

    // Takes over the host's ends of the browser's pipes.
    bool Open(TBrowserPipe pipe);
    // The reply comes later on this thread; with the connection gone, it comes with an error.
    void Send(const std::string& method, nlohmann::json params, const std::string& sessionId, TReply reply);
    bool IsOpen() const { return FOpen; }
    // The browser reads the end of its input and closes; replies still arrive until then.
    void CloseSending();
    // Also stops reading: waits (bounded) for the browser to let go of its end.
    void Close();

    TEvent OnEvent;
    // The browser went away (the connection ended without Close).
    std::function<void()> OnClosed;

private:
    // Runs what the reader hands over; nothing from the browser may bring down the host's loop.
    class TInbox : public vex::TTaskWindow {
    protected:
        LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    };
    void Dispatch(const std::string& text);
    void Ended();
    void FailPending();
    struct TReader;

    // Declared first so that it goes last: tasks still queued when the connection goes are
    // freed with it, unrun.
    TInbox FInbox;
    std::shared_ptr<TReader> FChannel;
    std::thread FReader;
    std::map<long long, TReply> FPending;
    long long FNextId = 1;
    bool FOpen = false;
    bool FClosing = false;
};

} // namespace rt
