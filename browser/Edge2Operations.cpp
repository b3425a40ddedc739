// What the browser control offers once its web view exists: navigation, scripts, zoom,
// settings, capture, printing, filters, protocol subscriptions, and the forwarded events.
#include "Edge2.h"

#include <shlwapi.h>

namespace browser {
namespace {

// Drops every character at or below L' ' (space and control characters) from both ends. For
// example, L"\t a \r\n" becomes L"a", and an all-blank string becomes empty.
std::wstring Trimmed(const std::wstring& text) {
    std::size_t start = 0, end = text.size();
    while (start < end && text[start] <= L' ')
        ++start;
    while (end > start && text[end - 1] <= L' ')
        --end;
    return text.substr(start, end - start);
}

// An event's add_ and remove_ methods, named once.
#define MD_EVENT(Interface, Name) &Interface::add_##Name, &Interface::remove_##Name

// A subscription whose handler type comes from the add_ method; only one the runtime took is
// kept (and removed again on close).
template <typename Subscriptions, typename Source, typename Handler, typename F>
void AddHandler(Subscriptions& list, Source* source,
                HRESULT (STDMETHODCALLTYPE Source::*add)(Handler*, EventRegistrationToken*),
                HRESULT (STDMETHODCALLTYPE Source::*remove)(EventRegistrationToken), F&& fn) {
    // Subscribe returns an empty revoker when the runtime refuses the handler, and then nothing is
    // stored. Kept entries have an empty ProtocolEvent, which sets them apart from the per-name
    // entries that SubscribeToCDPEvent adds.
    auto handler = Callback<Handler>(std::forward<F>(fn));
    if (auto revoker = Subscribe(source, add, remove, handler.get()))
        list.push_back({std::wstring(), std::move(revoker)});
}

} // namespace

// ---- navigation and page state ----

bool TCustomEdgeBrowser::Navigate(const std::wstring& uri) {
    // With a web view, navigation is direct and the result is the recorded HRESULT check.
    if (FWebView)
        return RecordHResult(FWebView->Navigate(uri.c_str()));
    // Without a web view, creation starts only from the None state, so a second call while
    // creation is under way does not start another.
    if (FBrowserControlState == TBrowserControlState::None)
        CreateWebView();
    // The URI is remembered for later, but only if it is not blank. For example, L"  " trims to
    // empty and keeps the earlier FLastURI. The false return means nothing navigated yet.
    if (!Trimmed(uri).empty())
        FLastURI = uri;
    return false;
}

bool TCustomEdgeBrowser::NavigateToString(const std::wstring& html) {
    // False when no web view exists yet. Unlike Navigate, this does not start creation or remember
    // the HTML.
    return FWebView && RecordHResult(FWebView->NavigateToString(html.c_str()));
}

bool TCustomEdgeBrowser::NavigateWithWebResourceRequest(ICoreWebView2WebResourceRequest* request) {
    // try_query yields null when the runtime lacks ICoreWebView2_2; the call then reports false
    // without recording anything.
    auto webView2 = FWebView.try_query<ICoreWebView2_2>();
    return webView2 && RecordHResult(webView2->NavigateWithWebResourceRequest(request));
}

void TCustomEdgeBrowser::GoBack() {
    if (FWebView)
        RecordHResult(FWebView->GoBack());
}
void TCustomEdgeBrowser::GoForward() {
    if (FWebView)
        RecordHResult(FWebView->GoForward());
}
void TCustomEdgeBrowser::Refresh() {
    if (FWebView)
        RecordHResult(FWebView->Reload());
}
void TCustomEdgeBrowser::Stop() {
    if (FWebView)
        RecordHResult(FWebView->Stop());
}

bool TCustomEdgeBrowser::CanGoBack() {
    BOOL value = FALSE;
    // Short-circuits to false when there is no web view, the getter fails, or the value is FALSE.
    // The two methods below use the same shape.
    return FWebView && RecordHResult(FWebView->get_CanGoBack(&value)) && value;
}
bool TCustomEdgeBrowser::CanGoForward() {
    BOOL value = FALSE;
    return FWebView && RecordHResult(FWebView->get_CanGoForward(&value)) && value;
}
bool TCustomEdgeBrowser::ContainsFullScreenElement() {
    BOOL value = FALSE;
    return FWebView && RecordHResult(FWebView->get_ContainsFullScreenElement(&value)) && value;
}

std::wstring TCustomEdgeBrowser::LocationURL() {
    if (!FWebView)
        return {};
    LPWSTR source = nullptr;
    const bool ok = RecordHResult(FWebView->get_Source(&source));
    // The string is taken whether or not the getter succeeded, so whatever was returned is handled
    // before the result is checked.
    const std::wstring uri = TakeString(source);
    // about:blank, in any letter case, reads as an empty location, just like a failed read or a
    // missing web view.
    if (!ok || ::CompareStringOrdinal(uri.c_str(), -1, L"about:blank", -1, TRUE) == CSTR_EQUAL)
        return {};
    return uri;
}

std::wstring TCustomEdgeBrowser::DocumentTitle() {
    if (!FWebView)
        return {};
    LPWSTR title = nullptr;
    const bool ok = RecordHResult(FWebView->get_DocumentTitle(&title));
    const std::wstring text = TakeString(title);
    return ok ? text : std::wstring();
}

void TCustomEdgeBrowser::ExecuteScript(const std::wstring& javaScript) {
    if (!FWebView)
        return;
    // The completion hands the host the HRESULT and the result as JSON text (empty when null). It
    // captures this, so the control must outlive the script. The ExecuteScript call's own HRESULT
    // is not recorded.
    auto handler = Callback<ICoreWebView2ExecuteScriptCompletedHandler>([this](HRESULT result, LPCWSTR json) {
        if (OnExecuteScript)
            OnExecuteScript(this, result, std::wstring(json ? json : L""));
        return S_OK;
    });
    FWebView->ExecuteScript(javaScript.c_str(), handler.get());
}

double TCustomEdgeBrowser::ZoomFactor() {
    double zoom = 0.0;
    // Gives 0.0 both without a controller and when the read fails, so 0.0 means no usable zoom.
    if (FWebViewController && !RecordHResult(FWebViewController->get_ZoomFactor(&zoom)))
        zoom = 0.0;
    return zoom;
}

void TCustomEdgeBrowser::SetZoomFactor(double zoom) {
    if (FWebViewController)
        RecordHResult(FWebViewController->put_ZoomFactor(zoom));
}

// ---- settings ----

bool TCustomEdgeBrowser::GetSetting(HRESULT (STDMETHODCALLTYPE ICoreWebView2Settings::*getter)(BOOL*)) {
    BOOL value = FALSE;
    // Missing settings and a failed getter both throw the same kNotInitialized error, so the
    // caller cannot tell them apart.
    if (!FWebViewSettings || !RecordHResult((FWebViewSettings.get()->*getter)(&value)))
        throw EEdgeError(kNotInitialized, E_FAIL);
    return value != 0;
}

void TCustomEdgeBrowser::PutSetting(HRESULT (STDMETHODCALLTYPE ICoreWebView2Settings::*setter)(BOOL),
                                    bool value) {
    if (!FWebViewSettings)
        throw EEdgeError(kNotInitialized, E_FAIL);
    // true goes in as -1 (all bits set) and false as 0. A failed setter is only recorded, not
    // thrown, unlike a missing settings object.
    RecordHResult((FWebViewSettings.get()->*setter)(value ? -1 : 0));
}

// ---- capture and printing ----

void TCustomEdgeBrowser::CapturePreview(const std::wstring& fileName, TPreviewFormat format) {
    if (!FWebView)
        return;
    TComPtr<IStream> stream;
    // STGM_CREATE creates or truncates the file before the capture starts. If that fails, no
    // capture is made and OnCapturePreviewCompleted is not raised.
    if (!RecordHResult(::SHCreateStreamOnFileW(fileName.c_str(), STGM_CREATE | STGM_READWRITE, stream.put())))
        return;
    // stream is captured so the handler holds its own copy of the pointer until the completion,
    // instead of relying on this call's scope.
    auto handler = Callback<ICoreWebView2CapturePreviewCompletedHandler>([this, stream](HRESULT result) {
        if (OnCapturePreviewCompleted)
            OnCapturePreviewCompleted(this, result);
        return S_OK;
    });
    // The format is cast straight across, so TPreviewFormat's values must equal
    // COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT's.
    RecordHResult(FWebView->CapturePreview(static_cast<COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT>(format),
                                           stream.get(), handler.get()));
}

void TCustomEdgeBrowser::CapturePreview(IStream* stream, TPreviewFormat format) {
    if (!FWebView || !stream)
        return;
    LARGE_INTEGER start{};
    // Rewinds to offset 0 so the image is written from the start of the caller's stream. Unlike
    // the file overload, the stream is not captured, so the caller keeps it alive until the
    // completion.
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    auto handler = Callback<ICoreWebView2CapturePreviewCompletedHandler>([this](HRESULT result) {
        if (OnCapturePreviewCompleted)
            OnCapturePreviewCompleted(this, result);
        return S_OK;
    });
    RecordHResult(FWebView->CapturePreview(static_cast<COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT>(format),
                                           stream, handler.get()));
}

TComPtr<ICoreWebView2PrintSettings> TCustomEdgeBrowser::CreatePrintSettings() {
    TComPtr<ICoreWebView2PrintSettings> settings;
    // Gives an empty pointer when the environment lacks ICoreWebView2Environment6, and also when
    // creation fails.
    if (auto environment6 = FWebViewEnvironment.try_query<ICoreWebView2Environment6>())
        RecordHResult(environment6->CreatePrintSettings(settings.put()));
    return settings;
}

bool TCustomEdgeBrowser::Print(ICoreWebView2PrintSettings* settings) {
    auto webView16 = FWebView.try_query<ICoreWebView2_16>();
    if (!webView16)
        return false;
    auto handler = Callback<ICoreWebView2PrintCompletedHandler>(
        [this](HRESULT result, COREWEBVIEW2_PRINT_STATUS status) {
            if (OnPrintCompleted)
                OnPrintCompleted(this, result, status);
            return S_OK;
        });
    // True only means the print request was accepted; the outcome arrives later through
    // OnPrintCompleted with its status.
    return RecordHResult(webView16->Print(settings, handler.get()));
}

bool TCustomEdgeBrowser::PrintToPDF(const std::wstring& resultFilePath,
                                    ICoreWebView2PrintSettings* settings) {
    auto webView7 = FWebView.try_query<ICoreWebView2_7>();
    if (!webView7)
        return false;
    auto handler = Callback<ICoreWebView2PrintToPdfCompletedHandler>([this](HRESULT result, BOOL success) {
        // The BOOL from the runtime is turned into bool by comparison with FALSE.
        if (OnPrintToPDFCompleted)
            OnPrintToPDFCompleted(this, result, success != FALSE);
        return S_OK;
    });
    return RecordHResult(webView7->PrintToPdf(resultFilePath.c_str(), settings, handler.get()));
}

bool TCustomEdgeBrowser::ShowPrintUI(TPrintUIDialogKind kind) {
    auto webView16 = FWebView.try_query<ICoreWebView2_16>();
    // The dialog kind is cast straight across, so TPrintUIDialogKind's values must match
    // COREWEBVIEW2_PRINT_DIALOG_KIND's.
    return webView16 &&
           RecordHResult(webView16->ShowPrintUI(static_cast<COREWEBVIEW2_PRINT_DIALOG_KIND>(kind)));
}

void TCustomEdgeBrowser::AddWebResourceRequestedFilter(const std::wstring& url,
                                                       COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    // Filters need a web view. Without one the call does nothing and is not stored for later.
    if (FWebView)
        RecordHResult(FWebView->AddWebResourceRequestedFilter(url.c_str(), context));
}

void TCustomEdgeBrowser::RemoveWebResourceRequestedFilter(const std::wstring& url,
                                                          COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    if (FWebView)
        RecordHResult(FWebView->RemoveWebResourceRequestedFilter(url.c_str(), context));
}

void TCustomEdgeBrowser::SubscribeToCDPEvent(const std::wstring& eventName) {
    // The handler captures the event name, so each host callback says which protocol event fired.
    // The parameters are passed as JSON.
    auto handler = Callback<ICoreWebView2DevToolsProtocolEventReceivedEventHandler>(
        [this, eventName](ICoreWebView2*, ICoreWebView2DevToolsProtocolEventReceivedEventArgs* args) {
            if (OnDevToolsProtocolEventReceived) {
                LPWSTR json = nullptr;
                // The getter's HRESULT is not checked; on failure json stays null and goes through
                // TakeString as null.
                args->get_ParameterObjectAsJson(&json);
                OnDevToolsProtocolEventReceived(this, eventName, TakeString(json));
            }
            return S_OK;
        });
    if (!FWebView)
        return;
    TComPtr<ICoreWebView2DevToolsProtocolEventReceiver> receiver;
    // If no receiver is obtained, any existing subscription for this name is left as it was.
    if (!RecordHResult(FWebView->GetDevToolsProtocolEventReceiver(eventName.c_str(), receiver.put())))
        return;
    // At most one subscription per name.
    std::erase_if(FSubscriptions, [&](const TSubscription& s) { return s.ProtocolEvent == eventName; });
    // The earlier subscription for this name has already been dropped, so it is gone even if the
    // new one fails here.
    HRESULT hr = S_OK;
    auto revoker = Subscribe(
        receiver.get(), MD_EVENT(ICoreWebView2DevToolsProtocolEventReceiver, DevToolsProtocolEventReceived),
        handler.get(), &hr);
    // Only a successful subscription is stored, tagged with its name so a later call for the same
    // name can replace it.
    if (RecordHResult(hr))
        FSubscriptions.push_back({eventName, std::move(revoker)});
}

// ---- events ----

namespace {

// Forwards an event whose arguments the host gets wrapped; the wrapper lives for the call.
template <typename Wrapper, typename Slot>
HRESULT ForwardWrapped(TCustomEdgeBrowser* self, const Slot& slot, auto* args) {
    // The wrapper is only built when a host handler is set. It is destroyed when the call returns,
    // so the host must not keep it.
    if (slot) {
        Wrapper wrapper(args);
        slot(self, wrapper);
    }
    return S_OK;
}

} // namespace

void TCustomEdgeBrowser::SubscribeEvents() {
    // Each group is subscribed only if its source exists. The ICoreWebView2_4 and controller
    // events are handled separately, so a missing interface skips just its events.
    if (ICoreWebView2* w = FWebView.get()) {
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, NavigationStarting),
                   [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* a) {
                       return ForwardWrapped<TNavigationStartingEventArgs>(this, OnNavigationStarting, a);
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, NavigationCompleted),
                   [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* a) {
                       if (OnNavigationCompleted) {
                           // If a getter fails, the defaults FALSE and
                           // COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN are what the host gets.
                           BOOL success = FALSE;
                           COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
                           a->get_IsSuccess(&success);
                           a->get_WebErrorStatus(&status);
                           OnNavigationCompleted(this, success != FALSE, status);
                       }
                       return S_OK;
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, SourceChanged),
                   [this](ICoreWebView2*, ICoreWebView2SourceChangedEventArgs* a) {
                       if (OnSourceChanged) {
                           BOOL isNew = FALSE;
                           a->get_IsNewDocument(&isNew);
                           OnSourceChanged(this, isNew != FALSE);
                       }
                       return S_OK;
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, HistoryChanged),
                   [this](ICoreWebView2*, IUnknown*) {
                       if (OnHistoryChanged)
                           OnHistoryChanged(this);
                       return S_OK;
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, ContentLoading),
                   [this](ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs* a) {
                       if (OnContentLoading) {
                           BOOL errorPage = FALSE;
                           UINT64 id = 0;
                           a->get_IsErrorPage(&errorPage);
                           a->get_NavigationId(&id);
                           OnContentLoading(this, errorPage != FALSE, id);
                       }
                       return S_OK;
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, DocumentTitleChanged),
                   [this](ICoreWebView2*, IUnknown*) {
                       // The title is read again through DocumentTitle, so the host gets an empty
                       // string when that read fails.
                       if (OnDocumentTitleChanged)
                           OnDocumentTitleChanged(this, DocumentTitle());
                       return S_OK;
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, NewWindowRequested),
                   [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* a) {
                       return ForwardWrapped<TNewWindowRequestedEventArgs>(this, OnNewWindowRequested, a);
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, FrameNavigationStarting),
                   [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* a) {
                       return ForwardWrapped<TNavigationStartingEventArgs>(this, OnFrameNavigationStarting,
                                                                           a);
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, FrameNavigationCompleted),
                   [this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* a) {
                       if (OnFrameNavigationCompleted) {
                           BOOL success = FALSE;
                           COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
                           a->get_IsSuccess(&success);
                           a->get_WebErrorStatus(&status);
                           OnFrameNavigationCompleted(this, success != FALSE, status);
                       }
                       return S_OK;
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, WebResourceRequested),
                   [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* a) {
                       return ForwardWrapped<TWebResourceRequestedEventArgs>(this, OnWebResourceRequested, a);
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, ScriptDialogOpening),
                   [this](ICoreWebView2*, ICoreWebView2ScriptDialogOpeningEventArgs* a) {
                       return ForwardWrapped<TScriptDialogOpeningEventArgs>(this, OnScriptDialogOpening, a);
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, PermissionRequested),
                   [this](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* a) {
                       return ForwardWrapped<TPermissionRequestedEventArgs>(this, OnPermissionRequested, a);
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, ProcessFailed),
                   [this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* a) {
                       if (OnProcessFailed) {
                           COREWEBVIEW2_PROCESS_FAILED_KIND kind =
                               COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
                           a->get_ProcessFailedKind(&kind);
                           OnProcessFailed(this, kind);
                       }
                       return S_OK;
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, WebMessageReceived),
                   [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* a) {
                       return ForwardWrapped<TWebMessageReceivedEventArgs>(this, OnWebMessageReceived, a);
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, ContainsFullScreenElementChanged),
                   [this](ICoreWebView2* sender, IUnknown*) {
                       if (OnContainsFullScreenElementChanged) {
                           BOOL contains = FALSE;
                           // The state is read from the sender. The host is told only when that
                           // read succeeds, so a failed read raises no event.
                           if (RecordHResult(sender->get_ContainsFullScreenElement(&contains)))
                               OnContainsFullScreenElementChanged(this, contains != FALSE);
                       }
                       return S_OK;
                   });
        AddHandler(FSubscriptions, w, MD_EVENT(ICoreWebView2, WindowCloseRequested),
                   [this](ICoreWebView2*, IUnknown*) {
                       if (OnWindowCloseRequested)
                           OnWindowCloseRequested(this);
                       return S_OK;
                   });
    }
    if (ICoreWebView2_4* w4 = FWebView4.get())
        AddHandler(FSubscriptions, w4, MD_EVENT(ICoreWebView2_4, DownloadStarting),
                   [this](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* a) {
                       return ForwardWrapped<TDownloadStartingEventArgs>(this, OnDownloadStarting, a);
                   });
    if (ICoreWebView2Controller* c = FWebViewController.get()) {
        AddHandler(FSubscriptions, c, MD_EVENT(ICoreWebView2Controller, ZoomFactorChanged),
                   [this](ICoreWebView2Controller*, IUnknown*) {
                       if (OnZoomFactorChanged)
                           OnZoomFactorChanged(this, ZoomFactor());
                       return S_OK;
                   });
        AddHandler(FSubscriptions, c, MD_EVENT(ICoreWebView2Controller, MoveFocusRequested),
                   [this](ICoreWebView2Controller*, ICoreWebView2MoveFocusRequestedEventArgs* a) {
                       // Focus moves and accelerator keys go to the control's own handlers whether
                       // or not the host set any event.
                       HandleMoveFocusRequested(a);
                       return S_OK;
                   });
        AddHandler(FSubscriptions, c, MD_EVENT(ICoreWebView2Controller, AcceleratorKeyPressed),
                   [this](ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs* a) {
                       HandleAcceleratorKey(a);
                       return S_OK;
                   });
        AddHandler(FSubscriptions, c, MD_EVENT(ICoreWebView2Controller, GotFocus),
                   [this](ICoreWebView2Controller*, IUnknown*) {
                       // The browser has the focus already: the control's enter reaction must not move it.
                       FWebViewFocusEventActive = true;
                       if (OnEnter)
                           OnEnter();
                       // Cleared right after OnEnter returns, so only focus changes made during
                       // this event are treated as coming from the browser.
                       FWebViewFocusEventActive = false;
                       return S_OK;
                   });
        AddHandler(FSubscriptions, c, MD_EVENT(ICoreWebView2Controller, LostFocus),
                   [this](ICoreWebView2Controller*, IUnknown*) {
                       // No flag is set here, unlike GotFocus: the exit reaction runs as usual.
                       if (OnExit)
                           OnExit();
                       return S_OK;
                   });
    }
}

// Removing each entry destroys its revoker, which takes the handler back off its source.
// Protocol-event entries go too, so FSubscriptions ends empty.
void TCustomEdgeBrowser::RevokeSubscriptions() {
    // Latest first, the reverse of how they were made.
    while (!FSubscriptions.empty())
        FSubscriptions.pop_back();
}

#undef MD_EVENT

} // namespace browser
