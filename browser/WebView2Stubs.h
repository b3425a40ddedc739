/*
 * Supplies one class per browser interface, each deriving from just that interface and overriding
 * the listed methods with bodies that ignore every argument. None of the classes holds fields or
 * state, and none calls another, so they share no data and need no call order. A concrete runtime
 * or test double subclasses the stub it needs and overrides only the members it uses; everything
 * else keeps returning E_NOTIMPL. No out-parameter is ever written, so callers must check each
 * HRESULT before reading anything returned through a pointer. The override keyword on every method
 * makes the build fail if an interface signature in the included header changes and a stub no
 * longer matches it.
 */
#pragma once
// Implementations of the runtime interfaces in which every method answers E_NOTIMPL: the
// base for a runtime that implements some of them (our runtime, and the test double).
#include "WebView2Extended.h"

namespace browser {

// Environment stub whose controller-creation call neither runs nor keeps its completion handler,
// so a caller that waits for that handler to deliver a controller waits indefinitely unless a
// subclass overrides it.
class TStubEnvironment6 : public ICoreWebView2Environment6 {
public:
    // The parent window is not checked or used, and E_NOTIMPL comes back synchronously, so code
    // that treats creation as pending has to inspect this return value before waiting.
    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND /*parentWindow*/,
        ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* /*handler*/) override {
        return E_NOTIMPL;
    }
    // versionInfo is left unwritten, so after this failure the caller has no string to read or
    // free.
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* /*versionInfo*/) override { return E_NOTIMPL; }
    // printSettings stays unset, so a caller that would pass the result on to Print or PrintToPdf
    // must stop on the failure instead of using the pointer.
    HRESULT STDMETHODCALLTYPE CreatePrintSettings(ICoreWebView2PrintSettings** /*printSettings*/) override {
        return E_NOTIMPL;
    }
};

// Controller stub covering visibility, bounds, zoom, focus, accelerator keys, parent-window
// handling and the route to the web view; each of these fails until a subclass overrides it.
class TStubController : public ICoreWebView2Controller {
public:
    HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* /*isVisible*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL /*isVisible*/) override { return E_NOTIMPL; }
    // The RECT is left as the caller set it: a caller that zero-initialized bounds still holds
    // {0,0,0,0} afterward, which comes from the caller and not from this call, as the E_NOTIMPL
    // result shows.
    HRESULT STDMETHODCALLTYPE get_Bounds(RECT* /*bounds*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT /*bounds*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* /*zoomFactor*/) override { return E_NOTIMPL; }
    // Any double, including zero or a negative value, is accepted and discarded; no range check
    // happens here.
    HRESULT STDMETHODCALLTYPE put_ZoomFactor(double /*zoomFactor*/) override { return E_NOTIMPL; }
    // The handler is neither stored nor AddRef'd and token is not written, so the caller gets no
    // registration; passing the unset token to remove_ZoomFactorChanged also just yields
    // E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE
    add_ZoomFactorChanged(ICoreWebView2ZoomFactorChangedEventHandler* /*eventHandler*/,
                          EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    // Every reason value, valid or not, gets the same E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON /*reason*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    add_MoveFocusRequested(ICoreWebView2MoveFocusRequestedEventHandler* /*eventHandler*/,
                           EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    // GotFocus and LostFocus take the same handler type but register separately; a subclass that
    // overrides only one add_ method still gets E_NOTIMPL from the matching remove_ method until
    // that is overridden too.
    HRESULT STDMETHODCALLTYPE add_GotFocus(ICoreWebView2FocusChangedEventHandler* /*eventHandler*/,
                                           EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken /*token*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE add_LostFocus(ICoreWebView2FocusChangedEventHandler* /*eventHandler*/,
                                            EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    // No handler is kept, so key presses are never reported through this stub.
    HRESULT STDMETHODCALLTYPE
    add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* /*eventHandler*/,
                              EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    // The HWND is left unset, so a caller that may read it after a failure has to initialize it
    // first.
    HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* /*parentWindow*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND /*parentWindow*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return E_NOTIMPL; }
    // Nothing is torn down here, and repeated calls all return the same E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE Close() override { return E_NOTIMPL; }
    // No web view pointer is produced, so a caller chaining from the controller into the web view
    // must stop on this failure rather than dereference the unset pointer.
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** /*coreWebView2*/) override {
        return E_NOTIMPL;
    }
};

