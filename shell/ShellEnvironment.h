#pragma once
// What the main window needs from its surroundings: addresses, folders, the online query.
// The program fills it from the machine; tests fill it with their own.
#include <windows.h>

#include <functional>
#include <string>

#include "update/Vex.Internet.h"
#include "update/Vex.Version.h"

namespace melodeck {

inline constexpr wchar_t kAppId[] = L"com.vantrelsoft.melodeck";
inline constexpr wchar_t kAppTitle[] = L"Melodeck";

const vex::TVersion& AppVersion();          // 1.2.1.0
const vex::TVersion& ExtensionSetVersion(); // 1.1.1.0

// The update check's outside world: the version query, the download, the installer's checks
// (signature and its own version, read through the file as the update check holds it open) and
// its start. The program uses the real ones; tests their own.
struct TUpdateService {
    std::function<vex::TVersion()> Query; // throws on any failure
    std::function<bool(const std::wstring& url, const std::wstring& file)> Download;
    std::function<bool(HANDLE held, const std::wstring& file)> Verify;
    std::function<bool(const std::wstring& file)> StartInstaller; // false when it did not start
};

struct TShellOptions {
    bool DebugMode = false;
    // Started in the notification area ("-tray"): known before the window exists, so a second
    // start that arrives while the window is still being built restores it.
    bool StartInTray = false;
    std::wstring HomeURL; // "https://.../" (or loopback http for the demo)
    std::wstring FeedbackURL;
    std::wstring WebsiteURL;
    std::wstring AppData;   // data folder, trailing backslash
    std::wstring AppFolder; // the program's folder, trailing backslash
    std::wstring ProductPageURL;
    std::function<bool()> IsOnline;
    TUpdateService Updates;
    // How the program ends for an update (the tests end nothing).
    std::function<void()> EndProcess;
    // Called as soon as the main window's handle exists, before the browser starts.
    std::function<void(HWND)> WindowCreated;
};

// The build's addresses (in a development build MELODECK_HOME_URL may point the home address at
// a local server), the roaming data folder, and the system's connected-state query.
TShellOptions MachineShellOptions(bool debugMode);
// The version service's address: the build's, or in a development build MELODECK_UPDATE_ENDPOINT.
std::wstring UpdateEndpoint();
// The version service at an address, accepting installers signed by publisher that are newer
// than this program; limits bound every transfer.
TUpdateService UpdateServiceAt(const std::wstring& endpoint, const std::wstring& publisher,
                               const vex::TTransferLimits& limits = {});

bool SystemReportsOnline();

} // namespace melodeck
