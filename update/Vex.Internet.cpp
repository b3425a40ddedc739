#include "Vex.Internet.h"

#include "common/Utf.h"

#include <windows.h>
#include <urlmon.h>
#include <winhttp.h>

#include <fstream>
#include <filesystem>
#include <memory>

namespace vex {
namespace {

struct HttpHandleCloser {
    void operator()(HINTERNET handle) const { ::WinHttpCloseHandle(handle); }
};
using UniqueHttpHandle = std::unique_ptr<void, HttpHandleCloser>;

struct TUrlParts {
    std::wstring Host, Path;
    INTERNET_PORT Port = INTERNET_DEFAULT_HTTPS_PORT;
};

TUrlParts SplitHttpsUrl(const std::wstring& url) {
    if (!IsHttpsUrl(url))
        throw EInternetError("Not an https address");
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(url.c_str(), 0, 0, &parts) || parts.nScheme != INTERNET_SCHEME_HTTPS)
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

[[noreturn]] void Fail(const char* what) {
    const DWORD error = ::GetLastError();
    throw EInternetError(std::string(what) + " (" + std::to_string(error) + ")",
                         error ? error : ERROR_GEN_FAILURE);
}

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
        return true;
    default:
        return false;
    }
}

// One request on a TLS 1.2 session; the certificate and host name are checked by WinHTTP
// (no flag that would ignore them is ever set).
struct TRequest {
    UniqueHttpHandle Session, Connection, Request;

    TRequest(const std::wstring& url, const wchar_t* verb) {
        const TUrlParts parts = SplitHttpsUrl(url);
        Session.reset(::WinHttpOpen(L"Melodeck", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0));
        if (!Session)
            Fail("WinHttpOpen");
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        ::WinHttpSetOption(Session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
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
        ::WinHttpSetOption(Request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
    }

    // The answer's status.
    DWORD Send(const std::wstring& headers, const std::string& body) {
        if (!::WinHttpSendRequest(Request.get(),
                                  headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                                  static_cast<DWORD>(-1), const_cast<char*>(body.data()),
                                  static_cast<DWORD>(body.size()), static_cast<DWORD>(body.size()), 0) ||
            !::WinHttpReceiveResponse(Request.get(), nullptr))
            Fail("The request failed");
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

    template <typename Sink> void Read(Sink&& sink) {
        char buffer[16384];
        for (;;) {
            DWORD got = 0;
            if (!::WinHttpReadData(Request.get(), buffer, sizeof buffer, &got))
                Fail("Reading the answer failed");
            if (got == 0)
                return;
            sink(buffer, got);
        }
    }
};

// Refuses a redirect of the system's download away from https.
class THttpsOnly final : public IBindStatusCallback {
public:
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
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG status, LPCWSTR text) override {
        if (status == BINDSTATUS_REDIRECTING && !(text && IsHttpsUrl(text)))
            return E_ABORT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD*, BINDINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }
};

enum class TAttempt { Saved, Refused, NoAnswer };

TAttempt SaveAnswer(TRequest& request, const std::wstring& fileName) {
    std::ofstream out(std::filesystem::path(fileName), std::ios::binary | std::ios::trunc);
    if (!out)
        return TAttempt::Refused;
    request.Read([&](const char* data, DWORD size) { out.write(data, size); });
    out.close();
    return out.good() && ::GetFileAttributesW(fileName.c_str()) != INVALID_FILE_ATTRIBUTES
               ? TAttempt::Saved
               : TAttempt::Refused;
}

void RequireSuccess(DWORD status) {
    if (status < 200 || status > 299)
        throw EInternetError("HTTP status " + std::to_string(status));
}

bool IsRedirect(DWORD status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A redirect's target as an absolute address: absolute, scheme-relative or rooted at the origin.
std::wstring ResolveLocation(const std::wstring& current, const std::wstring& location) {
    if (location.find(L"://") != std::wstring::npos)
        return location;
    if (location.rfind(L"//", 0) == 0)
        return L"https:" + location;
    const size_t origin = current.find(L'/', current.find(L"://") + 3);
    const std::wstring base = origin == std::wstring::npos ? current : current.substr(0, origin);
    if (location.rfind(L"/", 0) == 0)
        return base + location;
    const size_t folder = current.rfind(L'/');
    return (origin == std::wstring::npos ? base + L"/" : current.substr(0, folder + 1)) + location;
}

TAttempt DownloadWithWinHttp(const std::wstring& url, const std::wstring& fileName) {
    constexpr int kMaxRedirects = 10;
    try {
        std::wstring current = url;
        for (int hop = 0;; ++hop) {
            TRequest request(current, L"GET"); // refuses anything but https
            const DWORD status = request.Send(L"", "");
            if (IsRedirect(status) && hop < kMaxRedirects) {
                current = ResolveLocation(current, request.Location());
                continue;
            }
            RequireSuccess(status);
            return SaveAnswer(request, fileName);
        }
    } catch (const EInternetError& error) {
        return error.SystemError() == 0 || IsCertificateError(error.SystemError()) ? TAttempt::Refused
                                                                                   : TAttempt::NoAnswer;
    } catch (const std::exception&) {
        return TAttempt::Refused;
    }
}

} // namespace

bool IsHttpsUrl(const std::wstring& url) {
    return url.size() > 8 && ::CompareStringOrdinal(url.c_str(), 8, L"https://", 8, TRUE) == CSTR_EQUAL;
}

std::string HttpsPost(const std::wstring& url, const std::string& body, const std::wstring& contentType) {
    TRequest request(url, L"POST"); // a redirect is no answer
    RequireSuccess(request.Send(L"Content-Type: " + contentType + L"\r\n", body));
    std::string answer;
    request.Read([&](const char* data, DWORD size) { answer.append(data, size); });
    return answer;
}

bool DownloadFile(const std::wstring& url, const std::wstring& fileName) {
    if (!IsHttpsUrl(url))
        return false;
    const TAttempt first = DownloadWithWinHttp(url, fileName);
    if (first == TAttempt::Saved)
        return true;
    ::DeleteFileW(fileName.c_str());
    if (first == TAttempt::Refused)
        return false;
    THttpsOnly httpsOnly;
    if (::URLDownloadToFileW(nullptr, url.c_str(), fileName.c_str(), 0, &httpsOnly) == S_OK)
        return true;
    ::DeleteFileW(fileName.c_str());
    return false;
}

void APILoad(TVersion& version, std::wstring_view appName, const TVersion& current,
             const std::wstring& endpoint) {
    version.LoadResponse(
        HttpsPost(endpoint, TVersion::BuildRequestBody(appName, current), L"application/json"));
}

} // namespace vex
