/*
 * Wraps the pipe pair: Send encodes and writes a whole message under a lock shared with
 * CloseSending, and Receive feeds raw reads into a splitter until it yields a message.
 */
#include "DevToolsPipe.h"

namespace rt {

bool TDevToolsPipe::Send(const std::string& json) {
    const std::string message = pipe::EncodeMessage(json);
    std::lock_guard lock(FSendLock);
    std::size_t sent = 0;
    // WriteFile may write only part of the message, so it repeats from where it stopped; zero
    // bytes written counts as failure.
    while (sent < message.size()) {
        DWORD written = 0;
        if (!FPipe.ToBrowser ||
            !::WriteFile(FPipe.ToBrowser.get(), message.data() + sent,
                         static_cast<DWORD>(message.size() - sent), &written, nullptr) ||
            written == 0)
            return false;
        sent += written;
    }
    return true;
}

std::optional<std::string> TDevToolsPipe::Receive() {
    char buffer[65536];
    while (true) {
        // One read may bring several messages, so those already split are handed out before
        // reading again.
        if (auto message = FSplitter.Next())
            return message;
        DWORD got = 0;
        if (FSplitter.Failed() ||
            !::ReadFile(FPipe.FromBrowser.get(), buffer, sizeof buffer, &got, nullptr) || got == 0)
            return std::nullopt;
        FSplitter.Feed(std::string_view(buffer, got));
    }
}

void TDevToolsPipe::CloseSending() {
    std::lock_guard lock(FSendLock);
    FPipe.ToBrowser.reset();
}

} // namespace rt
