#pragma once
// The version service's transport and the installer download, over WinHTTP: TLS 1.2 only,
// certificates and host names always checked.
#include <stdexcept>
#include <string>

#include "Vex.Version.h"

namespace vex {

class EInternetError : public std::runtime_error {
public:
    explicit EInternetError(const std::string& what, unsigned long systemError = 0)
        : std::runtime_error(what), FSystemError(systemError) {}
    // The system's code for a failed transport step; 0 when the peer answered and was refused.
    unsigned long SystemError() const noexcept { return FSystemError; }

private:
    unsigned long FSystemError;
};

// POSTs body to an https address without following redirects; the answer of a 2xx status.
// Throws EInternetError for anything else (transport, TLS, certificate, status).
std::string HttpsPost(const std::wstring& url, const std::string& body, const std::wstring& contentType);

// Downloads an https address into fileName (replaced): WinHTTP first, the system's URL download
// second. Redirects are followed only to https; an error status is a failure. The second way is
// tried only when the first reached no server: an answer that was refused (an error status, a
// redirect away from https, a certificate that failed its checks) stands. A failed attempt
// leaves no file behind.
bool DownloadFile(const std::wstring& url, const std::wstring& fileName);

// The version query: the request body of the service, its answer checked and stored in version.
void APILoad(TVersion& version, std::wstring_view appName, const TVersion& current,
             const std::wstring& endpoint);

bool IsHttpsUrl(const std::wstring& url);

} // namespace vex
