/*
 * Builds the shell's options from the running machine: fixed build addresses that a compile-time
 * definition may replace, a home address and a version-service address that a development override
 * may replace if the rules in ShellRules accept it, the roaming data folder and the program's own
 * folder. UpdateServiceAt wraps the version query, the download, the installer check and the
 * installer start as closures. MachineShellOptions calls UpdateEndpoint and UpdateServiceAt, and
 * installs the system's connected-state query and an immediate process exit.
 */
#include "ShellEnvironment.h"

#include "ShellRules.h"

#include "common/DevOverrides.h"
#include "common/Vex.ShellFolders.h"
#include "common/Vex.Windows.h"
#include "common/WinHandles.h"
#include "update/HeldInstaller.h"
#include "update/Vex.Internet.h"

#include <windows.h>
#include <shellapi.h>
#include <wininet.h>

#ifndef MELODECK_HOME_URL
#define MELODECK_HOME_URL L"https://music.vantrelsoft.example/"
#endif
#ifndef MELODECK_WEBSITE_URL
#define MELODECK_WEBSITE_URL L"https://www.vantrelsoft.example/melodeck/"
#endif
#ifndef MELODECK_PRODUCT_PAGE_URL
#define MELODECK_PRODUCT_PAGE_URL L"https://www.vantrelsoft.example/apps/melodeck/"
#endif
#ifndef MELODECK_FEEDBACK_URL
#define MELODECK_FEEDBACK_URL L"https://www.vantrelsoft.example/melodeck/feedback/"
#endif

#ifndef MELODECK_UPDATE_ENDPOINT
#define MELODECK_UPDATE_ENDPOINT L"https://api.vantrelsoft.example/"
#endif
#ifndef MELODECK_PUBLISHER
#define MELODECK_PUBLISHER L"Vantrel Software"
#endif

namespace melodeck {

// A function-local static, built on the first call and returned by reference; the update query and
// the installer check both compare against it.
const vex::TVersion& AppVersion() {
    static const vex::TVersion version(1, 2, 1, 0);
    return version;
}

const vex::TVersion& ExtensionSetVersion() {
    static const vex::TVersion version(1, 1, 1, 0);
    return version;
}

namespace {

// An address the environment may set in place of the build's in a development build; "" unless
// it is set, shorter than 2048 characters and acceptable.
std::wstring AddressFromEnvironment(const wchar_t* name, bool (*acceptable)(std::wstring_view)) {
    std::wstring value = vex::DevelopmentOverride(name);
    // A value of 2048 characters or more, or one the given rule refuses, becomes an empty string,
    // which callers read as "use the build's address".
    return value.size() < 2048 && acceptable(value) ? value : std::wstring();
}

} // namespace

bool SystemReportsOnline() {
    DWORD flags = 0;
    // Only the return value is used; the flags the call fills in are dropped.
    return ::InternetGetConnectedState(&flags, 0) != FALSE;
}

TUpdateService UpdateServiceAt(const std::wstring& endpoint, const std::wstring& publisher,
                               const vex::TTransferLimits& limits) {
    TUpdateService service;
    // Each closure captures its strings and limits by value, so the returned service stays valid
    // after the caller's arguments are gone.
    service.Query = [endpoint, limits] {
        vex::TVersion latest;
        // The header's contract is that Query throws on failure rather than returning a default
        // version; the update check catches it.
        vex::APILoad(latest, L"melodeck", AppVersion(), endpoint, limits);
        return latest;
    };
    service.Download = [limits](const std::wstring& url, const std::wstring& file) {
        return vex::DownloadFile(url, file, limits);
    };
    service.Verify = [publisher](HANDLE held, const std::wstring& file) {
        return vex::InstallerAcceptable(held, file, publisher, AppVersion());
    };
    service.StartInstaller = [](const std::wstring& file) {
        // Returns once the process exists, so the held file may be let go afterwards.
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        // NOCLOSEPROCESS puts the new process's handle in hProcess; the wrapper below takes
        // ownership, so the handle is closed when the lambda returns.
        info.fMask = SEE_MASK_NOASYNC | SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = L"open";
        info.lpFile = file.c_str();
        info.lpParameters = L"-ad";
        info.nShow = SW_SHOWNORMAL;
        const bool started = ::ShellExecuteExW(&info) != FALSE;
        const vex::UniqueKernelHandle process(info.hProcess);
        return started;
    };
    return service;
}

std::wstring UpdateEndpoint() {
    const std::wstring endpoint =
        AddressFromEnvironment(L"MELODECK_UPDATE_ENDPOINT", AcceptableLocalUpdateEndpoint);
    // Empty means no acceptable override was set, so the build's endpoint is used.
    return endpoint.empty() ? MELODECK_UPDATE_ENDPOINT : endpoint;
}

TShellOptions MachineShellOptions(bool debugMode) {
    TShellOptions options;
    options.DebugMode = debugMode;
    const std::wstring home = AddressFromEnvironment(L"MELODECK_HOME_URL", AcceptableHomeUrl);
    options.HomeURL = home.empty() ? MELODECK_HOME_URL : home;
    options.WebsiteURL = MELODECK_WEBSITE_URL;
    options.FeedbackURL = MELODECK_FEEDBACK_URL;
    options.AppData = vex::GetAppDataPath(L"Melodeck", vex::kCompanyFolder, vex::TAppDataKind::Roaming, true);
    std::wstring exe = vex::RunningExecutablePath();
    // The +1 keeps the last backslash, so C:\App\run.exe gives C:\App\; with no backslash, npos +
    // 1 wraps to 0 and the folder is empty.
    options.AppFolder = exe.substr(0, exe.rfind(L'\\') + 1);
    options.ProductPageURL = MELODECK_PRODUCT_PAGE_URL;
    options.IsOnline = SystemReportsOnline;
    // The default transfer limits apply to every transfer.
    options.Updates = UpdateServiceAt(UpdateEndpoint(), MELODECK_PUBLISHER);
    // ExitProcess does not return, so nothing after this callback runs in the process.
    options.EndProcess = [] { ::ExitProcess(0); };
    return options;
}

} // namespace melodeck