// Web view stub spanning navigation, script execution, messaging, DevTools protocol calls,
// resource filtering, downloads and printing; since every member fails the same way, a subclass
// can override navigation alone and still have the remaining features report E_NOTIMPL.
class TStubWebView16 : public ICoreWebView2_16 {
public:
    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** /*settings*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* /*uri*/) override { return E_NOTIMPL; }
    // The URI is not parsed or checked: an empty or null string gets the same E_NOTIMPL as a valid
    // address, and no navigation event follows because no handler is ever stored.
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR /*uri*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR /*htmlContent*/) override { return E_NOTIMPL; }
    // token is not written, so a caller that records it after a failure stores whatever value it
    // held before the call.
    HRESULT STDMETHODCALLTYPE
    add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* /*eventHandler*/,
                           EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* /*eventHandler*/,
                                                 EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_SourceChanged(ICoreWebView2SourceChangedEventHandler* /*eventHandler*/,
                                                EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_SourceChanged(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_HistoryChanged(ICoreWebView2HistoryChangedEventHandler* /*eventHandler*/,
                                                 EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_HistoryChanged(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* /*eventHandler*/,
                            EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    add_FrameNavigationStarting(ICoreWebView2FrameNavigationStartingEventHandler* /*eventHandler*/,
                                EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    add_FrameNavigationCompleted(ICoreWebView2FrameNavigationCompletedEventHandler* /*eventHandler*/,
                                 EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    add_ScriptDialogOpening(ICoreWebView2ScriptDialogOpeningEventHandler* /*eventHandler*/,
                            EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler* /*eventHandler*/,
                            EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_PermissionRequested(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* /*eventHandler*/,
                                                EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    // The handler arrives as a plain IUnknown and is ignored, so no result for the added script is
    // ever reported back.
    HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(LPCWSTR /*javaScript*/,
                                                                  IUnknown* /*handler*/) override {
        return E_NOTIMPL;
    }
    // The completion handler is never invoked, so code waiting on it for the script's result waits
    // indefinitely; the synchronous E_NOTIMPL is the only signal.
    HRESULT STDMETHODCALLTYPE
    ExecuteScript(LPCWSTR /*javaScript*/, ICoreWebView2ExecuteScriptCompletedHandler* /*handler*/) override {
        return E_NOTIMPL;
    }
    // Nothing is written to imageStream and the completion handler is not called, so the stream
    // holds only what the caller put in it.
    HRESULT STDMETHODCALLTYPE
    CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT /*imageFormat*/, IStream* /*imageStream*/,
                   ICoreWebView2CapturePreviewCompletedHandler* /*handler*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Reload() override { return E_NOTIMPL; }
    // Both posting forms drop the message outright; there is no queue, so a message posted to this
    // stub is never delivered later.
    HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR /*webMessageAsJson*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR /*webMessageAsString*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* /*eventHandler*/,
                           EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    // Neither the method name nor the JSON parameters are checked, and the completion handler is
    // dropped without being called.
    HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(
        LPCWSTR /*methodName*/, LPCWSTR /*parametersAsJson*/,
        ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* /*handler*/) override {
        return E_NOTIMPL;
    }
    // value is untouched; a caller that defaulted it to 0 still holds 0 and must rely on the
    // HRESULT, not the number.
    HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* /*value*/) override { return E_NOTIMPL; }
    // With both history queries failing the caller cannot learn navigation history, and GoBack and
    // GoForward fail whatever that history is.
    HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* /*canGoBack*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL* /*canGoForward*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoBack() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoForward() override { return E_NOTIMPL; }
    // receiver is not set and eventName is ignored, so no event receiver object is handed out from
    // here.
    HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(
        LPCWSTR /*eventName*/, ICoreWebView2DevToolsProtocolEventReceiver** /*receiver*/) override {
        return E_NOTIMPL;
    }
    // Stop has nothing to halt and returns E_NOTIMPL even when no navigation is in progress.
    HRESULT STDMETHODCALLTYPE Stop() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE
    add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* /*eventHandler*/,
                           EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    add_DocumentTitleChanged(ICoreWebView2DocumentTitleChangedEventHandler* /*eventHandler*/,
                             EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* /*title*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* /*containsFullScreenElement*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(
        ICoreWebView2ContainsFullScreenElementChangedEventHandler* /*eventHandler*/,
        EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    remove_ContainsFullScreenElementChanged(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* /*eventHandler*/,
                             EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    // Filters are not recorded: adding the same uri and context twice, or removing one never
    // added, both give E_NOTIMPL with no bookkeeping.
    HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(
        LPCWSTR /*uri*/, COREWEBVIEW2_WEB_RESOURCE_CONTEXT /*resourceContext*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(
        LPCWSTR /*uri*/, COREWEBVIEW2_WEB_RESOURCE_CONTEXT /*resourceContext*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    add_WindowCloseRequested(ICoreWebView2WindowCloseRequestedEventHandler* /*eventHandler*/,
                             EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    // No DevTools window opens; the call has no side effect.
    HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE
    NavigateWithWebResourceRequest(ICoreWebView2WebResourceRequest* /*request*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* /*eventHandler*/,
                         EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE remove_DownloadStarting(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
    // No file is created at resultFilePath and printSettings is never read, so a null settings
    // pointer is not dereferenced here; the handler is not called.
    HRESULT STDMETHODCALLTYPE PrintToPdf(LPCWSTR /*resultFilePath*/,
                                         ICoreWebView2PrintSettings* /*printSettings*/,
                                         ICoreWebView2PrintToPdfCompletedHandler* /*handler*/) override {
        return E_NOTIMPL;
    }
    // No profile is returned, so the caller gets no object to query for extensions or color scheme
    // through this path.
    HRESULT STDMETHODCALLTYPE get_Profile(ICoreWebView2Profile** /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Print(ICoreWebView2PrintSettings* /*printSettings*/,
                                    ICoreWebView2PrintCompletedHandler* /*handler*/) override {
        return E_NOTIMPL;
    }
    // The dialog kind is ignored and no dialog is shown.
    HRESULT STDMETHODCALLTYPE ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND /*printDialogKind*/) override {
        return E_NOTIMPL;
    }
};

// Settings stub in which every get_ and put_ pair fails; since put_ stores nothing, a value
// written and then read back never round-trips.
class TStubSettings : public ICoreWebView2Settings {
public:
    HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL* /*value*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL /*value*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_IsStatusBarEnabled(BOOL* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL* /*value*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsBuiltInErrorPageEnabled(BOOL* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_IsBuiltInErrorPageEnabled(BOOL /*value*/) override { return E_NOTIMPL; }
};

// Profile stub covering name, path, private mode, color scheme and extensions; none of these
// values exists in the stub.
class TStubProfile7 : public ICoreWebView2Profile7 {
public:
    HRESULT STDMETHODCALLTYPE get_ProfileName(LPWSTR* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsInPrivateModeEnabled(BOOL* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ProfilePath(LPWSTR* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE
    get_PreferredColorScheme(COREWEBVIEW2_PREFERRED_COLOR_SCHEME* /*value*/) override {
        return E_NOTIMPL;
    }
    // The color scheme passed in is discarded, so a later get_PreferredColorScheme cannot report
    // it.
    HRESULT STDMETHODCALLTYPE
    put_PreferredColorScheme(COREWEBVIEW2_PREFERRED_COLOR_SCHEME /*value*/) override {
        return E_NOTIMPL;
    }
    // The folder path is not checked and nothing is installed; the completion handler is dropped.
    HRESULT STDMETHODCALLTYPE
    AddBrowserExtension(LPCWSTR /*extensionFolderPath*/,
                        ICoreWebView2ProfileAddBrowserExtensionCompletedHandler* /*handler*/) override {
        return E_NOTIMPL;
    }
    // The handler is never called, so no extension list is delivered.
    HRESULT STDMETHODCALLTYPE
    GetBrowserExtensions(ICoreWebView2ProfileGetBrowserExtensionsCompletedHandler* /*handler*/) override {
        return E_NOTIMPL;
    }
};

// get_Count leaves count unwritten, so a loop bounded by it must not run after a failure;
// GetValueAtIndex fails for every index, in range or not.
class TStubBrowserExtensionList : public ICoreWebView2BrowserExtensionList {
public:
    HRESULT STDMETHODCALLTYPE get_Count(UINT* /*count*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT /*index*/,
                                              ICoreWebView2BrowserExtension** /*extension*/) override {
        return E_NOTIMPL;
    }
};

// Extension stub in which Remove and Enable drop their handlers without calling them; Enable takes
// its handler as a plain IUnknown.
class TStubBrowserExtension : public ICoreWebView2BrowserExtension {
public:
    HRESULT STDMETHODCALLTYPE get_Id(LPWSTR* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE
    Remove(ICoreWebView2BrowserExtensionRemoveCompletedHandler* /*handler*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_IsEnabled(BOOL* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Enable(BOOL /*isEnabled*/, IUnknown* /*handler*/) override { return E_NOTIMPL; }
};

// Receiver stub whose registration keeps no handler, so no protocol event is ever delivered
// through it.
class TStubDevToolsProtocolEventReceiver : public ICoreWebView2DevToolsProtocolEventReceiver {
public:
    HRESULT STDMETHODCALLTYPE add_DevToolsProtocolEventReceived(
        ICoreWebView2DevToolsProtocolEventReceivedEventHandler* /*eventHandler*/,
        EventRegistrationToken* /*token*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    remove_DevToolsProtocolEventReceived(EventRegistrationToken /*token*/) override {
        return E_NOTIMPL;
    }
};

// The JSON string is not produced, so a handler receiving this object has no payload to parse.
class TStubDevToolsProtocolEventReceivedEventArgs
    : public ICoreWebView2DevToolsProtocolEventReceivedEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_ParameterObjectAsJson(LPWSTR* /*parameterObjectAsJson*/) override {
        return E_NOTIMPL;
    }
};

// put_Cancel is ignored, so setting Cancel to TRUE stops nothing and get_Cancel cannot confirm it;
// the navigation id is never set, so it cannot be matched against completion or content-loading
// ids.
class TStubNavigationStartingEventArgs : public ICoreWebView2NavigationStartingEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* /*uri*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* /*isUserInitiated*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* /*isRedirected*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* /*cancel*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL /*cancel*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* /*navigationId*/) override { return E_NOTIMPL; }
};

// With both get_IsSuccess and get_WebErrorStatus failing, a handler cannot tell a successful
// navigation from a failed one.
class TStubNavigationCompletedEventArgs : public ICoreWebView2NavigationCompletedEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* /*isSuccess*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* /*webErrorStatus*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* /*navigationId*/) override { return E_NOTIMPL; }
};

// The flag is not produced, so a handler cannot tell a new document from a same-document change.
class TStubSourceChangedEventArgs : public ICoreWebView2SourceChangedEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_IsNewDocument(BOOL* /*isNewDocument*/) override { return E_NOTIMPL; }
};

// Both the error-page flag and the navigation id stay unset.
class TStubContentLoadingEventArgs : public ICoreWebView2ContentLoadingEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_IsErrorPage(BOOL* /*isErrorPage*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* /*navigationId*/) override { return E_NOTIMPL; }
};

// put_Handled is discarded, so marking the request handled on this stub changes nothing.
class TStubNewWindowRequestedEventArgs : public ICoreWebView2NewWindowRequestedEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* /*uri*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL /*handled*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* /*handled*/) override { return E_NOTIMPL; }
};

// No request object is returned and the resource context stays unset.
class TStubWebResourceRequestedEventArgs : public ICoreWebView2WebResourceRequestedEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** /*request*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* /*context*/) override {
        return E_NOTIMPL;
    }
};

// Accept does nothing, so a dialog event built on this stub records no acceptance.
class TStubScriptDialogOpeningEventArgs : public ICoreWebView2ScriptDialogOpeningEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* /*uri*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Message(LPWSTR* /*message*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Accept() override { return E_NOTIMPL; }
};

// put_State discards the decision, so granting or denying through this stub has no effect.
class TStubPermissionRequestedEventArgs : public ICoreWebView2PermissionRequestedEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* /*uri*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* /*permissionKind*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_PERMISSION_STATE* /*state*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_State(COREWEBVIEW2_PERMISSION_STATE /*state*/) override {
        return E_NOTIMPL;
    }
};

