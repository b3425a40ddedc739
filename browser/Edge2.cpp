// The browser control's lifecycle: loader, environment, controller and web view creation,
// closing, re-creation, and fitting the browser to its window.
#include "Edge2.h"

#include "EdgeLoader.h"
#include "EnvironmentOptions.h"

#include "common/Utf.h"
#include "common/Vex.ShellFolders.h"
#include "common/Vex.Windows.h"
#include "common/WinProc.h"
#include "common/WinHandles.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Timers.h"

#include <cmath>

namespace browser {

// Marked noexcept and swallows everything because it runs inside the runtime's callbacks. If
// queueing the report fails (Queue returns false), the handler is called at once instead.
void ReportCallbackException(std::exception_ptr error) noexcept {
    // Reported after the runtime's callback has returned, through the application's handler.
    try {
        if (!ui::Queue([error] { ui::HandleException(error); }))
            ui::HandleException(error);
    } catch (...) {
    }
}

// RtlGetVersion is looked up dynamically and reports the real version number. When it is missing
// or fails, the OS is assumed to be supported; otherwise version 6.1 or later passes.
bool BrowserSupportedByOS() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto get = vex::SystemProc<RtlGetVersionFn>(L"ntdll.dll", "RtlGetVersion");
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!get || get(&info) != 0)
        return true;
    return info.dwMajorVersion > 6 || (info.dwMajorVersion == 6 && info.dwMinorVersion >= 1);
}

namespace {

// For an executable at C:\Apps\tool.exe this gives "%LOCALAPPDATA%\tool.exe.WebView2". The
// variable is expanded later, by ExpandVariables in BeginCreation.
std::wstring DefaultUserDataFolder() {
    const std::wstring exe = vex::RunningExecutablePath();
    return L"%LOCALAPPDATA%\\" + exe.substr(exe.find_last_of(L'\\') + 1) + L".WebView2";
}

std::wstring ExpandVariables(const std::wstring& text) {
    if (text.empty())
        return text;
    // The first call asks for the needed size, terminator included, and the second fills the
    // buffer. Its count also includes the terminator, so one is dropped. If either call returns 0,
    // the result is empty.
    const DWORD size = ::ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    std::wstring expanded(size, L'\0');
    const DWORD length = ::ExpandEnvironmentStringsW(text.c_str(), expanded.data(), size);
    expanded.resize(length > 0 ? length - 1 : 0);
    return expanded;
}

} // namespace

TCustomEdgeBrowser::TCustomEdgeBrowser(ui::TComponent* owner) : ui::TWinControl(owner) {
    // A function-local static, so MaskFloatingPointExceptions runs only once per process, on the
    // first control constructed, however many browsers are made.
    static const bool masked = [] {
        MaskFloatingPointExceptions();
        return true;
    }();
    (void)masked;
    UserDataFolder = DefaultUserDataFolder();
    SetTabStop(true);
}

TCustomEdgeBrowser::~TCustomEdgeBrowser() {
    FDestroying = true;
    CloseWebView();
}

bool TCustomEdgeBrowser::RecordHResult(HRESULT hr) {
    std::lock_guard lock(FCritSec);
    FLastErrorCode = hr;
    return SUCCEEDED(hr);
}

void TCustomEdgeBrowser::CreateWebView() {
    // Does nothing if the OS check fails, if a web view already exists, or if a creation is
    // already under way. Repeated calls therefore never start a second environment.
    if (!BrowserSupportedByOS() || FWebView || FBrowserControlState == TBrowserControlState::Creating)
        return;
    FBrowserControlState = TBrowserControlState::Creating;
    BeginCreation();
}

void TCustomEdgeBrowser::RaiseCreateFailed(HRESULT code) {
    FBrowserControlState = TBrowserControlState::Failed;
    if (OnCreateWebViewCompleted)
        OnCreateWebViewCompleted(this, code);
}

