/*
 * Declares the runtime's interfaces, callback handlers, event-argument objects and enumerations as
 * abstract structs deriving from IUnknown, plus the loader's entry-point types, so the rest of the
 * browser code compiles against them. Each interface carries its identifier as a static kIid,
 * which IidOf returns for QueryInterface calls. A numbered interface such as ICoreWebView2_16 adds
 * methods on top of its base chain, so one pointer serves every level below it. Both sides of each
 * call depend on the exact method order, and kRuntimeAbiVersion is the check EdgeLoader uses to
 * refuse a runtime built for different declarations.
 */
#pragma once
// Our declarations of the browser runtime's COM interfaces: the interface, method and
// enumeration names and the method signatures the runtime documents, the members this
// program uses, and interface identifiers of our own (our runtime implements them, so the
// control never talks to a runtime built for other identifiers).
#include <windows.h>
#include <objidl.h>

#include <cstdint>

// The add_ methods fill it in and the matching remove_ takes it back by value; TEventRevoker
// stores it without looking inside and hands it back unchanged.
struct EventRegistrationToken {
    // A single 64-bit field keeps the struct the size of one std::int64_t when it is passed by
    // value across the interface.
    std::int64_t value;
};

// The values are spelled out because get_WebErrorStatus returns them as raw integers; renumbering
// or inserting an entry would silently change what every later status means.
enum COREWEBVIEW2_WEB_ERROR_STATUS {
    COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN = 0,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT = 1,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED = 2,
    COREWEBVIEW2_WEB_ERROR_STATUS_CLIENT_CERTIFICATE_CONTAINS_ERRORS = 3,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_REVOKED = 4,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID = 5,
    COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE = 6,
    COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT = 7,
    COREWEBVIEW2_WEB_ERROR_STATUS_ERROR_HTTP_INVALID_SERVER_RESPONSE = 8,
    COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED = 9,
    COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET = 10,
    COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED = 11,
    COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT = 12,
    COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED = 13,
    COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED = 14,
    COREWEBVIEW2_WEB_ERROR_STATUS_REDIRECT_FAILED = 15,
    COREWEBVIEW2_WEB_ERROR_STATUS_UNEXPECTED_ERROR = 16,
    COREWEBVIEW2_WEB_ERROR_STATUS_VALID_AUTHENTICATION_CREDENTIALS_REQUIRED = 17,
    COREWEBVIEW2_WEB_ERROR_STATUS_VALID_PROXY_AUTHENTICATION_REQUIRED = 18,
};
// Used in both directions: passed into ICoreWebView2Controller::MoveFocus and read back from
// ICoreWebView2MoveFocusRequestedEventArgs::get_Reason.
enum COREWEBVIEW2_MOVE_FOCUS_REASON {
    COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0,
    COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT = 1,
    COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS = 2,
};
// Read from the accelerator-key arguments through get_KeyEventKind, alongside the virtual key and
// lParam from the same object.
enum COREWEBVIEW2_KEY_EVENT_KIND {
    COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN = 0,
    COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP = 1,
    COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN = 2,
    COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP = 3,
};
// Chooses the encoding CapturePreview writes into the caller's IStream; the completion handler
// only reports an HRESULT, so the image itself is read from that stream.
enum COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT {
    COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_PNG = 0,
    COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_JPEG = 1,
};
// Reaches ICoreWebView2PrintCompletedHandler::Invoke next to an HRESULT, so the outcome of a print
// is two separate values to check.
enum COREWEBVIEW2_PRINT_STATUS {
    COREWEBVIEW2_PRINT_STATUS_SUCCEEDED = 0,
    COREWEBVIEW2_PRINT_STATUS_PRINTER_UNAVAILABLE = 1,
    COREWEBVIEW2_PRINT_STATUS_OTHER_ERROR = 2,
};
// The only argument of ICoreWebView2_16::ShowPrintUI.
enum COREWEBVIEW2_PRINT_DIALOG_KIND {
    COREWEBVIEW2_PRINT_DIALOG_KIND_BROWSER = 0,
    COREWEBVIEW2_PRINT_DIALOG_KIND_SYSTEM = 1,
};
// Read through ICoreWebView2ProcessFailedEventArgs::get_ProcessFailedKind.
enum COREWEBVIEW2_PROCESS_FAILED_KIND {
    COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED = 0,
    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED = 1,
    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE = 2,
};
// Only ALL is named, so the web-resource filter methods can be called with no other context unless
// a value is cast in.
enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT {
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0,
};
// Only the zero value has a name here; get_PermissionKind writes into a variable of this type.
enum COREWEBVIEW2_PERMISSION_KIND {
    COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION = 0,
};
// DEFAULT is 0, so a zero-initialised state variable reads as DEFAULT before get_State fills it
// in.
enum COREWEBVIEW2_PERMISSION_STATE {
    COREWEBVIEW2_PERMISSION_STATE_DEFAULT = 0,
    COREWEBVIEW2_PERMISSION_STATE_ALLOW = 1,
    COREWEBVIEW2_PERMISSION_STATE_DENY = 2,
};
// AUTO is 0; ICoreWebView2Profile reads and writes this through its PreferredColorScheme getter
// and setter.
enum COREWEBVIEW2_PREFERRED_COLOR_SCHEME {
    COREWEBVIEW2_PREFERRED_COLOR_SCHEME_AUTO = 0,
    COREWEBVIEW2_PREFERRED_COLOR_SCHEME_LIGHT = 1,
    COREWEBVIEW2_PREFERRED_COLOR_SCHEME_DARK = 2,
};

