#pragma once
// The host's side of the browser's protocol pipes: whole messages out, whole messages in.
// One thread reads (Receive); the owner's thread sends. Closing the sending end is how the
// browser learns that its host is done with it.
#include <windows.h>

#include <mutex>
#include <optional>
#include <string>

#include "BrowserPipeRules.h"
#include "BrowserProcess.h"

namespace rt {

class TDevToolsPipe {
public:
    explicit TDevToolsPipe(TBrowserPipe pipe) : FPipe(std::move(pipe)) {}
    TDevToolsPipe(const TDevToolsPipe&) = delete;
    TDevToolsPipe& operator=(const TDevToolsPipe&) = delete;

    bool Send(const std::string& json);
    // The next message; nullopt once the browser's end closed or the stream broke.
    std::optional<std::string> Receive();
    void CloseSending();

private:
    std::mutex FSendLock;
    TBrowserPipe FPipe;
    pipe::TMessageSplitter FSplitter;
};

} // namespace rt