// Each creation runs as a chain of runtime callbacks: environment (EnvironmentCreated), then
// controller (ControllerCreated), then web view. FInternalClose keeps CloseWebView from resetting
// the state to None, so the state set by the caller (Creating) survives the close of any previous
// web view. Exceptions from that close are dropped so creation still proceeds.
void TCustomEdgeBrowser::BeginCreation() {
    FInternalClose = true;
    try {
        CloseWebView();
    } catch (...) {
    }
    FInternalClose = false;
    // Every creation resets the size ratio to 1.0, so the browser fills the client area until
    // SetSizeRatio is called.
    FSizeRatio = 1.0;
    FWebViewFocusEventActive = false;
    const std::wstring executableFolder = ExpandVariables(BrowserExecutableFolder);
    const std::wstring dataFolder = ExpandVariables(UserDataFolder);

    auto options =
        TComPtr<ICoreWebView2EnvironmentOptions>::Attach(TCoreWebView2EnvironmentOptionsExtended::Create());
    options->put_AdditionalBrowserArguments(AdditionalBrowserArguments.c_str());
    options->put_Language(Language.c_str());
    options->put_TargetCompatibleBrowserVersion(TargetCompatibleBrowserVersion.c_str());
    options->put_AllowSingleSignOnUsingOSPrimaryAccount(AllowSingleSignOnUsingOSPrimaryAccount ? -1 : 0);
    if (auto options6 = options.try_query<ICoreWebView2EnvironmentOptions6>())
        options6->put_AreBrowserExtensionsEnabled(AreBrowserExtensionsEnabled ? -1 : 0);

    auto handler = Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [this](HRESULT errorCode, ICoreWebView2Environment* environment) {
            EnvironmentCreated(errorCode, environment);
            return S_OK;
        });
    // Empty folder strings are passed as nullptr rather than as empty paths. The handler's lambda
    // always returns S_OK to the runtime; failures are handled in EnvironmentCreated.
    const HRESULT hr = CreateCoreWebView2EnvironmentWithOptions(
        executableFolder.empty() ? nullptr : executableFolder.c_str(),
        dataFolder.empty() ? nullptr : dataFolder.c_str(), options.get(), handler.get());
    // If the call fails and no OnCreateWebViewCompleted handler is set, the state stays Creating,
    // and later CreateWebView calls return early.
    if (!RecordHResult(hr) && OnCreateWebViewCompleted)
        RaiseCreateFailed(hr);
}

void TCustomEdgeBrowser::EnvironmentCreated(HRESULT errorCode, ICoreWebView2Environment* environment) {
    if (!RecordHResult(errorCode)) {
        if (OnCreateWebViewCompleted)
            RaiseCreateFailed(errorCode);
        return;
    }
    FWebViewEnvironment = TComPtr<ICoreWebView2Environment>(environment);
    auto handler = Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [this](HRESULT code, ICoreWebView2Controller* controller) {
            ControllerCreated(code, controller);
            return S_OK;
        });
    // The controller is bound to Handle(), the control's current window. HandleCreated therefore
    // rebuilds the browser when that window is recreated.
    const HRESULT hr = FWebViewEnvironment->CreateCoreWebView2Controller(Handle(), handler.get());
    if (!RecordHResult(hr))
        RaiseCreateFailed(hr);
}

void TCustomEdgeBrowser::ControllerCreated(HRESULT errorCode, ICoreWebView2Controller* controller) {
    if (!RecordHResult(errorCode)) {
        // During destruction a failed creation is dropped silently; no event is raised and nothing
        // is thrown.
        if (FDestroying)
            return;
        FBrowserControlState = TBrowserControlState::Failed;
        if (OnCreateWebViewCompleted)
            OnCreateWebViewCompleted(this, FLastErrorCode);
        else
            throw EEdgeError(kFailedToCreate, FLastErrorCode); // reported once the callback returned
        return;
    }
    FWebViewController = TComPtr<ICoreWebView2Controller>(controller);
    HRESULT hr = FWebViewController->get_CoreWebView2(FWebView.put());
    if (RecordHResult(hr)) {
        // The try_query results are null when the runtime lacks those interfaces.
        // ExtensionsAvailable depends on FCoreWebViewProfile7 being set here.
        FWebView4 = FWebView.try_query<ICoreWebView2_4>();
        if (auto webView13 = FWebView.try_query<ICoreWebView2_13>()) {
            webView13->get_Profile(FCoreWebViewProfile.put());
            FCoreWebViewProfile7 = FCoreWebViewProfile.try_query<ICoreWebView2Profile7>();
        }
        hr = FWebView->get_Settings(FWebViewSettings.put());
    }
    if (!RecordHResult(hr)) {
        // The state stays Creating.
        if (OnCreateWebViewCompleted)
            OnCreateWebViewCompleted(this, hr);
        return;
    }
    // The host's completion handler runs before the runtime events are subscribed and before the
    // bounds are set. Only after both does the page saved in FLastURI (by ReinitializeWebView or
    // HandleCreated) load again.
    FBrowserControlState = TBrowserControlState::Created;
    if (OnCreateWebViewCompleted)
        OnCreateWebViewCompleted(this, errorCode);
    SubscribeEvents();
    ApplyBounds();
    if (!FLastURI.empty())
        Navigate(FLastURI);
}