// Declared ahead because the definitions refer to each other in both directions: the completed
// handlers take ICoreWebView2Environment and ICoreWebView2Controller, and the event handlers take
// argument interfaces, all defined further down. Pointer parameters need only these incomplete
// types.
struct ICoreWebView2Environment;
struct ICoreWebView2Environment6;
struct ICoreWebView2EnvironmentOptions;
struct ICoreWebView2EnvironmentOptions6;
struct ICoreWebView2Controller;
struct ICoreWebView2;
struct ICoreWebView2_2;
struct ICoreWebView2_4;
struct ICoreWebView2_7;
struct ICoreWebView2_13;
struct ICoreWebView2_16;
struct ICoreWebView2Settings;
struct ICoreWebView2Profile;
struct ICoreWebView2Profile7;
struct ICoreWebView2BrowserExtensionList;
struct ICoreWebView2BrowserExtension;
struct ICoreWebView2DevToolsProtocolEventReceiver;
struct ICoreWebView2DevToolsProtocolEventReceivedEventArgs;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2NavigationCompletedEventArgs;
struct ICoreWebView2SourceChangedEventArgs;
struct ICoreWebView2ContentLoadingEventArgs;
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2WebResourceRequestedEventArgs;
struct ICoreWebView2ScriptDialogOpeningEventArgs;
struct ICoreWebView2PermissionRequestedEventArgs;
struct ICoreWebView2ProcessFailedEventArgs;
struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2DownloadStartingEventArgs;
struct ICoreWebView2MoveFocusRequestedEventArgs;
struct ICoreWebView2AcceleratorKeyPressedEventArgs;
struct ICoreWebView2WebResourceRequest;
struct ICoreWebView2PrintSettings;
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler;
struct ICoreWebView2ExecuteScriptCompletedHandler;
struct ICoreWebView2CapturePreviewCompletedHandler;
struct ICoreWebView2PrintCompletedHandler;
struct ICoreWebView2PrintToPdfCompletedHandler;
struct ICoreWebView2CallDevToolsProtocolMethodCompletedHandler;
struct ICoreWebView2ProfileAddBrowserExtensionCompletedHandler;
struct ICoreWebView2ProfileGetBrowserExtensionsCompletedHandler;
struct ICoreWebView2BrowserExtensionRemoveCompletedHandler;
struct ICoreWebView2AcceleratorKeyPressedEventHandler;
struct ICoreWebView2ContainsFullScreenElementChangedEventHandler;
struct ICoreWebView2ContentLoadingEventHandler;
struct ICoreWebView2DevToolsProtocolEventReceivedEventHandler;
struct ICoreWebView2DocumentTitleChangedEventHandler;
struct ICoreWebView2DownloadStartingEventHandler;
struct ICoreWebView2FocusChangedEventHandler;
struct ICoreWebView2FrameNavigationCompletedEventHandler;
struct ICoreWebView2FrameNavigationStartingEventHandler;
struct ICoreWebView2HistoryChangedEventHandler;
struct ICoreWebView2MoveFocusRequestedEventHandler;
struct ICoreWebView2NavigationCompletedEventHandler;
struct ICoreWebView2NavigationStartingEventHandler;
struct ICoreWebView2NewWindowRequestedEventHandler;
struct ICoreWebView2PermissionRequestedEventHandler;
struct ICoreWebView2ProcessFailedEventHandler;
struct ICoreWebView2ScriptDialogOpeningEventHandler;
struct ICoreWebView2SourceChangedEventHandler;
struct ICoreWebView2WebMessageReceivedEventHandler;
struct ICoreWebView2WebResourceRequestedEventHandler;
struct ICoreWebView2WindowCloseRequestedEventHandler;
struct ICoreWebView2ZoomFactorChangedEventHandler;

// Passed to the loader's CreateCoreWebView2EnvironmentWithOptions. A failure can show up in two
// places, the HRESULT of that starting call and errorCode here. The same holds for every completed
// handler below.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
    static constexpr IID kIid = {
        0x96d88ffb, 0x29cd, 0x5d7a, {0x8c, 0x89, 0xbe, 0xac, 0x80, 0x02, 0x3a, 0xe1}};
    // The environment is a borrowed in-parameter, so a handler that keeps it past this call has to
    // take its own reference.
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, ICoreWebView2Environment* result) = 0;
};

// Passed to ICoreWebView2Environment::CreateCoreWebView2Controller; the controller arrives here
// rather than through that call's return.
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
    static constexpr IID kIid = {
        0x28ad118d, 0x0fb6, 0x543f, {0x99, 0xcd, 0x27, 0xb5, 0x24, 0xf2, 0xec, 0x7f}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, ICoreWebView2Controller* result) = 0;
};

// The handler ExecuteScript takes; the script's result arrives as JSON text.
struct ICoreWebView2ExecuteScriptCompletedHandler : IUnknown {
    static constexpr IID kIid = {
        0x834b941f, 0x859a, 0x55b8, {0xbb, 0x4f, 0x02, 0x80, 0x9d, 0xce, 0x73, 0x63}};
    // resultObjectAsJson is an LPCWSTR in-parameter, borrowed only for this call under COM rules,
    // so it must be copied to outlive Invoke.
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR resultObjectAsJson) = 0;
};

// Carries only an error code because the image goes into the IStream given to CapturePreview.
struct ICoreWebView2CapturePreviewCompletedHandler : IUnknown {
    static constexpr IID kIid = {
        0x3f104caa, 0x25a6, 0x5db8, {0x9b, 0x4c, 0xd4, 0x4e, 0x89, 0x07, 0x78, 0xf9}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode) = 0;
};

