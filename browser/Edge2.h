/*
 * Creation advances FBrowserControlState from None to Creating, and then to Created or Failed.
 * Each step of the chain runs in a runtime completion callback, and the optional interfaces are
 * filled in only when the runtime offers them. RecordHResult stores the result of each runtime
 * call in FLastErrorCode under FCritSec, and LastErrorCode reports it. Hosts observe the browser
 * through the std::function events and the completion event. CloseWebView ends every subscription
 * in FSubscriptions before releasing the interfaces.
 */
#pragma once
// The embedded browser: a windowed control that hosts the runtime's web view, creates it
// asynchronously, fits it to the window and forwards the runtime's events to its host.
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "ComSupport.h"
#include "EventRevoker.h"
#include "WebView2Extended.h"
#include "ui/Controls.h"

namespace browser {

// None means no creation has run or the web view was closed; Creating means a creation is under
// way; Failed means a step of the chain reported an error.
enum class TBrowserControlState { None, Creating, Created, Failed };
enum class TPreviewFormat { PNG, JPEG };
enum class TPrintUIDialogKind { Browser, System };

// Messages for EEdgeError. kFailedToCreate is thrown from the controller callback when no
// completion handler is set.
inline constexpr char kFailedToCreate[] = "Failed to create Edge browser control";
inline constexpr char kNotInitialized[] = "The underlying WebView2 control is not initialized";

// Keeps the failing HRESULT next to the message, so a handler can tell runtime errors apart.
class EEdgeError : public std::runtime_error {
public:
    EEdgeError(const std::string& message, HRESULT errorCode)
        : std::runtime_error(message), FErrorCode(errorCode) {}
    HRESULT ErrorCode() const noexcept { return FErrorCode; }

private:
    HRESULT FErrorCode;
};

// Holds the runtime's event arguments while the host's handler runs; not to be kept.
template <typename Args> class TEventArgs {
public:
    explicit TEventArgs(Args* args) : FArgsInterface(args) {}
    Args* ArgsInterface() const { return FArgsInterface.get(); }

private:
    TComPtr<Args> FArgsInterface;
};
using TNavigationStartingEventArgs = TEventArgs<ICoreWebView2NavigationStartingEventArgs>;
using TNewWindowRequestedEventArgs = TEventArgs<ICoreWebView2NewWindowRequestedEventArgs>;
using TPermissionRequestedEventArgs = TEventArgs<ICoreWebView2PermissionRequestedEventArgs>;
using TScriptDialogOpeningEventArgs = TEventArgs<ICoreWebView2ScriptDialogOpeningEventArgs>;
using TWebMessageReceivedEventArgs = TEventArgs<ICoreWebView2WebMessageReceivedEventArgs>;
using TWebResourceRequestedEventArgs = TEventArgs<ICoreWebView2WebResourceRequestedEventArgs>;
using TDownloadStartingEventArgs = TEventArgs<ICoreWebView2DownloadStartingEventArgs>;

class TCustomEdgeBrowser;
// The sender comes first in every event, followed by the event's own values.
template <typename... Args> using TBrowserEvent = std::function<void(TCustomEdgeBrowser* sender, Args...)>;

// True unless the reported OS version is below 6.1; an unreadable version counts as supported.
bool BrowserSupportedByOS();

class TCustomEdgeBrowser : public ui::TWinControl {
public:
    explicit TCustomEdgeBrowser(ui::TComponent* owner);
    ~TCustomEdgeBrowser() override;

    // ---- lifecycle ----
    void CreateWebView();
    void CloseWebView();
    void CloseBrowserProcess();
    void ReinitializeWebView();
    void ReinitializeWebViewWithNewBrowser();
    // Pumps messages (1 ms sleeps) until flag is set; maxCycles -1 waits without limit.
    static void WaitForFlag(const bool& flag, int maxCycles);

