#pragma once
// The version service's transport and the installer download, over WinHTTP: TLS 1.2 only,
// certificates and host names always checked.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "Vex.Version.h"

namespace vex {

class EInternetError : public std::runtime_error {
public:
    explicit EInternetError(const std::string& what, unsigned long systemError = 0)
        : std::runtime_error(what), FSystemError(systemError) {}
    // The system's code for a failed transport step; 0 when the peer answered and was refused,
    // or the client could not be set up as asked.
    unsigned long SystemError() const noexcept { return FSystemError; }

private:
    unsigned long FSystemError;
};

// How long a transfer may wait and how much it may take, so that a stalled or endless service
// cannot hold the window for long. The option setter is WinHTTP's own; tests put one in its place
// that refuses.
struct TTransferLimits {
    TTransferLimits();                             // the build's defaults
    DWORD ResolveMs, ConnectMs, SendMs, ReceiveMs; // each step
    DWORD AnswerMs, DownloadMs;                    // the whole of an answer, of a download
    std::size_t MaxAnswer;                         // the version service's answer (64 KiB)
    std::uint64_t MaxDownload; // an installer (a build setting, 512 MiB unless set otherwise)
    // WinHttpSetOption's shape (a HINTERNET is a void*), without WinHTTP's header that clashes
    // with WinINet's.
    BOOL(WINAPI* SetOption)(void* handle, DWORD option, void* buffer, DWORD size);
};

// POSTs body to an https address without following redirects; the answer of a 2xx status.
// Throws EInternetError for anything else (transport, TLS, certificate, status, time-out, an
// answer longer than limits.MaxAnswer).
std::string HttpsPost(const std::wstring& url, const std::string& body, const std::wstring& contentType,
                      const TTransferLimits& limits = {});

// Downloads an https address into fileName (replaced): WinHTTP first, the system's URL download
// second. Redirects are followed only to https; an error status is a failure. The second way is
// tried only when the first reached no server: an answer that was refused (an error status, a
// redirect away from https, a certificate that failed its checks, a time-out, more than
// limits.MaxDownload) stands. A failed attempt leaves no file behind.
bool DownloadFile(const std::wstring& url, const std::wstring& fileName, const TTransferLimits& limits = {});

// The version query: the request body of the service, its answer checked and stored in version.
void APILoad(TVersion& version, std::wstring_view appName, const TVersion& current,
             const std::wstring& endpoint, const TTransferLimits& limits = {});

bool IsHttpsUrl(const std::wstring& url);

} // namespace vex