// Taken by ICoreWebView2_16::Print.
struct ICoreWebView2PrintCompletedHandler : IUnknown {
    static constexpr IID kIid = {
        0x377e80a3, 0x3e2e, 0x5f45, {0xab, 0x4b, 0x0b, 0x45, 0xc2, 0xd0, 0xeb, 0xc9}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, COREWEBVIEW2_PRINT_STATUS printStatus) = 0;
};

// Taken by ICoreWebView2_7::PrintToPdf; besides errorCode it reports isSuccessful, so both have to
// be read.
struct ICoreWebView2PrintToPdfCompletedHandler : IUnknown {
    static constexpr IID kIid = {
        0x6661c2a5, 0x7ca1, 0x5b79, {0xa2, 0xea, 0x5c, 0x65, 0x11, 0x8a, 0x1b, 0xe6}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, BOOL isSuccessful) = 0;
};

// Taken by CallDevToolsProtocolMethod; the method's return object comes back as borrowed JSON
// text.
struct ICoreWebView2CallDevToolsProtocolMethodCompletedHandler : IUnknown {
    static constexpr IID kIid = {
        0x749da3cb, 0x6103, 0x5442, {0x93, 0x56, 0x5b, 0x59, 0xe1, 0x6f, 0x70, 0x8e}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR returnObjectAsJson) = 0;
};

// Taken by ICoreWebView2Profile7::AddBrowserExtension and handed the added extension.
struct ICoreWebView2ProfileAddBrowserExtensionCompletedHandler : IUnknown {
    static constexpr IID kIid = {
        0x9dfbbb2d, 0x607c, 0x59c3, {0x9f, 0x47, 0xc8, 0x06, 0xcd, 0x52, 0xcd, 0x18}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, ICoreWebView2BrowserExtension* extension) = 0;
};

// Taken by ICoreWebView2Profile7::GetBrowserExtensions; the list is walked with get_Count and
// GetValueAtIndex.
struct ICoreWebView2ProfileGetBrowserExtensionsCompletedHandler : IUnknown {
    static constexpr IID kIid = {
        0x366fad1c, 0x2b0f, 0x5556, {0x90, 0xb6, 0x6f, 0x43, 0x2e, 0xc7, 0xa8, 0xdc}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode,
                                             ICoreWebView2BrowserExtensionList* extensionList) = 0;
};

// Taken by ICoreWebView2BrowserExtension::Remove.
struct ICoreWebView2BrowserExtensionRemoveCompletedHandler : IUnknown {
    static constexpr IID kIid = {
        0xe6734dfa, 0xc03b, 0x5d79, {0x99, 0x01, 0xae, 0x19, 0x68, 0x5a, 0x33, 0x07}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode) = 0;
};

// Registered through ICoreWebView2::add_NavigationStarting. The sender is the page's
// ICoreWebView2, and the arguments let the handler read the URI and set Cancel.
struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x421b2896, 0xe2fd, 0x56f3, {0x90, 0x42, 0x9f, 0xd1, 0x64, 0x74, 0xb7, 0x2c}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NavigationStartingEventArgs* args) = 0;
};

// Registered through add_NavigationCompleted; the arguments report success, the web error status
// and the navigation id.
struct ICoreWebView2NavigationCompletedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0xf30ea85f, 0x614c, 0x5534, {0xbf, 0x08, 0x79, 0x46, 0x97, 0x34, 0x26, 0x47}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NavigationCompletedEventArgs* args) = 0;
};

// Registered through add_SourceChanged; the only argument value is whether a new document was
// loaded.
struct ICoreWebView2SourceChangedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x02eb64f3, 0x2876, 0x5b40, {0xa5, 0x56, 0x4e, 0xb8, 0x8c, 0x36, 0x4a, 0x0d}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2SourceChangedEventArgs* args) = 0;
};

// The arguments are a plain IUnknown with no getters here, so a handler reads the new state from
// the sender, for example get_CanGoBack and get_CanGoForward.
struct ICoreWebView2HistoryChangedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x77eb30f4, 0xd432, 0x50cf, {0x89, 0x75, 0x56, 0xe8, 0x85, 0x4f, 0xf7, 0x3f}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, IUnknown* args) = 0;
};

// Registered through add_ContentLoading; its arguments expose the error-page flag and a navigation
// id.
struct ICoreWebView2ContentLoadingEventHandler : IUnknown {
    static constexpr IID kIid = {
        0xc92c6974, 0xf792, 0x5415, {0xa3, 0x51, 0x5b, 0x1b, 0x6a, 0xda, 0xc4, 0x4f}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2ContentLoadingEventArgs* args) = 0;
};

// Like the history handler, its arguments carry nothing, so the title is read from the sender with
// get_DocumentTitle.
struct ICoreWebView2DocumentTitleChangedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x3a8080b2, 0x0815, 0x5286, {0xbb, 0xa0, 0x2d, 0x8a, 0x1f, 0xfc, 0xf1, 0x12}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, IUnknown* args) = 0;
};

// Registered through add_NewWindowRequested; the arguments give the requested URI and a Handled
// flag.
struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x6580383f, 0x76be, 0x56b9, {0xa7, 0x47, 0xd7, 0x21, 0x2e, 0x0b, 0xdc, 0x58}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NewWindowRequestedEventArgs* args) = 0;
};