// The failure kind stays unset, so a handler cannot tell which process failed or why.
class TStubProcessFailedEventArgs : public ICoreWebView2ProcessFailedEventArgs {
public:
    HRESULT STDMETHODCALLTYPE
    get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* /*processFailedKind*/) override {
        return E_NOTIMPL;
    }
};

// TryGetWebMessageAsString fails the same way whatever the message holds, so its E_NOTIMPL says
// nothing about whether the message was a string.
class TStubWebMessageReceivedEventArgs : public ICoreWebView2WebMessageReceivedEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* /*source*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* /*webMessageAsJson*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* /*webMessageAsString*/) override {
        return E_NOTIMPL;
    }
};

// Cancel is not stored, and no result path is reported.
class TStubDownloadStartingEventArgs : public ICoreWebView2DownloadStartingEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* /*cancel*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL /*cancel*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* /*resultFilePath*/) override { return E_NOTIMPL; }
};

// The focus reason stays unset and put_Handled is discarded.
class TStubMoveFocusRequestedEventArgs : public ICoreWebView2MoveFocusRequestedEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_Reason(COREWEBVIEW2_MOVE_FOCUS_REASON* /*reason*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL /*value*/) override { return E_NOTIMPL; }
};

// The key kind, virtual key and lParam outputs all stay unset, so a handler cannot identify the
// key, and put_Handled is discarded.
class TStubAcceleratorKeyPressedEventArgs : public ICoreWebView2AcceleratorKeyPressedEventArgs {
public:
    HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* /*keyEventKind*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* /*virtualKey*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* /*lParam*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* /*handled*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL /*handled*/) override { return E_NOTIMPL; }
};

// put_Uri and put_Method store nothing, so rewriting a request through this stub changes neither
// value.
class TStubWebResourceRequest : public ICoreWebView2WebResourceRequest {
public:
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* /*uri*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR /*uri*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* /*method*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR /*method*/) override { return E_NOTIMPL; }
};

// The background flag is neither stored nor reported.
class TStubPrintSettings : public ICoreWebView2PrintSettings {
public:
    HRESULT STDMETHODCALLTYPE get_ShouldPrintBackgrounds(BOOL* /*value*/) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ShouldPrintBackgrounds(BOOL /*value*/) override { return E_NOTIMPL; }
};

} // namespace browser
