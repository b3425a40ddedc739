#include "ShellEnvironment.h"

#include "ShellRules.h"

#include "common/Vex.ShellFolders.h"
#include "common/Vex.Windows.h"

#include <windows.h>
#include <wininet.h>

#ifndef MELODECK_HOME_URL
#define MELODECK_HOME_URL L"https://music.vantrelsoft.example/"
#endif
#ifndef MELODECK_WEBSITE_URL
#define MELODECK_WEBSITE_URL L"https://www.vantrelsoft.example/melodeck/"
#endif
#ifndef MELODECK_FEEDBACK_URL
#define MELODECK_FEEDBACK_URL L"https://www.vantrelsoft.example/melodeck/feedback/"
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

bool SystemReportsOnline() {
    DWORD flags = 0;
    return ::InternetGetConnectedState(&flags, 0) != FALSE;
}

TShellOptions MachineShellOptions(bool debugMode) {
    TShellOptions options;
    options.DebugMode = debugMode;
    options.HomeURL = MELODECK_HOME_URL;
    wchar_t home[2048]{};
    const DWORD length = ::GetEnvironmentVariableW(L"MELODECK_HOME_URL", home, 2048);
    if (length > 0 && length < 2048 && AcceptableHomeUrl(home))
        options.HomeURL = home;
    options.WebsiteURL = MELODECK_WEBSITE_URL;
    options.FeedbackURL = MELODECK_FEEDBACK_URL;
    options.AppData = vex::GetAppDataPath(L"Melodeck", vex::kCompanyFolder, vex::TAppDataKind::Roaming, true);
    std::wstring exe = vex::RunningExecutablePath();
    options.AppFolder = exe.substr(0, exe.rfind(L'\\') + 1);
    options.IsOnline = SystemReportsOnline;
    return options;
}

} // namespace melodeck