    TBrowserControlState BrowserControlState() const { return FBrowserControlState; }
    // False while creation is incomplete. For example, if get_Settings fails, the state stays
    // Creating and this stays false.
    bool WebViewCreated() const {
        return FWebViewEnvironment && FWebViewController && FWebView && FWebViewSettings;
    }
    // The last recorded result from any runtime call, successful ones included, so a later success
    // overwrites an earlier error.
    HRESULT LastErrorCode() const { return FLastErrorCode; }
    ICoreWebView2Environment* EnvironmentInterface() const { return FWebViewEnvironment.get(); }
    // ControllerInterface and DefaultInterface return null after CloseWebView, while
    // EnvironmentInterface keeps its environment until the next creation replaces it.
    ICoreWebView2Controller* ControllerInterface() const { return FWebViewController.get(); }
    ICoreWebView2* DefaultInterface() const { return FWebView.get(); }
    ICoreWebView2Settings* SettingsInterface() const { return FWebViewSettings.get(); }
    // 0 when there is no web view or the runtime call fails.
    UINT32 BrowserProcessID();
    std::wstring BrowserVersionInfo();

    // May contain %VARIABLES%, which are expanded when creation begins. An empty value is passed
    // to the runtime as nullptr.
    std::wstring BrowserExecutableFolder;
    // Set in the constructor to a folder named after the executable under %LOCALAPPDATA%. It is
    // read only when a creation begins, so a change takes effect at the next CreateWebView or
    // ReinitializeWebView.
    std::wstring UserDataFolder;
    std::wstring AdditionalBrowserArguments;
    std::wstring Language;
    std::wstring TargetCompatibleBrowserVersion = L"117.0.2045.28";
    // Passed to the environment options at each creation. Extensions are set only when the runtime
    // offers ICoreWebView2EnvironmentOptions6.
    bool AllowSingleSignOnUsingOSPrimaryAccount = false;
    bool AreBrowserExtensionsEnabled = false;

    // 0 until the first creation, which resets it to 1.0. ApplyBounds has no effect before a
    // controller exists.
    double SizeRatio() const { return FSizeRatio; }
    void SetSizeRatio(double ratio);
    void SetFocus() override;

    // ---- navigation and page state ----
    bool Navigate(const std::wstring& uri);
    bool NavigateToString(const std::wstring& html);
    bool NavigateWithWebResourceRequest(ICoreWebView2WebResourceRequest* request);
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    bool CanGoBack();
    bool CanGoForward();
    bool ContainsFullScreenElement();
    std::wstring LocationURL();
    std::wstring DocumentTitle();
    void ExecuteScript(const std::wstring& javaScript);
    double ZoomFactor();
    void SetZoomFactor(double zoom);

    // ---- settings (raise EEdgeError before creation) ----
    bool BuiltInErrorPageEnabled() {
        return GetSetting(&ICoreWebView2Settings::get_IsBuiltInErrorPageEnabled);
    }
    void SetBuiltInErrorPageEnabled(bool v) {
        PutSetting(&ICoreWebView2Settings::put_IsBuiltInErrorPageEnabled, v);
    }
    bool DefaultContextMenusEnabled() {
        return GetSetting(&ICoreWebView2Settings::get_AreDefaultContextMenusEnabled);
    }
    void SetDefaultContextMenusEnabled(bool v) {
        PutSetting(&ICoreWebView2Settings::put_AreDefaultContextMenusEnabled, v);
    }
    bool DefaultScriptDialogsEnabled() {
        return GetSetting(&ICoreWebView2Settings::get_AreDefaultScriptDialogsEnabled);
    }
    void SetDefaultScriptDialogsEnabled(bool v) {
        PutSetting(&ICoreWebView2Settings::put_AreDefaultScriptDialogsEnabled, v);
    }
    bool DevToolsEnabled() { return GetSetting(&ICoreWebView2Settings::get_AreDevToolsEnabled); }
    void SetDevToolsEnabled(bool v) { PutSetting(&ICoreWebView2Settings::put_AreDevToolsEnabled, v); }
    bool ScriptEnabled() { return GetSetting(&ICoreWebView2Settings::get_IsScriptEnabled); }
    void SetScriptEnabled(bool v) { PutSetting(&ICoreWebView2Settings::put_IsScriptEnabled, v); }
    bool StatusBarEnabled() { return GetSetting(&ICoreWebView2Settings::get_IsStatusBarEnabled); }
    void SetStatusBarEnabled(bool v) { PutSetting(&ICoreWebView2Settings::put_IsStatusBarEnabled, v); }
    bool WebMessageEnabled() { return GetSetting(&ICoreWebView2Settings::get_IsWebMessageEnabled); }
    void SetWebMessageEnabled(bool v) { PutSetting(&ICoreWebView2Settings::put_IsWebMessageEnabled, v); }
    bool ZoomControlEnabled() { return GetSetting(&ICoreWebView2Settings::get_IsZoomControlEnabled); }
    void SetZoomControlEnabled(bool v) { PutSetting(&ICoreWebView2Settings::put_IsZoomControlEnabled, v); }

