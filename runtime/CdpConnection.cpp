#include "CdpConnection.h"
#include "DevToolsPipe.h"

namespace rt {
namespace {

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

    // The reader keeps only the inbox's window, never the connection: the tasks it posts run
    // on that window, which goes with the connection. What it posts holds only text.
    void Run(HWND inbox, TCdpConnection* connection) {
        while (auto text = Pipe.Receive()) {
            if (Abandoned)
                break;
            vex::TTask arrived = [connection, text = std::move(*text)] { connection->Dispatch(text); };
            // A message that cannot be delivered (the queue stayed full) would leave a reply
            // pending for ever: the connection is ended instead.
            if (!vex::TTaskWindow::PostTask(inbox, arrived))
                break;
        }
        // The end must arrive, or pending replies would wait for ever: it is posted until it is
        // queued, or the connection (and its inbox) has gone.
        vex::TTask ended = [connection] { connection->Ended(); };
        while (!Abandoned && ::IsWindow(inbox) && !vex::TTaskWindow::PostTask(inbox, ended))
            ::Sleep(50);
        ::SetEvent(Ended.get());
    }
};

TCdpConnection::TCdpConnection() = default;

TCdpConnection::~TCdpConnection() {
    Close();
}

bool TCdpConnection::Open(TBrowserPipe pipe) {
    if (FChannel || !pipe.ToBrowser || !pipe.FromBrowser)
        return false;
    FChannel = std::make_shared<TReader>(std::move(pipe));
    if (!FChannel->Ended)
        return false;
    FOpen = true;
    FReader =
        std::thread([channel = FChannel, inbox = FInbox.WindowHandle(), this] { channel->Run(inbox, this); });
    return true;
}

LRESULT TCdpConnection::TInbox::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return TTaskWindow::HandleWindowMessage(message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

void TCdpConnection::Ended() {
    if (!FOpen)
        return;
    FOpen = false;
    FailPending();
    if (!FClosing && OnClosed)
        OnClosed();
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