// Shares ICoreWebView2NavigationStartingEventArgs with the main-frame event, so the same
// argument-reading code serves both. It differs only in the interface identifier and the
// add_/remove_ pair used.
struct ICoreWebView2FrameNavigationStartingEventHandler : IUnknown {
    static constexpr IID kIid = {
        0xc51aea3c, 0x06e2, 0x54c1, {0xa4, 0x6c, 0x45, 0x73, 0x51, 0x37, 0x20, 0x4f}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NavigationStartingEventArgs* args) = 0;
};

// Likewise shares its arguments with the main-frame completed event.
struct ICoreWebView2FrameNavigationCompletedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x74cfeb5c, 0x43b4, 0x54aa, {0x8a, 0x32, 0x1c, 0x92, 0x19, 0x7c, 0x26, 0xfe}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2NavigationCompletedEventArgs* args) = 0;
};

// Fires for requests that match a filter added with AddWebResourceRequestedFilter.
struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0xc5cb00cd, 0xdc48, 0x5206, {0x88, 0x60, 0xd2, 0xf5, 0xac, 0xae, 0xad, 0x54}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};

// The arguments give the URI and message and offer Accept.
struct ICoreWebView2ScriptDialogOpeningEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x4639cc2b, 0x01c6, 0x52aa, {0x9e, 0x4c, 0xfb, 0xff, 0xd5, 0x47, 0x52, 0xcb}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2ScriptDialogOpeningEventArgs* args) = 0;
};

// The handler reads the permission kind and URI and answers through put_State.
struct ICoreWebView2PermissionRequestedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x65a2e0f4, 0x23a1, 0x5a34, {0xbe, 0x35, 0x5a, 0x68, 0x46, 0x77, 0xbd, 0x59}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2PermissionRequestedEventArgs* args) = 0;
};

// Fires with the kind of process failure in its arguments.
struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x27cfe4e3, 0x8889, 0x511a, {0xa7, 0xcc, 0xe5, 0xcc, 0xca, 0x33, 0x42, 0x39}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2ProcessFailedEventArgs* args) = 0;
};

// Receives messages whose content is read from the arguments, either as JSON or through
// TryGetWebMessageAsString.
struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0xdd77bd40, 0x7411, 0x5b34, {0xae, 0x08, 0x64, 0xb7, 0x29, 0x56, 0x38, 0x1d}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};

// Carries no arguments; the sender's get_ContainsFullScreenElement gives the new value.
struct ICoreWebView2ContainsFullScreenElementChangedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x28f92e9e, 0xbdaf, 0x5944, {0x87, 0x80, 0x30, 0x45, 0x1f, 0xb7, 0xb7, 0x43}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, IUnknown* args) = 0;
};

// Carries no arguments; only the sender identifies which page asked to close.
struct ICoreWebView2WindowCloseRequestedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0xdba773ea, 0x2e1d, 0x5ad5, {0xb3, 0xb7, 0xd0, 0x4a, 0x13, 0xfe, 0x0c, 0xcc}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, IUnknown* args) = 0;
};

// Registered on ICoreWebView2_4, not on the base interface, so a subscriber needs that interface
// first.
struct ICoreWebView2DownloadStartingEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x18e6c0ac, 0x9201, 0x58c5, {0xbe, 0x65, 0x55, 0xb5, 0xcb, 0xf9, 0x5f, 0xd5}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2DownloadStartingEventArgs* args) = 0;
};

// The sender is the controller, not the page, as for every focus, key and zoom handler below; the
// new factor is read with get_ZoomFactor.
struct ICoreWebView2ZoomFactorChangedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x611fba60, 0xc131, 0x58dc, {0xb9, 0x55, 0x41, 0x6b, 0x51, 0x68, 0x03, 0x70}};
    // The second argument carries nothing, so the handler queries the controller for the new zoom
    // factor.
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Controller* sender, IUnknown* args) = 0;
};

// The arguments give the reason and let the handler claim the move with put_Handled.
struct ICoreWebView2MoveFocusRequestedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x6ffc4b4f, 0x5426, 0x554b, {0x91, 0xa6, 0x08, 0xad, 0xf1, 0xc5, 0xbd, 0x2b}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Controller* sender,
                                             ICoreWebView2MoveFocusRequestedEventArgs* args) = 0;
};

// Gives the key event kind, virtual key and lParam, and a Handled flag the handler can set.
struct ICoreWebView2AcceleratorKeyPressedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0xd31bc515, 0x2670, 0x5079, {0x8f, 0xd2, 0xb0, 0xb0, 0x89, 0x1f, 0xa3, 0x2f}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Controller* sender,
                                             ICoreWebView2AcceleratorKeyPressedEventArgs* args) = 0;
};

// One handler type serves both add_GotFocus and add_LostFocus, so the two events are told apart
// only by which add_ registered the handler.
struct ICoreWebView2FocusChangedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0x427e75b1, 0xcbb7, 0x5d7c, {0xbe, 0xa8, 0x08, 0x7f, 0xc6, 0xab, 0xaf, 0xdb}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Controller* sender, IUnknown* args) = 0;
};

// Registered on an ICoreWebView2DevToolsProtocolEventReceiver, not on the page, and the sender is
// the page while the parameters come as JSON.
struct ICoreWebView2DevToolsProtocolEventReceivedEventHandler : IUnknown {
    static constexpr IID kIid = {
        0xcd1173dd, 0xe493, 0x5dd3, {0xad, 0x73, 0xdc, 0x0d, 0x02, 0x3b, 0x7f, 0x55}};
    virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                             ICoreWebView2DevToolsProtocolEventReceivedEventArgs* args) = 0;
};