    // ---- capture, printing, filters, protocol ----
    void CapturePreview(const std::wstring& fileName, TPreviewFormat format);
    void CapturePreview(IStream* stream, TPreviewFormat format);
    TComPtr<ICoreWebView2PrintSettings> CreatePrintSettings();
    bool Print(ICoreWebView2PrintSettings* settings);
    bool PrintToPDF(const std::wstring& resultFilePath, ICoreWebView2PrintSettings* settings);
    bool ShowPrintUI(TPrintUIDialogKind kind);
    void AddWebResourceRequestedFilter(const std::wstring& url, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context);
    void RemoveWebResourceRequestedFilter(const std::wstring& url, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context);
    void SubscribeToCDPEvent(const std::wstring& eventName);

    // ---- browser extensions ----
    void AddExtension(const std::wstring& extensionDirectoryPath);
    void RemoveExtensionByName(const std::wstring& name);
    void RemoveExtensionById(const std::wstring& id);
    // removed runs once every removal has completed (at once when there is no profile).
    void DeleteAllExtensions(std::function<void()> removed = {});
    // The runtime offers the profile's extension operations.
    bool ExtensionsAvailable() const { return FCoreWebViewProfile7.get() != nullptr; }
    std::vector<std::wstring> GetAllExtensions();
    std::vector<std::wstring> GetAllExtensionIDs();

    // ---- events ----
    TBrowserEvent<HRESULT> OnCreateWebViewCompleted;
    TBrowserEvent<TNavigationStartingEventArgs&> OnNavigationStarting;
    TBrowserEvent<bool, COREWEBVIEW2_WEB_ERROR_STATUS> OnNavigationCompleted;
    TBrowserEvent<bool> OnSourceChanged;
    TBrowserEvent<> OnHistoryChanged;
    TBrowserEvent<bool, UINT64> OnContentLoading;
    TBrowserEvent<const std::wstring&> OnDocumentTitleChanged;
    TBrowserEvent<TNewWindowRequestedEventArgs&> OnNewWindowRequested;
    TBrowserEvent<TNavigationStartingEventArgs&> OnFrameNavigationStarting;
    TBrowserEvent<bool, COREWEBVIEW2_WEB_ERROR_STATUS> OnFrameNavigationCompleted;
    TBrowserEvent<TWebResourceRequestedEventArgs&> OnWebResourceRequested;
    TBrowserEvent<TScriptDialogOpeningEventArgs&> OnScriptDialogOpening;
    TBrowserEvent<TPermissionRequestedEventArgs&> OnPermissionRequested;
    TBrowserEvent<COREWEBVIEW2_PROCESS_FAILED_KIND> OnProcessFailed;
    TBrowserEvent<TWebMessageReceivedEventArgs&> OnWebMessageReceived;
    TBrowserEvent<bool> OnContainsFullScreenElementChanged;
    TBrowserEvent<> OnWindowCloseRequested;
    TBrowserEvent<TDownloadStartingEventArgs&> OnDownloadStarting;
    TBrowserEvent<double> OnZoomFactorChanged;
    TBrowserEvent<HRESULT, const std::wstring&> OnExecuteScript;
    TBrowserEvent<HRESULT> OnCapturePreviewCompleted;
    TBrowserEvent<HRESULT, COREWEBVIEW2_PRINT_STATUS> OnPrintCompleted;
    TBrowserEvent<HRESULT, bool> OnPrintToPDFCompleted;
    TBrowserEvent<const std::wstring&, const std::wstring&> OnDevToolsProtocolEventReceived;

