#include "CdpConnection.h"
#include "DevToolsPipe.h"
#include "ThisModule.h"

namespace rt {
namespace {

constexpr UINT kMessageArrived = WM_APP + 0x401;
constexpr UINT kConnectionEnded = WM_APP + 0x402;
// How long Close waits for the browser to let go of its end before it leaves the reader be.
constexpr DWORD kReaderEndMs = 10000;

} // namespace

// What the reading thread shares with the connection: it may outlive a connection whose
// browser hangs, and then posts nothing more.
struct TCdpConnection::TReader {
    explicit TReader(TBrowserPipe pipe)
        : Pipe(std::move(pipe)), Ended(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    TDevToolsPipe Pipe;
    vex::UniqueKernelHandle Ended;
    std::atomic<bool> Abandoned{false};

    void Run(HWND window) {
        while (auto text = Pipe.Receive()) {
            if (Abandoned)
                break;
            auto owned = std::make_unique<std::string>(std::move(*text));
            if (::PostMessageW(window, kMessageArrived, 0, reinterpret_cast<LPARAM>(owned.get())))
                owned.release();
        }
        if (!Abandoned)
            ::PostMessageW(window, kConnectionEnded, 0, 0);
        ::SetEvent(Ended.get());
    }
};

TCdpConnection::TCdpConnection() {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &TCdpConnection::WindowProc;
        wc.hInstance = ThisModule();
        wc.lpszClassName = L"MdRuntimeConnection";
        return ::RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    FWindow = ::CreateWindowExW(0, L"MdRuntimeConnection", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                ThisModule(), nullptr);
    ::SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TCdpConnection::~TCdpConnection() {
    Close();
    // Messages the reader posted but nobody handled: free their text.
    MSG msg;
    while (::PeekMessageW(&msg, FWindow, kMessageArrived, kMessageArrived, PM_REMOVE))
        delete reinterpret_cast<std::string*>(msg.lParam);
    ::SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
    ::DestroyWindow(FWindow);
}

bool TCdpConnection::Open(TBrowserPipe pipe) {
    if (FChannel || !pipe.ToBrowser || !pipe.FromBrowser)
        return false;
    FChannel = std::make_shared<TReader>(std::move(pipe));
    if (!FChannel->Ended)
        return false;
    FOpen = true;
    FReader = std::thread([channel = FChannel, window = FWindow] { channel->Run(window); });
    return true;
}

LRESULT CALLBACK TCdpConnection::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept {
    auto* self = reinterpret_cast<TCdpConnection*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    try {
        if (message == kMessageArrived) {
            std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lParam));
            if (self)
                self->Dispatch(*text);
            return 0;
        }
        if (message == kConnectionEnded) {
            if (self && self->FOpen) {
                self->FOpen = false;
                self->FailPending();
                if (!self->FClosing && self->OnClosed)
                    self->OnClosed();
            }
            return 0;
        }
    } catch (...) {
        // Nothing from the browser may bring down the host's message loop.
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void TCdpConnection::Dispatch(const std::string& text) {
    const auto message = nlohmann::json::parse(text, nullptr, false);
    if (!message.is_object())
        return;
    if (const auto id = message.find("id"); id != message.end() && id->is_number_integer()) {
        const auto it = FPending.find(id->get<long long>());
        if (it == FPending.end())
            return;
        TReply reply = std::move(it->second);
        FPending.erase(it);
        static const nlohmann::json empty = nlohmann::json::object();
        const auto error = message.find("error");
        const auto result = message.find("result");
        if (reply)
            reply(result != message.end() ? *result : empty, error != message.end() ? &*error : nullptr);
        return;
    }
    if (const auto method = message.find("method");
        method != message.end() && method->is_string() && OnEvent) {
        static const nlohmann::json none = nlohmann::json::object();
        const auto params = message.find("params");
        OnEvent(message.value("sessionId", std::string()), method->get<std::string>(),
                params != message.end() ? *params : none);
    }
}

void TCdpConnection::Send(const std::string& method, nlohmann::json params, const std::string& sessionId,
                          TReply reply) {
    const long long id = FNextId++;
    nlohmann::json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (!sessionId.empty())
        message["sessionId"] = sessionId;
    if (!FOpen || !FChannel->Pipe.Send(message.dump())) {
        static const nlohmann::json lost = {{"code", -1}, {"message", "The browser connection is closed."}};
        if (reply)
            reply(nlohmann::json::object(), &lost);
        return;
    }
    FPending[id] = std::move(reply);
}

void TCdpConnection::FailPending() {
    static const nlohmann::json lost = {{"code", -1}, {"message", "The browser connection is closed."}};
    auto pending = std::move(FPending);
    FPending.clear();
    for (auto& [id, reply] : pending)
        if (reply)
            reply(nlohmann::json::object(), &lost);
}

void TCdpConnection::CloseSending() {
    if (FChannel)
        FChannel->Pipe.CloseSending();
}

void TCdpConnection::Close() {
    FClosing = true;
    CloseSending();
    if (FReader.joinable()) {
        // A browser that ends closes its end and the reader returns; one that hangs must not
        // hang its host: its reader is left to end on its own, posting nothing.
        if (::WaitForSingleObject(FChannel->Ended.get(), kReaderEndMs) == WAIT_OBJECT_0) {
            FReader.join();
        } else {
            FChannel->Abandoned = true;
            FReader.detach();
        }
    }
    FOpen = false;
}

} // namespace rt