// Subscriptions are revoked before the interfaces they belong to are released. The controller is
// closed last. FWebViewEnvironment and FWebViewSettings are left as they are.
void TCustomEdgeBrowser::CloseWebView() {
    RevokeSubscriptions();
    FWebView4.reset();
    FCoreWebViewProfile.reset();
    FCoreWebViewProfile7.reset();
    FWebView.reset();
    if (FWebViewController) {
        FWebViewController->Close();
        FWebViewController.reset();
    }
    if (!FInternalClose)
        FBrowserControlState = TBrowserControlState::None;
}

void TCustomEdgeBrowser::ReinitializeWebView() {
    if (FWebView)
        FLastURI = LocationURL();
    // Marked as under way, as CreateWebView does: a navigation asked for meanwhile waits for this
    // creation instead of starting a second browser on the same profile.
    FBrowserControlState = TBrowserControlState::Creating;
    BeginCreation();
}

void TCustomEdgeBrowser::CloseBrowserProcess() {
    // BrowserProcessID gives 0 when there is no web view; then no handle is opened and only the
    // web view is closed.
    const UINT32 pid = BrowserProcessID();
    // Opened while the browser surely still runs: the handle keeps its id from being reused
    // by another process before the wait and the termination below.
    vex::UniqueKernelHandle process(
        pid ? ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)
            : nullptr);
    CloseWebView();
    if (!process)
        return;
    // The browser gets up to 2 s to exit after its web view is closed; after that it is ended with
    // exit code 1.
    if (::WaitForSingleObject(process.get(), 2000) != WAIT_OBJECT_0)
        ::TerminateProcess(process.get(), 1);
}

void TCustomEdgeBrowser::ReinitializeWebViewWithNewBrowser() {
    CloseBrowserProcess();
    ReinitializeWebView();
}

// Because the check is maxCycles > 0, both 0 and -1 wait with no limit. With 100, the wait ends
// after about 100 sleeps of 1 ms plus message processing, whether or not the flag is set.
void TCustomEdgeBrowser::WaitForFlag(const bool& flag, int maxCycles) {
    int cycles = 0;
    while (!flag) {
        ::Sleep(1);
        ui::Application().ProcessMessages();
        if (maxCycles > 0 && ++cycles >= maxCycles)
            break;
    }
}

UINT32 TCustomEdgeBrowser::BrowserProcessID() {
    UINT32 pid = 0;
    if (FWebView && !RecordHResult(FWebView->get_BrowserProcessId(&pid)))
        pid = 0;
    return pid;
}

std::wstring TCustomEdgeBrowser::BrowserVersionInfo() {
    if (!BrowserSupportedByOS())
        return {};
    LPWSTR version = nullptr;
    // Once a web view exists, its environment is asked; otherwise the installed runtime is asked
    // directly. The runtime's string is freed by TakeString even when the call failed.
    const HRESULT hr = FWebView && FWebViewEnvironment
                           ? FWebViewEnvironment->get_BrowserVersionString(&version)
                           : GetCoreWebView2BrowserVersionString(nullptr, &version);
    const std::wstring text = TakeString(version);
    RecordHResult(hr);
    // HRESULTs are negative on failure, so a failed call returns an empty string.
    return FLastErrorCode >= 0 ? text : std::wstring();
}

void TCustomEdgeBrowser::ApplyBounds() {
    if (!FWebViewController)
        return;
    const ui::TRect client = ClientRect();
    RECT bounds{client.Left, client.Top, client.Right, client.Bottom};
    // Each side is scaled by FSizeRatio and truncated: a client 801 wide at ratio 0.5 gives 400.5,
    // so the browser is 400 wide, anchored at the client's top-left.
    bounds.right = bounds.left + static_cast<LONG>(std::trunc((client.Right - client.Left) * FSizeRatio));
    bounds.bottom = bounds.top + static_cast<LONG>(std::trunc((client.Bottom - client.Top) * FSizeRatio));
    RecordHResult(FWebViewController->put_Bounds(bounds));
}