    // Notifications from the host window (our GUI layer's equivalents of the framework's).
    void ParentSystemCommand(WPARAM command) override;
    void ParentVisibilityChanged() override;

protected:
    // Stores hr in FLastErrorCode under FCritSec and returns whether it succeeded, so calls can be
    // checked inline.
    bool RecordHResult(HRESULT hr);
    // Passes WM_SETFOCUS on into the browser and refits the browser after WM_SIZE.
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Refits the browser whenever the control's bounds change.
    void BoundsChanged() override;
    // A new window for the control: the controller is bound to the old one, so the browser
    // is rebuilt in the new one, at the page it showed.
    void HandleCreated() override;

private:
    // Closes any previous web view while keeping the current state, then starts the environment
    // step.
    void BeginCreation();
    void EnvironmentCreated(HRESULT errorCode, ICoreWebView2Environment* environment);
    void ControllerCreated(HRESULT errorCode, ICoreWebView2Controller* controller);
    void SubscribeEvents();
    void RevokeSubscriptions();
    // Scales the client rectangle by FSizeRatio and gives it to the controller; does nothing
    // before a controller exists.
    void ApplyBounds();
    // Sets the state to Failed and raises OnCreateWebViewCompleted with code when a handler is
    // set.
    void RaiseCreateFailed(HRESULT code);
    bool GetSetting(HRESULT (STDMETHODCALLTYPE ICoreWebView2Settings::*getter)(BOOL*));
    void PutSetting(HRESULT (STDMETHODCALLTYPE ICoreWebView2Settings::*setter)(BOOL), bool value);
    template <typename Fn> void ListExtensions(Fn&& onEach, std::function<void()> finished);
    void HandleAcceleratorKey(ICoreWebView2AcceleratorKeyPressedEventArgs* args);
    void HandleMoveFocusRequested(ICoreWebView2MoveFocusRequestedEventArgs* args);

    // Creating blocks a second CreateWebView. CloseWebView resets this state to None, except
    // during BeginCreation.
    TBrowserControlState FBrowserControlState = TBrowserControlState::None;
    TComPtr<ICoreWebView2Environment> FWebViewEnvironment;
    TComPtr<ICoreWebView2Controller> FWebViewController;
    TComPtr<ICoreWebView2> FWebView;
    TComPtr<ICoreWebView2_4> FWebView4;
    TComPtr<ICoreWebView2Profile> FCoreWebViewProfile;
    TComPtr<ICoreWebView2Profile7> FCoreWebViewProfile7;
    TComPtr<ICoreWebView2Settings> FWebViewSettings;
    // A factor on the client size, applied by ApplyBounds: at 0.5, an 800 x 600 client gets a 400
    // x 300 browser.
    double FSizeRatio = 0.0;
    HRESULT FLastErrorCode = S_OK;
    // While set, WM_SETFOCUS is not passed back into the browser. It is cleared at each creation.
    bool FWebViewFocusEventActive = false;
    // The page to load again once a re-creation completes, taken from LocationURL before the old
    // web view is closed.
    std::wstring FLastURI;
    // Guards the writes to FLastErrorCode made by RecordHResult.
    std::mutex FCritSec;
    // Set only around the close in BeginCreation, so that close keeps the Creating state.
    bool FInternalClose = false;
    // Set first in the destructor, so a controller failure arriving during teardown is ignored
    // instead of raised.
    bool FDestroying = false;
    // Every subscription the control holds on the runtime, ended together on close. A
    // protocol event's subscription carries the event's name (at most one per name).
    struct TSubscription {
        std::wstring ProtocolEvent;
        // Revoked together with the others by RevokeSubscriptions when the web view closes.
        TEventRevoker Revoker;
    };
    std::vector<TSubscription> FSubscriptions;
};

} // namespace browser
