#pragma once
// Finding and starting a Chromium-family browser with a DevTools endpoint on the loopback
// interface: Edge or Chrome on Windows, Debian's chromium when running under Wine.
#include <windows.h>

#include <string>
#include <vector>

namespace rt {

bool RunningUnderWine();
// The path a Linux program needs for a Windows path (under Wine); the path itself elsewhere.
std::wstring HostPath(const std::wstring& windowsPath);

// The browser to start: the folder's own executable when a folder is given, else
// MELODECK_BROWSER (development builds), else Edge or Chrome as registered, else chromium under Wine; "" when none.
std::wstring FindBrowserExecutable(const std::wstring& executableFolder);

struct TBrowserLaunch {
    std::wstring Executable;
    std::wstring UserDataFolder; // a Windows path; created when missing
    std::vector<std::wstring> ExtraArguments;
    std::wstring Language;
    bool ExtensionsEnabled = false;
};

struct TDevToolsEndpoint {
    unsigned short Port = 0;
    std::string BrowserPath; // "/devtools/browser/<id>"
};

class TBrowserProcess {
public:
    TBrowserProcess() = default;
    ~TBrowserProcess();
    TBrowserProcess(const TBrowserProcess&) = delete;
    TBrowserProcess& operator=(const TBrowserProcess&) = delete;

    // Starts the browser and waits (at most timeoutMs) for its DevTools endpoint.
    // Returns S_OK, or an error code: the executable missing, refused, or no endpoint.
    HRESULT Start(const TBrowserLaunch& launch, DWORD timeoutMs);
    const TDevToolsEndpoint& Endpoint() const { return FEndpoint; }
    // The command line used (for diagnostics and tests).
    const std::wstring& CommandLine() const { return FCommandLine; }
    // The id of the process that was started.
    UINT32 ProcessId() const { return FProcessId; }
    void Terminate();
    // True once the browser has ended (bounded wait).
    bool WaitForExit(DWORD timeoutMs);
    // The browser's own process id on the host system, as the browser reports it: under Wine
    // the Linux pid, which is the one that tells when the browser has really ended.
    void SetHostProcessId(unsigned long pid) { FHostProcessId = pid; }

private:
    HANDLE FProcess = nullptr;
    UINT32 FProcessId = 0;
    TDevToolsEndpoint FEndpoint;
    unsigned long FHostProcessId = 0;
    std::wstring FCommandLine;
};

} // namespace rt