// Implemented by TCoreWebView2EnvironmentOptionsExtended, whose overrides must keep this method
// order.
struct ICoreWebView2EnvironmentOptions : IUnknown {
    static constexpr IID kIid = {
        0x9955c1f0, 0xb373, 0x5f57, {0x81, 0x6b, 0x05, 0x26, 0xc6, 0xb8, 0xe9, 0x3d}};
    // The getters hand out an LPWSTR the caller then owns, while the setters only borrow their
    // LPCWSTR for the call, as COM requires.
    virtual HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) = 0;
};

struct ICoreWebView2EnvironmentOptions6 : IUnknown {
    static constexpr IID kIid = {
        0xc3434c26, 0x9468, 0x5edb, {0xaa, 0x4d, 0x83, 0x14, 0xe2, 0xb0, 0x01, 0x5d}};
    virtual HRESULT STDMETHODCALLTYPE get_AreBrowserExtensionsEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreBrowserExtensionsEnabled(BOOL value) = 0;
};

// Created through the loader and the environment-completed handler; it in turn creates controllers
// for a parent window.
struct ICoreWebView2Environment : IUnknown {
    static constexpr IID kIid = {
        0xf71cbc2b, 0xac86, 0x56cb, {0xbe, 0x34, 0x13, 0x68, 0x69, 0x26, 0xe2, 0xbd}};
    // Asynchronous: the controller reaches the handler, and the returned HRESULT only says whether
    // the request started.
    virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* versionInfo) = 0;
};

// Extends the base environment, so a pointer to it can stand in for ICoreWebView2Environment; it
// is reached by QueryInterface with IidOf<ICoreWebView2Environment6>().
struct ICoreWebView2Environment6 : ICoreWebView2Environment {
    static constexpr IID kIid = {
        0xcfd51b14, 0x4150, 0x5bff, {0x97, 0xde, 0xc2, 0x3f, 0xb6, 0x3d, 0x04, 0xf9}};
    // Produces the settings object that ICoreWebView2_7::PrintToPdf and ICoreWebView2_16::Print
    // take.
    virtual HRESULT STDMETHODCALLTYPE CreatePrintSettings(ICoreWebView2PrintSettings** printSettings) = 0;
};

// Only the background-printing flag is declared; other print options cannot be set through this
// interface.
struct ICoreWebView2PrintSettings : IUnknown {
    static constexpr IID kIid = {
        0x26d189fa, 0x580e, 0x552f, {0xa9, 0x1a, 0xd5, 0x91, 0x66, 0xd6, 0xae, 0x80}};
    virtual HRESULT STDMETHODCALLTYPE get_ShouldPrintBackgrounds(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ShouldPrintBackgrounds(BOOL value) = 0;
};

// The hosting side of one page: visibility, bounds, zoom, focus and the parent window, with
// get_CoreWebView2 giving the page object itself.
struct ICoreWebView2Controller : IUnknown {
    static constexpr IID kIid = {
        0x98e989f2, 0xde13, 0x56f1, {0xb6, 0x49, 0x04, 0x65, 0xf4, 0xe7, 0x15, 0x14}};
    virtual HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* isVisible) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL isVisible) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* zoomFactor) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoomFactor) = 0;
    // Each event is an add_/remove_ pair on the same interface, which is what Subscribe needs:
    // both member pointers must belong to the same Source type.
    virtual HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(
        ICoreWebView2ZoomFactorChangedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(
        ICoreWebView2MoveFocusRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_GotFocus(ICoreWebView2FocusChangedEventHandler* eventHandler,
                                                   EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_LostFocus(ICoreWebView2FocusChangedEventHandler* eventHandler,
                                                    EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(
        ICoreWebView2AcceleratorKeyPressedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken token) = 0;
    // get_ParentWindow and put_ParentWindow let the view be moved to another host window after
    // creation.
    virtual HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parentWindow) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parentWindow) = 0;
    virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    // The page interface comes from here; it is the base ICoreWebView2, and the numbered
    // extensions are reached by QueryInterface on it.
    virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** coreWebView2) = 0;
};

