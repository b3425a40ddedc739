#include "ShellEnvironment.h"

#include "ShellRules.h"

#include "common/Vex.ShellFolders.h"
#include "common/Vex.Windows.h"
#include "update/InstallerSignature.h"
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

const vex::TVersion& AppVersion() {
    static const vex::TVersion version(1, 2, 1, 0);
    return version;
}

const vex::TVersion& ExtensionSetVersion() {
    static const vex::TVersion version(1, 1, 1, 0);
    return version;
}

namespace {

// An address the environment may set in place of the build's; "" unless it is set, shorter than
// 2048 characters and acceptable.
std::wstring AddressFromEnvironment(const wchar_t* name, bool (*acceptable)(std::wstring_view)) {
    std::wstring value = vex::EnvironmentVariable(name);
    return value.size() < 2048 && acceptable(value) ? value : std::wstring();
}

} // namespace

bool SystemReportsOnline() {
    DWORD flags = 0;
    return ::InternetGetConnectedState(&flags, 0) != FALSE;
}

TUpdateService UpdateServiceAt(const std::wstring& endpoint, const std::wstring& publisher) {
    TUpdateService service;
    service.Query = [endpoint] {
        vex::TVersion latest;
        vex::APILoad(latest, L"melodeck", AppVersion(), endpoint);
        return latest;
    };
    service.Download = vex::DownloadFile;
    service.Verify = [publisher](const std::wstring& file) {
        return vex::SignedByPublisher(file, publisher);
    };
    service.StartInstaller = [](const std::wstring& file) {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.lpVerb = L"open";
        info.lpFile = file.c_str();
        info.lpParameters = L"-ad";
        info.nShow = SW_SHOWNORMAL;
        return ::ShellExecuteExW(&info) != FALSE;
    };
    return service;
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
    options.AppFolder = exe.substr(0, exe.rfind(L'\\') + 1);
    options.ProductPageURL = MELODECK_PRODUCT_PAGE_URL;
    options.IsOnline = SystemReportsOnline;
    const std::wstring endpoint =
        AddressFromEnvironment(L"MELODECK_UPDATE_ENDPOINT", AcceptableLocalUpdateEndpoint);
    options.Updates =
        UpdateServiceAt(endpoint.empty() ? MELODECK_UPDATE_ENDPOINT : endpoint, MELODECK_PUBLISHER);
    options.EndProcess = [] { ::ExitProcess(0); };
    return options;
}

} // namespace melodeck