void TCustomEdgeBrowser::SetSizeRatio(double ratio) {
    FSizeRatio = ratio;
    ApplyBounds();
}

void TCustomEdgeBrowser::BoundsChanged() {
    ui::TWinControl::BoundsChanged();
    ApplyBounds();
}

void TCustomEdgeBrowser::HandleCreated() {
    ui::TWinControl::HandleCreated();
    if (FWebView) {
        FLastURI = LocationURL();
        ReinitializeWebView();
    }
}

void TCustomEdgeBrowser::SetFocus() {
    ui::TWinControl::SetFocus();
    if (FWebViewController)
        RecordHResult(FWebViewController->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC));
}

LRESULT TCustomEdgeBrowser::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Focus that reaches the control's window is passed into the browser after default handling,
    // unless FWebViewFocusEventActive is set.
    if (message == WM_SETFOCUS && !FWebViewFocusEventActive) {
        const LRESULT result = ui::TWinControl::WndProc(message, wParam, lParam);
        if (FWebViewController)
            RecordHResult(FWebViewController->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC));
        return result;
    }
    const LRESULT result = ui::TWinControl::WndProc(message, wParam, lParam);
    if (message == WM_SIZE)
        ApplyBounds();
    return result;
}

void TCustomEdgeBrowser::ParentVisibilityChanged() {
    ui::TWinControl::ParentVisibilityChanged();
    if (FWebViewController)
        RecordHResult(FWebViewController->put_IsVisible(Visible() ? TRUE : FALSE));
}

void TCustomEdgeBrowser::ParentSystemCommand(WPARAM command) {
    ui::TWinControl::ParentSystemCommand(command);
    if (!FWebViewController)
        return;
    // The low four bits of a system command's wParam are used by the system, so they are masked
    // off before comparing.
    switch (command & 0xFFF0) {
    case SC_MINIMIZE:
        RecordHResult(FWebViewController->put_IsVisible(FALSE));
        break;
    case SC_MAXIMIZE:
    case SC_RESTORE:
        // On restore or maximise the browser becomes visible again only if the control itself is
        // visible.
        if (Visible())
            RecordHResult(FWebViewController->put_IsVisible(TRUE));
        break;
    default:
        break;
    }
}

void TCustomEdgeBrowser::HandleMoveFocusRequested(ICoreWebView2MoveFocusRequestedEventArgs* args) {
    COREWEBVIEW2_MOVE_FOCUS_REASON reason = COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC;
    // Moves that the program asked for are ignored. Only the user's tabbing out of the page moves
    // focus to the next or previous tab stop in the top-level window.
    if (!RecordHResult(args->get_Reason(&reason)) || reason == COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC)
        return;
    HWND root = ::GetAncestor(Handle(), GA_ROOT);
    if (HWND next = ::GetNextDlgTabItem(root, Handle(), reason == COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS))
        ::SetFocus(next);
}

void TCustomEdgeBrowser::HandleAcceleratorKey(ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
    COREWEBVIEW2_KEY_EVENT_KIND kind = COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN;
    UINT key = 0;
    INT keyLParam = 0;
    if (!RecordHResult(args->get_KeyEventKind(&kind)) || !RecordHResult(args->get_VirtualKey(&key)) ||
        !RecordHResult(args->get_KeyEventLParam(&keyLParam)))
        return;
    ui::TForm* form = nullptr;
    // Walks up the parents to the nearest form; with no form above the control, the key is left to
    // the browser.
    for (ui::TControl* c = Parent(); c && !form; c = c->Parent())
        form = dynamic_cast<ui::TForm*>(c);
    if (!form)
        return;
    static constexpr UINT kMessages[] = {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP};
    // The key event kind, masked to 0..3, selects the message: kind 2, for example, gives
    // WM_SYSKEYDOWN. When the form treats the key as a shortcut, the key is marked handled so the
    // browser ignores it.
    const UINT message = kMessages[static_cast<int>(kind) & 3];
    if (form->IsShortCut && form->IsShortCut(message, key, keyLParam))
        args->put_Handled(TRUE);
}

} // namespace browser