// Each setting is a BOOL getter and setter pair; changing the order of any pair would shift every
// later slot.
struct ICoreWebView2Settings : IUnknown {
    static constexpr IID kIid = {
        0xba123872, 0x9746, 0x5642, {0xb8, 0x9e, 0x20, 0x41, 0xb3, 0xa5, 0x76, 0x06}};
    virtual HRESULT STDMETHODCALLTYPE get_IsScriptEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsWebMessageEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AreDefaultScriptDialogsEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreDefaultScriptDialogsEnabled(BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsStatusBarEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AreDevToolsEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AreDefaultContextMenusEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsZoomControlEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsBuiltInErrorPageEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsBuiltInErrorPageEnabled(BOOL value) = 0;
};

// Methods sit in vtable order, so every method here must stay in the position the runtime was
// built with; adding a method anywhere except at the end of the last derived interface breaks the
// binary match.
struct ICoreWebView2 : IUnknown {
    static constexpr IID kIid = {
        0x43b245b2, 0x9d4a, 0x53b9, {0x8d, 0xb2, 0xdf, 0x06, 0xbe, 0x7e, 0xf7, 0x5f}};
    virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
    // Like every LPWSTR out-parameter in this header, the returned string becomes the caller's.
    virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR htmlContent) = 0;
    // Each event's add_ and remove_ sit next to each other and are passed together to Subscribe,
    // so TEventRevoker always removes from the event it was added to.
    virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(
        ICoreWebView2NavigationStartingEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ContentLoading(
        ICoreWebView2ContentLoadingEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_SourceChanged(ICoreWebView2SourceChangedEventHandler* eventHandler,
                                                        EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_SourceChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_HistoryChanged(
        ICoreWebView2HistoryChangedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_HistoryChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_NavigationCompleted(
        ICoreWebView2NavigationCompletedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(
        ICoreWebView2FrameNavigationStartingEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(
        ICoreWebView2FrameNavigationCompletedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(
        ICoreWebView2ScriptDialogOpeningEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_PermissionRequested(
        ICoreWebView2PermissionRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_PermissionRequested(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* eventHandler,
                                                        EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken token) = 0;
    // The completion handler is typed as plain IUnknown because no handler interface for this call
    // is declared here.
    virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(LPCWSTR javaScript,
                                                                          IUnknown* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR javaScript,
                                                    ICoreWebView2ExecuteScriptCompletedHandler* handler) = 0;
    // The caller provides the IStream that receives the image in the chosen format.
    virtual HRESULT STDMETHODCALLTYPE
    CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT imageFormat, IStream* imageStream,
                   ICoreWebView2CapturePreviewCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reload() = 0;
    // Two ways of posting the same message: as JSON text or as a plain string.
    virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR webMessageAsJson) = 0;
    virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR webMessageAsString) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
        ICoreWebView2WebMessageReceivedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken token) = 0;
    // The method name and JSON parameters go in, and the JSON result comes back through the
    // handler.
    virtual HRESULT STDMETHODCALLTYPE
    CallDevToolsProtocolMethod(LPCWSTR methodName, LPCWSTR parametersAsJson,
                               ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* value) = 0;
    // get_CanGoBack and get_CanGoForward report whether GoBack and GoForward have history to move
    // through.
    virtual HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* canGoBack) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL* canGoForward) = 0;
    virtual HRESULT STDMETHODCALLTYPE GoBack() = 0;
    virtual HRESULT STDMETHODCALLTYPE GoForward() = 0;
    // Returns one receiver per event name, on which add_DevToolsProtocolEventReceived is then
    // called.
    virtual HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(
        LPCWSTR eventName, ICoreWebView2DevToolsProtocolEventReceiver** receiver) = 0;
    virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
    virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(
        ICoreWebView2NewWindowRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(
        ICoreWebView2DocumentTitleChangedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* containsFullScreenElement) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(
        ICoreWebView2ContainsFullScreenElementChangedEventHandler* eventHandler,
        EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    remove_ContainsFullScreenElementChanged(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
        ICoreWebView2WebResourceRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken token) = 0;
    // Filters are added and removed by the same URI and context pair, and the context can only be
    // ALL here.
    virtual HRESULT STDMETHODCALLTYPE
    AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(
        ICoreWebView2WindowCloseRequestedEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() = 0;
};

// The numbered interfaces form one inheritance chain, each adding methods after its base's, so
// ICoreWebView2_16 can be used as any of them.
struct ICoreWebView2_2 : ICoreWebView2 {
    static constexpr IID kIid = {
        0x4c73aade, 0x2078, 0x5258, {0xb9, 0x71, 0x29, 0xbd, 0xc8, 0xf8, 0x2d, 0x9e}};
    virtual HRESULT STDMETHODCALLTYPE
    NavigateWithWebResourceRequest(ICoreWebView2WebResourceRequest* request) = 0;
};

// Adds the download-starting event pair.
struct ICoreWebView2_4 : ICoreWebView2_2 {
    static constexpr IID kIid = {
        0xed7a6677, 0xd214, 0x5bbc, {0x92, 0x97, 0xc2, 0x3c, 0xdc, 0x42, 0x40, 0xe5}};
    // Because these members belong to ICoreWebView2_4, Subscribe can only deduce its Source if the
    // source pointer is typed ICoreWebView2_4*; a pointer to a later interface has to be converted
    // first.
    virtual HRESULT STDMETHODCALLTYPE add_DownloadStarting(
        ICoreWebView2DownloadStartingEventHandler* eventHandler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DownloadStarting(EventRegistrationToken token) = 0;
};

// Adds PDF printing, which takes an ICoreWebView2PrintSettings made by ICoreWebView2Environment6.
struct ICoreWebView2_7 : ICoreWebView2_4 {
    static constexpr IID kIid = {
        0xa47b721c, 0x5d4f, 0x58a3, {0x9f, 0xb6, 0x05, 0x80, 0x89, 0xe1, 0xe7, 0x39}};
    virtual HRESULT STDMETHODCALLTYPE PrintToPdf(LPCWSTR resultFilePath,
                                                 ICoreWebView2PrintSettings* printSettings,
                                                 ICoreWebView2PrintToPdfCompletedHandler* handler) = 0;
};

// Adds access to the page's profile.
struct ICoreWebView2_13 : ICoreWebView2_7 {
    static constexpr IID kIid = {
        0x175e183d, 0x072e, 0x581b, {0xae, 0xee, 0xd1, 0x05, 0xfb, 0x34, 0x26, 0x1e}};
    virtual HRESULT STDMETHODCALLTYPE get_Profile(ICoreWebView2Profile** value) = 0;
};

// Adds printing to a printer and showing the print dialog.
struct ICoreWebView2_16 : ICoreWebView2_13 {
    static constexpr IID kIid = {
        0x2a276ca5, 0x014d, 0x5896, {0xb8, 0xf7, 0x4d, 0x47, 0xec, 0xec, 0x17, 0xd3}};
    virtual HRESULT STDMETHODCALLTYPE Print(ICoreWebView2PrintSettings* printSettings,
                                            ICoreWebView2PrintCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowPrintUI(COREWEBVIEW2_PRINT_DIALOG_KIND printDialogKind) = 0;
};

// Read-only name, private-mode flag and path, plus the preferred colour scheme, which can be
// changed.
struct ICoreWebView2Profile : IUnknown {
    static constexpr IID kIid = {
        0x309ca5d1, 0x63cc, 0x5d8d, {0x85, 0xfb, 0x8b, 0xbe, 0xac, 0xda, 0xcb, 0x29}};
    virtual HRESULT STDMETHODCALLTYPE get_ProfileName(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsInPrivateModeEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ProfilePath(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    get_PreferredColorScheme(COREWEBVIEW2_PREFERRED_COLOR_SCHEME* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_PreferredColorScheme(COREWEBVIEW2_PREFERRED_COLOR_SCHEME value) = 0;
};

// Extends the profile with browser-extension management, which is asynchronous through the two
// completed handlers above.
struct ICoreWebView2Profile7 : ICoreWebView2Profile {
    static constexpr IID kIid = {
        0x23040661, 0x3734, 0x547f, {0xb8, 0x22, 0x4d, 0xba, 0xb1, 0x1e, 0x07, 0x16}};
    virtual HRESULT STDMETHODCALLTYPE AddBrowserExtension(
        LPCWSTR extensionFolderPath, ICoreWebView2ProfileAddBrowserExtensionCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    GetBrowserExtensions(ICoreWebView2ProfileGetBrowserExtensionsCompletedHandler* handler) = 0;
};

// Indexes run from 0 to one below the count from get_Count.
struct ICoreWebView2BrowserExtensionList : IUnknown {
    static constexpr IID kIid = {
        0xddd24fe9, 0xcf99, 0x58f6, {0xbc, 0xaa, 0xaa, 0x1d, 0x98, 0x89, 0xd9, 0x7c}};
    virtual HRESULT STDMETHODCALLTYPE get_Count(UINT* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT index,
                                                      ICoreWebView2BrowserExtension** extension) = 0;
};

// Remove completes through its handler, while Enable takes a plain IUnknown handler.
struct ICoreWebView2BrowserExtension : IUnknown {
    static constexpr IID kIid = {
        0x2a0c15f7, 0xd5e0, 0x54c6, {0x92, 0x6c, 0xee, 0x7f, 0x1f, 0xaa, 0x5b, 0x29}};
    virtual HRESULT STDMETHODCALLTYPE get_Id(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE
    Remove(ICoreWebView2BrowserExtensionRemoveCompletedHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsEnabled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Enable(BOOL isEnabled, IUnknown* handler) = 0;
};

// Obtained from ICoreWebView2::GetDevToolsProtocolEventReceiver for one event name.
struct ICoreWebView2DevToolsProtocolEventReceiver : IUnknown {
    static constexpr IID kIid = {
        0x124ba656, 0x2ad0, 0x5535, {0xa3, 0x82, 0xa2, 0x94, 0xad, 0x74, 0xdf, 0x8e}};
    virtual HRESULT STDMETHODCALLTYPE
    add_DevToolsProtocolEventReceived(ICoreWebView2DevToolsProtocolEventReceivedEventHandler* eventHandler,
                                      EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_DevToolsProtocolEventReceived(EventRegistrationToken token) = 0;
};

// The only payload is the event's parameter object as JSON.
struct ICoreWebView2DevToolsProtocolEventReceivedEventArgs : IUnknown {
    static constexpr IID kIid = {
        0xfa57fb66, 0xaa2f, 0x5bba, {0xb6, 0xc4, 0x0e, 0xa9, 0x55, 0x35, 0xb8, 0x11}};
    virtual HRESULT STDMETHODCALLTYPE get_ParameterObjectAsJson(LPWSTR* parameterObjectAsJson) = 0;
};

// Passed to ICoreWebView2_2::NavigateWithWebResourceRequest and reached through the
// web-resource-requested arguments; URI and method can both be read and changed.
struct ICoreWebView2WebResourceRequest : IUnknown {
    static constexpr IID kIid = {
        0x1ea14fee, 0x2cc6, 0x5f4f, {0x86, 0xaa, 0x9d, 0x70, 0x9b, 0x1e, 0x4a, 0x72}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR method) = 0;
};

// Shared by the main-frame and frame navigation-starting events.
struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
    static constexpr IID kIid = {
        0x705d3b64, 0xb9fe, 0x5042, {0x82, 0xb0, 0xee, 0x5f, 0x17, 0x08, 0x7b, 0xd9}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* isUserInitiated) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* isRedirected) = 0;
    // put_Cancel is the only writable value; everything else on these arguments is read-only.
    virtual HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
    // The starting, content-loading and completed arguments each expose a UINT64 NavigationId.
    virtual HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* navigationId) = 0;
};

// Shared by the main-frame and frame navigation-completed events.
struct ICoreWebView2NavigationCompletedEventArgs : IUnknown {
    static constexpr IID kIid = {
        0xb851956c, 0x8120, 0x51ca, {0xab, 0x0c, 0x20, 0xc5, 0xdf, 0x76, 0xb1, 0xa0}};
    virtual HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* isSuccess) = 0;
    // Gives the error status as an integer of the error-status enumeration.
    virtual HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* webErrorStatus) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* navigationId) = 0;
};

// Besides the event itself, carries only whether a new document was loaded.
struct ICoreWebView2SourceChangedEventArgs : IUnknown {
    static constexpr IID kIid = {
        0xd0cfdc22, 0x64b2, 0x574a, {0x88, 0x3e, 0xc8, 0x6f, 0xde, 0x89, 0xd2, 0x11}};
    virtual HRESULT STDMETHODCALLTYPE get_IsNewDocument(BOOL* isNewDocument) = 0;
};

// Gives whether the content is an error page, and the navigation id.
struct ICoreWebView2ContentLoadingEventArgs : IUnknown {
    static constexpr IID kIid = {
        0xd7c8dfbf, 0x9a1d, 0x5479, {0x80, 0x75, 0xe6, 0x83, 0x0d, 0x0f, 0xa1, 0x28}};
    virtual HRESULT STDMETHODCALLTYPE get_IsErrorPage(BOOL* isErrorPage) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* navigationId) = 0;
};

// Note the order: put_Handled comes before get_Handled here, unlike the other Handled pairs. This
// is vtable order and must not be changed to match them.
struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
    static constexpr IID kIid = {
        0x27550019, 0xd1b4, 0x5b4f, {0x86, 0x67, 0xdd, 0x74, 0x57, 0x38, 0x9d, 0x21}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) = 0;
};

// get_Request gives the request object, which can be rewritten through its put_ methods.
struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
    static constexpr IID kIid = {
        0x74cfe8e7, 0xf936, 0x5f92, {0x8a, 0x60, 0x59, 0x5f, 0x69, 0xbe, 0x75, 0xfa}};
    virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) = 0;
};

// Accept is the only action declared on these arguments.
struct ICoreWebView2ScriptDialogOpeningEventArgs : IUnknown {
    static constexpr IID kIid = {
        0xb44e7798, 0x0faf, 0x576b, {0x91, 0x75, 0x6d, 0xb4, 0x83, 0x02, 0xe8, 0xec}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Message(LPWSTR* message) = 0;
    virtual HRESULT STDMETHODCALLTYPE Accept() = 0;
};

// Answered with put_State, using the permission-state enumeration.
struct ICoreWebView2PermissionRequestedEventArgs : IUnknown {
    static constexpr IID kIid = {
        0x9db82510, 0x3784, 0x5673, {0x93, 0x9e, 0x97, 0xa3, 0x57, 0x38, 0x49, 0x8c}};
    virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* permissionKind) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_PERMISSION_STATE* state) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_State(COREWEBVIEW2_PERMISSION_STATE state) = 0;
};

// Gives only the failure kind.
struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
    static constexpr IID kIid = {
        0xb80669f3, 0xaa4c, 0x5e55, {0x84, 0xcd, 0x84, 0x19, 0x20, 0x19, 0xed, 0x33}};
    virtual HRESULT STDMETHODCALLTYPE
    get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* processFailedKind) = 0;
};

// Gives the message source and the message as JSON, or as a string through
// TryGetWebMessageAsString.
struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
    static constexpr IID kIid = {
        0x4abff9e7, 0x9a0f, 0x5815, {0xa6, 0x52, 0x79, 0x1e, 0xdb, 0x41, 0x5d, 0xdb}};
    virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* webMessageAsJson) = 0;
    virtual HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* webMessageAsString) = 0;
};

