#pragma once
// Finding and starting a Chromium-family browser that speaks the DevTools protocol over a
// pipe pair (nothing listens on a port): Edge or Chrome on Windows, Debian's chromium when
// running under Wine. The browser ends when its pipe does, so it ends when its host does.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "BrowserPipeRules.h"
#include "common/WinHandles.h"

namespace rt {

bool RunningUnderWine();
// The page of the windowed browser's own hidden window.
inline constexpr wchar_t kWindowedHomeUrl[] = L"data:text/html,";
// The path a Linux program needs for a Windows path (under Wine); the path itself elsewhere.
std::wstring HostPath(const std::wstring& windowsPath);

// The browser to start: the folder's own executable when a folder is given, else
// MELODECK_BROWSER (development builds), else Edge or Chrome as registered, else chromium under Wine; "" when
// none.
std::wstring FindBrowserExecutable(const std::wstring& executableFolder);

struct TBrowserLaunch {
    std::wstring Executable;
    std::wstring UserDataFolder; // a Windows path; created when missing
    std::vector<std::wstring> ExtraArguments;
    std::wstring Language;
    bool ExtensionsEnabled = false;
    bool Headless = true; // false: the browser shows its own window (a reference for measurements)
    // Windowed hosting: a hidden app-mode window whose page opens the views' windows.
    bool Windowed = false;
};

// The host's ends of the protocol's pipe pair.
struct TBrowserPipe {
    vex::UniqueFileHandle ToBrowser;   // commands, each ended by a NUL
    vex::UniqueFileHandle FromBrowser; // replies and events, each ended by a NUL
};

// Under Wine: the host's process table entry of a pid; none when it cannot be read.
std::optional<pipe::THostProcessStat> HostProcessStatOf(unsigned long pid);

class TBrowserProcess {
public:
    TBrowserProcess() = default;
    ~TBrowserProcess();
    TBrowserProcess(const TBrowserProcess&) = delete;
    TBrowserProcess& operator=(const TBrowserProcess&) = delete;

    // Starts the browser with its pipe pair connected (at most timeoutMs under Wine, where a
    // launcher makes the pipes). S_OK, or an error: the executable missing, refused, or no pipe.
    HRESULT Start(const TBrowserLaunch& launch, DWORD timeoutMs);
    // The host's ends, once (the connection owns them from then on).
    TBrowserPipe TakePipe() { return std::move(FPipe); }
    // The command line used (for diagnostics and tests).
    const std::wstring& CommandLine() const { return FCommandLine; }
    // The id of the process that was started.
    UINT32 ProcessId() const { return FProcessId; }
    // Under Wine, the Linux browser's own pid (the one that tells when it has really ended).
    unsigned long HostProcessId() const { return FHostProcessId; }
    // Ends the browser at once (by its handle, or under Wine by its pid).
    void Terminate();
    // True once the browser has ended (bounded wait).
    bool WaitForExit(DWORD timeoutMs);

private:
    HRESULT StartWithInheritedPipes(const TBrowserLaunch& launch, const std::vector<std::wstring>& args);
    HRESULT StartThroughLauncher(const TBrowserLaunch& launch, const std::vector<std::wstring>& args,
                                 DWORD timeoutMs);
    bool HostProcessRunning() const;

    vex::UniqueKernelHandle FProcess;
    UINT32 FProcessId = 0;
    unsigned long FHostProcessId = 0;
    unsigned long long FHostStartTime = 0;
    TBrowserPipe FPipe;
    std::wstring FCommandLine;
};

} // namespace rt
