/*
 * Holds the shell's window-free rules: error status names, address checks, update timing, zoom
 * limits, a per-minute recovery budget and the reconciliation of the extension list. The two
 * address checks share IsLoopbackHost, which splits a host at its first colon. PlanExtensionSync
 * first appends every new folder name to the known list. It then splits the grown list into names
 * that still have a folder and names to remove, so a name installed in one plan is never removed
 * in the same plan.
 */
#include "ShellRules.h"

#include <algorithm>
#include <cmath>

namespace melodeck {
namespace {

// "127.0.0.1" or "localhost", with or without a numeric port.
bool IsLoopbackHost(std::wstring_view host) {
    // Everything before the first colon is the name; with no colon, find gives npos and substr
    // takes the whole host. Matching is exact and case-sensitive.
    const auto name = host.substr(0, host.find(L':'));
    if (name != L"127.0.0.1" && name != L"localhost")
        return false;
    // An empty port counts as all digits, so both "localhost:" and "localhost:8080" pass, while
    // "localhost:80a" does not.
    const auto port = name.size() < host.size() ? host.substr(name.size() + 1) : std::wstring_view();
    return std::all_of(port.begin(), port.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

} // namespace

std::wstring ErrorStatusName(int status) {
    static const wchar_t* const names[] = {
        L"",
        L"CERTIFICATE_COMMON_NAME_IS_INCORRECT",
        L"CERTIFICATE_EXPIRED",
        L"CLIENT_CERTIFICATE_CONTAINS_ERRORS",
        L"CERTIFICATE_REVOKED",
        L"CERTIFICATE_IS_INVALID",
        L"SERVER_UNREACHABLE",
        L"TIMEOUT",
        L"ERROR_HTTP_INVALID_SERVER_RESPONSE",
        L"",
        L"CONNECTION_RESET",
        L"DISCONNECTED",
        L"CANNOT_CONNECT",
        L"HOST_NAME_NOT_RESOLVED",
        L"OPERATION_CANCELED",
        L"REDIRECT_FAILED",
        L"UNEXPECTED_ERROR",
        L"VALID_AUTHENTICATION_CREDENTIALS_REQUIRED",
        L"VALID_PROXY_AUTHENTICATION_REQUIRED",
    };
    // Any status outside the table, negative or past the last entry, gets the generic text instead
    // of indexing out of range.
    if (status < 0 || status >= static_cast<int>(std::size(names)))
        return L"An unknown error has occured";
    return names[status];
}

std::wstring ProcessFailedName(int kind) {
    switch (kind) {
    case 0:
        return L"BROWSER_PROCESS_EXITED";
    case 1:
        return L"RENDER_PROCESS_EXITED";
    case 2:
        return L"RENDER_PROCESS_UNRESPONSIVE";
    default:
        return L"PROCESS_FAILED";
    }
}

bool TRecoveryBudget::Take(unsigned long long nowMs) {
    constexpr unsigned long long kMinuteMs = 60000;
    // Times a minute or more old are dropped first. Example: taken at 0, 10000 and 20000. At 59999
    // all three remain and the call fails; at 60000 the first is dropped and the call succeeds.
    std::erase_if(FTaken, [&](unsigned long long taken) { return nowMs - taken >= kMinuteMs; });
    if (FTaken.size() >= kPerMinute)
        return false;
    FTaken.push_back(nowMs);
    return true;
}

bool ShowsPage(int status) {
    // These are the two statuses whose entries in ErrorStatusName's table are empty.
    return status == 0 || status == 9;
}

bool AcceptableHomeUrl(std::wstring_view url) {
    // The trailing slash is checked on the whole address, so an address that ends at the host name
    // without a slash is refused.
    if (url.empty() || url.back() != L'/')
        return false;
    // Returns the text between the scheme and the next slash, or empty when the scheme does not
    // match.
    const auto hostAfter = [&](std::wstring_view scheme) -> std::wstring_view {
        if (url.substr(0, scheme.size()) != scheme)
            return {};
        std::wstring_view rest = url.substr(scheme.size());
        return rest.substr(0, rest.find(L'/'));
    };
    // For https any host passes except one containing a space, an '@' or a backslash. An empty
    // host falls through to the http check, which refuses it.
    if (const auto host = hostAfter(L"https://"); !host.empty())
        return host.find_first_of(L" @\\") == std::wstring_view::npos;
    return IsLoopbackHost(hostAfter(L"http://"));
}

bool AcceptableLocalUpdateEndpoint(std::wstring_view url) {
    constexpr std::wstring_view scheme = L"https://";
    if (url.substr(0, scheme.size()) != scheme)
        return false;
    const std::wstring_view rest = url.substr(scheme.size());
    // Unlike the home address, the endpoint needs a slash after the host but no trailing slash,
    // and only https on loopback passes.
    const std::size_t slash = rest.find(L'/');
    if (slash == std::wstring_view::npos)
        return false;
    return IsLoopbackHost(rest.substr(0, slash));
}

bool UpdateCheckDue(double lastCheck, double now) {
    // Times count in days, so 1.0 is one day. Example: last 45000.2 and now 45001.1 give 0.9,
    // which is not due; a clock set back by a whole day gives -1.0, whose abs makes it due.
    return lastCheck == 0 || std::abs(now - lastCheck) >= 1.0;
}

double LimitZoom(double zoom) {
    // NaN would come through clamp unchanged, so non-finite values take the default before
    // clamping.
    if (!std::isfinite(zoom))
        return 1.0;
    return std::clamp(zoom, 0.5, 4.0);
}

// Example: 1.25 gives 125; 7 is limited to 4 and gives 400.
int ZoomSliderPosition(double zoom) {
    // Limited before the conversion: a hand-edited 1e300 has no integer.
    return static_cast<int>(std::nearbyint(LimitZoom(zoom) * 100));
}

bool StartsWithHome(std::wstring_view url, std::wstring_view home) {
    // An empty url never matches, even when home is empty; a url shorter than home compares
    // unequal.
    return !url.empty() && url.substr(0, home.size()) == home;
}

TExtensionSyncPlan PlanExtensionSync(const std::vector<std::wstring>& known,
                                     const std::vector<std::wstring>& folders) {
    TExtensionSyncPlan plan;
    // Starting from the old list keeps its order, and new names follow in folder order.
    plan.Known = known;
    const auto contains = [](const std::vector<std::wstring>& list, const std::wstring& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (const auto& name : folders)
        if (!contains(plan.Known, name)) {
            plan.Install.push_back(name);
            plan.Known.push_back(name);
            plan.Changed = true;
        }
    std::vector<std::wstring> kept;
    // Every name just installed has a folder, so only names whose folder is gone go to Remove.
    for (const auto& name : plan.Known) {
        if (contains(folders, name))
            kept.push_back(name);
        else
            plan.Remove.push_back(name);
    }
    // Changed is set here only when something was dropped; any install has already set it.
    if (kept.size() < plan.Known.size()) {
        plan.Known = std::move(kept);
        plan.Changed = true;
    }
    return plan;
}

} // namespace melodeck
