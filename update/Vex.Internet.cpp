#include "Vex.Internet.h"

#include "common/Utf.h"
#include "common/WinHandles.h"

#include <windows.h>

#include <algorithm>
#include <urlmon.h>
#include <winhttp.h>

#include <memory>

#ifndef MELODECK_MAX_DOWNLOAD_MIB
#define MELODECK_MAX_DOWNLOAD_MIB 512
#endif

namespace vex {
namespace {

// winhttp.h cannot share a file with wininet.h, so this owner lives beside its only user.
struct HttpHandleTraits {
    using Type = HINTERNET;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type handle) noexcept { ::WinHttpCloseHandle(handle); }
};
using UniqueHttpHandle = UniqueHandle<HttpHandleTraits>;

struct TUrlParts {
    std::wstring Host, Path;
    INTERNET_PORT Port = INTERNET_DEFAULT_HTTPS_PORT;
};

// An absolute address's parts as WinHTTP reads them; false when it is no http(s) address.
bool CrackUrl(const std::wstring& url, URL_COMPONENTS& parts) {
    parts = URL_COMPONENTS{};
    parts.dwStructSize = sizeof parts;
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
        static_cast<DWORD>(-1);
    return !url.empty() && ::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts);
}

TUrlParts SplitHttpsUrl(const std::wstring& url) {
    URL_COMPONENTS parts;
    if (!IsHttpsUrl(url) || !CrackUrl(url, parts) || parts.nScheme != INTERNET_SCHEME_HTTPS)
        throw EInternetError("Not an https address");
    TUrlParts result;
    result.Host.assign(parts.lpszHostName, parts.dwHostNameLength);
    result.Path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    result.Path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (result.Path.empty())
        result.Path = L"/";
    result.Port = parts.nPort;
    return result;
}

// The client could not be set up as asked: no peer was involved, and nothing is retried.
[[noreturn]] void Refuse(const char* what) {
    throw EInternetError(what, 0);
}

[[noreturn]] void Fail(const char* what) {
    const DWORD error = ::GetLastError();
    throw EInternetError(std::string(what) + " (" + std::to_string(error) + ")",
                         error ? error : ERROR_GEN_FAILURE);
}

// Errors after which the second way of downloading is not tried.
bool IsCertificateError(unsigned long error) {
    switch (error) {
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
    case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_TIMEOUT: // a stalled service is not asked again by a way without time-outs
        return true;
    default:
        return false;
    }
}

// One request on a TLS 1.2 session; the certificate and host name are checked by WinHTTP
// (no flag that would ignore them is ever set).
struct TRequest {
    UniqueHttpHandle Session, Connection, Request;

    TRequest(const std::wstring& url, const wchar_t* verb, const TTransferLimits& limits) {
        const TUrlParts parts = SplitHttpsUrl(url);
        Session.reset(::WinHttpOpen(L"Melodeck", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0));
        if (!Session)
            Fail("WinHttpOpen");
        // A client that will not limit itself to TLS 1.2 would send whatever the system allows.
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        if (!limits.SetOption(Session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols))
            Refuse("The client refused TLS 1.2 only");
        if (!::WinHttpSetTimeouts(Session.get(), static_cast<int>(limits.ResolveMs),
                                  static_cast<int>(limits.ConnectMs), static_cast<int>(limits.SendMs),
                                  static_cast<int>(limits.ReceiveMs)))
            Refuse("The client refused the time-outs");
        // Waiting for the answer's headers has a time-out of its own (unbounded in some clients).
        DWORD answerWait = limits.ReceiveMs;
        if (!limits.SetOption(Session.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &answerWait,
                              sizeof answerWait))
            Refuse("The client refused the time-outs");
        Connection.reset(::WinHttpConnect(Session.get(), parts.Host.c_str(), parts.Port, 0));
        if (!Connection)
            Fail("WinHttpConnect");
        Request.reset(::WinHttpOpenRequest(Connection.get(), verb, parts.Path.c_str(), nullptr,
                                           WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                           WINHTTP_FLAG_SECURE));
        if (!Request)
            Fail("WinHttpOpenRequest");
        // Redirects are the caller's to check and follow (WinHTTP's own https-only policy is not
        // honoured everywhere).
        DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
        if (!limits.SetOption(Request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy))
            Refuse("The client refused to leave redirects to us");
    }