// Lets the handler cancel the download and read the result file path.
struct ICoreWebView2DownloadStartingEventArgs : IUnknown {
    static constexpr IID kIid = {
        0xaa4be445, 0xd8b7, 0x5d3a, {0xb7, 0x7c, 0x7b, 0xf2, 0xdc, 0x0e, 0x17, 0xf5}};
    virtual HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* resultFilePath) = 0;
};

// The reason is read-only; Handled can be read and set.
struct ICoreWebView2MoveFocusRequestedEventArgs : IUnknown {
    static constexpr IID kIid = {
        0x065c0ccd, 0x23da, 0x57e4, {0x99, 0x75, 0xa8, 0x58, 0x3d, 0x38, 0x03, 0x1a}};
    virtual HRESULT STDMETHODCALLTYPE get_Reason(COREWEBVIEW2_MOVE_FOCUS_REASON* reason) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) = 0;
};

// Handled is the only writable value.
struct ICoreWebView2AcceleratorKeyPressedEventArgs : IUnknown {
    static constexpr IID kIid = {
        0xcc433918, 0x984b, 0x5aef, {0xae, 0xe7, 0xb4, 0xb0, 0xc0, 0x51, 0x95, 0x6c}};
    virtual HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* keyEventKind) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* virtualKey) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* lParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;
};

