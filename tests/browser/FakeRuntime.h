#pragma once
// An in-process stand-in for the browser runtime, for unit tests of the control: it answers
// the interfaces the control uses, delivers completions and events later through the GUI
// thread's message loop (as the runtime does), and records what the control asked of it.
#include <map>
#include <string>
#include <vector>

#include "browser/ComSupport.h"
#include "browser/WebView2Stubs.h"

namespace fakert {

using browser::TComPtr;

struct TConfig {
    HRESULT CreateEnvironmentResult = S_OK; // what the loader call returns
    HRESULT EnvironmentCompletion = S_OK;   // what the environment completion carries
    HRESULT ControllerCallResult = S_OK;
    HRESULT ControllerCompletion = S_OK;
    bool ProvideSettings = true;
    bool NewerInterfaces = true; // ICoreWebView2_2 ... _16, Environment6, the profile
    std::wstring ScriptResult = L"\"done\"";
    // Navigation to an address that holds "status=N" completes with that status.
};

struct TExtension {
    std::wstring Id, Name;
};

struct TRecord {
    std::wstring BrowserExecutableFolder, UserDataFolder, AdditionalBrowserArguments, Language, TargetVersion;
    BOOL AllowSingleSignOn = 0, ExtensionsEnabled = 0;
    bool OptionsHad6 = false;
    int EnvironmentCreations = 0;
    HWND ParentWindow = nullptr;
    std::vector<std::wstring> Navigations;
    std::vector<std::wstring> Scripts;
    RECT Bounds{};
    BOOL IsVisible = TRUE;
    double Zoom = 1.0;
    std::vector<COREWEBVIEW2_MOVE_FOCUS_REASON> FocusMoves;
    int Reloads = 0;
    bool ControllerClosed = false;
    std::map<std::wstring, BOOL> Settings;
    std::vector<TExtension> Extensions;
};

class TFakeRuntime {
public:
    TConfig Config;
    TRecord Record;

    // Puts this runtime in place of the loader library.
    void Install();
    void Uninstall();

    // Events the runtime would raise by itself.
    void RaiseGotFocus();
    void RaiseLostFocus();
    void RaiseMoveFocusRequested(COREWEBVIEW2_MOVE_FOCUS_REASON reason);
    // Whether the control marked the key as handled.
    bool RaiseAcceleratorKey(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT key);
    void RaiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
    void RaiseDevToolsEvent(const std::wstring& name, const std::wstring& json);
    void RaiseDocumentTitleChanged(const std::wstring& title);

    // Subscriptions the control holds now: runtime events, and protocol events by name.
    int ActiveSubscriptions() const;
    int ActiveProtocolSubscriptions(const std::wstring& name) const;
    // Handlers held on every web view and controller still alive (replaced ones too), by event
    // name; a protocol event counts under its own name.
    std::map<std::wstring, int> SubscriptionsByEvent() const;
    std::wstring Source;
    std::wstring Title = L"Fake page";
    // Reads of navigation-completed arguments (none while the control has no handler).
    int CompletedArgsReads = 0;
    // The runtime objects made so far, kept so that tests can look at them after a close.
    std::vector<TComPtr<IUnknown>> Kept;

    static TFakeRuntime& Current();
};

} // namespace fakert