    // The answer's status.
    DWORD Send(const std::wstring& headers, const std::string& body) {
        if (!::WinHttpSendRequest(Request.get(),
                                  headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                                  static_cast<DWORD>(-1), const_cast<char*>(body.data()),
                                  static_cast<DWORD>(body.size()), static_cast<DWORD>(body.size()), 0))
            Fail("The request failed");
        // The request reached a server: one that then stalls or breaks off is not asked again by a
        // way without our time-outs.
        if (!::WinHttpReceiveResponse(Request.get(), nullptr))
            Refuse(("No answer (" + std::to_string(::GetLastError()) + ")").c_str());
        DWORD status = 0, size = sizeof status;
        ::WinHttpQueryHeaders(Request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                              WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
        return status;
    }

    std::wstring Location() {
        DWORD size = 0;
        ::WinHttpQueryHeaders(Request.get(), WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                              WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
        std::wstring location(size / sizeof(wchar_t), L'\0');
        if (location.empty() ||
            !::WinHttpQueryHeaders(Request.get(), WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX,
                                   location.data(), &size, WINHTTP_NO_HEADER_INDEX))
            return {};
        location.resize(size / sizeof(wchar_t));
        return location;
    }

    // Hands the answer to sink in pieces; an answer longer than limit, or one still coming after
    // durationMs (a service that trickles a byte now and then never trips a receive time-out),
    // is cut off as a failure.
    template <typename Sink> void Read(std::uint64_t limit, DWORD durationMs, Sink&& sink) {
        const ULONGLONG start = ::GetTickCount64();
        char buffer[16384];
        std::uint64_t total = 0;
        for (;;) {
            // Only what has arrived is read: a read for more may wait until its buffer is full.
            DWORD available = 0, got = 0;
            if (!::WinHttpQueryDataAvailable(Request.get(), &available))
                Fail("Reading the answer failed");
            if (available > 0 &&
                !::WinHttpReadData(Request.get(), buffer, std::min<DWORD>(available, sizeof buffer), &got))
                Fail("Reading the answer failed");
            if (got == 0)
                return;
            total += got;
            if (total > limit)
                Refuse("The answer is too long");
            if (::GetTickCount64() - start > durationMs)
                Refuse("The answer takes too long");
            sink(buffer, got);
        }
    }
};

// Refuses a redirect of the system's download away from https, and a download beyond the limit.
class THttpsOnly final : public IBindStatusCallback {
public:
    THttpsOnly(std::uint64_t limit, DWORD durationMs)
        : FLimit(limit), FDurationMs(durationMs), FStart(::GetTickCount64()) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IBindStatusCallback) {
            *object = static_cast<IBindStatusCallback*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG, ULONG status, LPCWSTR text) override {
        if (status == BINDSTATUS_REDIRECTING && !(text && IsHttpsUrl(text)))
            return E_ABORT;
        return progress > FLimit || ::GetTickCount64() - FStart > FDurationMs ? E_ABORT : S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

private:
    std::uint64_t FLimit;
    DWORD FDurationMs;
    ULONGLONG FStart;
};

enum class TAttempt { Saved, Refused, NoAnswer };

TAttempt SaveAnswer(TRequest& request, const std::wstring& fileName, const TTransferLimits& limits) {
    // Nobody else reads or writes a file that is still being written.
    const UniqueFileHandle out(::CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out)
        return TAttempt::Refused;
    bool written = true;
    request.Read(limits.MaxDownload, limits.DownloadMs, [&](const char* data, DWORD size) {
        DWORD done = 0;
        written = written && ::WriteFile(out.get(), data, size, &done, nullptr) && done == size;
    });
    return written ? TAttempt::Saved : TAttempt::Refused;
}

void RequireSuccess(DWORD status) {
    if (status < 200 || status > 299)
        throw EInternetError("HTTP status " + std::to_string(status));
}

bool IsRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A reference that starts with a scheme ("name:"), whatever the scheme.
bool HasScheme(const std::wstring& reference) {
    const size_t colon = reference.find(L':');
    if (colon == 0 || colon == std::wstring::npos || !iswalpha(reference[0]))
        return false;
    for (size_t i = 1; i < colon; ++i)
        if (!iswalnum(reference[i]) && reference[i] != L'+' && reference[i] != L'-' && reference[i] != L'.')
            return false;
    return true;
}

// A redirect's target as an absolute address: absolute, scheme-relative, rooted at the origin,
// a query of the current path or relative to its folder. Both are read by WinHTTP, so a "://" in
// a relative target's query does not make it absolute.
std::wstring ResolveLocation(const std::wstring& current, const std::wstring& location) {
    if (HasScheme(location))
        return location; // absolute: the next request accepts https alone
    if (location.rfind(L"//", 0) == 0)
        return L"https:" + location;
    URL_COMPONENTS parts;
    if (!CrackUrl(current, parts))
        throw EInternetError("Not an https address");
    const std::wstring origin(current.c_str(), parts.lpszUrlPath - current.c_str());
    const std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (location.rfind(L"/", 0) == 0)
        return origin + location;
    if (location.rfind(L"?", 0) == 0)
        return origin + (path.empty() ? L"/" : path) + location;
    const size_t folder = path.rfind(L'/');
    return origin + (folder == std::wstring::npos ? L"/" : path.substr(0, folder + 1)) + location;
}

TAttempt DownloadWithWinHttp(const std::wstring& url, const std::wstring& fileName,
                             const TTransferLimits& limits) {
    constexpr int kMaxRedirects = 10;
    try {
        std::wstring current = url;
        for (int hop = 0;; ++hop) {
            TRequest request(current, L"GET", limits); // refuses anything but https
            const DWORD status = request.Send(L"", "");
            if (IsRedirect(status) && hop < kMaxRedirects) {
                current = ResolveLocation(current, request.Location());
                continue;
            }
            RequireSuccess(status);
            return SaveAnswer(request, fileName, limits);
        }
    } catch (const EInternetError& error) {
        return error.SystemError() == 0 || IsCertificateError(error.SystemError()) ? TAttempt::Refused
                                                                                   : TAttempt::NoAnswer;
    } catch (const std::exception&) {
        return TAttempt::Refused;
    }
}

} // namespace

TTransferLimits::TTransferLimits()
    : ResolveMs(10000), ConnectMs(10000), SendMs(15000), ReceiveMs(15000), AnswerMs(60000),
      DownloadMs(30 * 60000), MaxAnswer(64 * 1024),
      MaxDownload(std::uint64_t{MELODECK_MAX_DOWNLOAD_MIB} << 20), SetOption(::WinHttpSetOption) {}

bool IsHttpsUrl(const std::wstring& url) {
    return url.size() > 8 && ::CompareStringOrdinal(url.c_str(), 8, L"https://", 8, TRUE) == CSTR_EQUAL;
}

std::string HttpsPost(const std::wstring& url, const std::string& body, const std::wstring& contentType,
                      const TTransferLimits& limits) {
    TRequest request(url, L"POST", limits); // a redirect is no answer
    RequireSuccess(request.Send(L"Content-Type: " + contentType + L"\r\n", body));
    std::string answer;
    request.Read(limits.MaxAnswer, limits.AnswerMs,
                 [&](const char* data, DWORD size) { answer.append(data, size); });
    return answer;
}

bool DownloadFile(const std::wstring& url, const std::wstring& fileName, const TTransferLimits& limits) {
    if (!IsHttpsUrl(url))
        return false;
    const TAttempt first = DownloadWithWinHttp(url, fileName, limits);
    if (first == TAttempt::Saved)
        return true;
    ::DeleteFileW(fileName.c_str());
    if (first == TAttempt::Refused)
        return false;
    THttpsOnly httpsOnly(limits.MaxDownload, limits.DownloadMs);
    WIN32_FILE_ATTRIBUTE_DATA saved{};
    if (::URLDownloadToFileW(nullptr, url.c_str(), fileName.c_str(), 0, &httpsOnly) == S_OK &&
        ::GetFileAttributesExW(fileName.c_str(), GetFileExInfoStandard, &saved) &&
        ((std::uint64_t{saved.nFileSizeHigh} << 32) | saved.nFileSizeLow) <= limits.MaxDownload)
        return true;
    ::DeleteFileW(fileName.c_str());
    return false;
}

void APILoad(TVersion& version, std::wstring_view appName, const TVersion& current,
             const std::wstring& endpoint, const TTransferLimits& limits) {
    version.LoadResponse(
        HttpsPost(endpoint, TVersion::BuildRequestBody(appName, current), L"application/json", limits));
}

} // namespace vex
