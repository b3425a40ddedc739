#pragma once
// The runtime's objects: an environment around one browser process, and per web view a
// controller, the web view (one page target of the browser) and its settings.
#include <memory>
#include <string>
#include <vector>

#include "BrowserProcess.h"
#include "CdpConnection.h"
#include "browser/ComObject.h"
#include "browser/WebView2Stubs.h"

namespace rt {

class TRuntimeWebView;

// One running browser and its connection, shared by the environment and its web views.
struct TBrowserSession {
    TBrowserProcess Process;
    TCdpConnection Cdp;
    std::wstring Version;
    UINT32 ProcessId = 0;
    std::wstring UserDataFolder;
    bool ExtensionsEnabled = false;
    int ColorScheme = 0; // COREWEBVIEW2_PREFERRED_COLOR_SCHEME
    std::vector<TRuntimeWebView*> Views;
    int OpenControllers = 0;
    // Windowed hosting: the pages are app windows that the hidden home page opens.
    bool Windowed = false;
    std::string HomeSessionId;
    unsigned ViewsOpened = 0;
    // Asks the browser to close and waits (bounded) until it has let go of its profile.
    void Shutdown();
    ~TBrowserSession();

private:
    bool FEnded = false;
};

class TRuntimeEnvironment : public browser::TComObject<browser::TStubEnvironment6> {
public:
    explicit TRuntimeEnvironment(std::shared_ptr<TBrowserSession> session) : FSession(std::move(session)) {}
    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* versionInfo) override;

protected:
    bool Answers(REFIID iid) override { return iid == ICoreWebView2Environment::kIid; }

private:
    std::shared_ptr<TBrowserSession> FSession;
};

// Starts the browser on a worker thread and completes on the calling thread.
HRESULT CreateEnvironment(PCWSTR browserExecutableFolder, PCWSTR userDataFolder,
                          ICoreWebView2EnvironmentOptions* options,
                          ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);
HRESULT BrowserVersionString(PCWSTR browserExecutableFolder, LPWSTR* versionInfo);

} // namespace rt