// The loader's entry points.
using CreateCoreWebView2EnvironmentWithOptionsFn = HRESULT(STDAPICALLTYPE*)(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder,
    ICoreWebView2EnvironmentOptions* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler);
using CreateCoreWebView2EnvironmentFn = HRESULT(STDAPICALLTYPE*)(
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler);
using GetCoreWebView2BrowserVersionStringFn = HRESULT(STDAPICALLTYPE*)(PCWSTR browserExecutableFolder,
                                                                       LPWSTR* versionInfo);
using CompareBrowserVersionsFn = HRESULT(STDAPICALLTYPE*)(PCWSTR version1, PCWSTR version2, int* result);

// Exported by our loader: the version of these declarations. A library of that name without
// it is someone else's runtime, built for other interfaces.
inline constexpr char kRuntimeAbiExport[] = "MelodeckRuntimeAbiVersion";
// EnsureLoader accepts the library only when its exported function returns exactly this number;
// any other value makes every loader wrapper return E_FAIL. A change to these declarations that
// alters their binary layout needs a new number here and in the runtime.
inline constexpr std::uint32_t kRuntimeAbiVersion = 1;
using RuntimeAbiVersionFn = std::uint32_t(STDAPICALLTYPE*)();

// The identifier of interface T.
template <typename T> constexpr const IID& IidOf() {
    // Returns a reference to the interface's static kIid, which C++17 makes an inline definition.
    // A type without kIid fails to compile here.
    return T::kIid;
}
