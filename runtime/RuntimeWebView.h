/*
 * Declares the COM objects that present one browser page target through the web-view interfaces: a
 * settings object, a per-event DevTools receiver, the web view itself and its controller. The web
 * view holds a shared TBrowserSession plus the target and session ids, takes protocol events in
 * through HandleEvent and sends commands out through Send. The controller owns the TScreencastView
 * that shows the page and holds a reference to the web view, which keeps only a raw pointer to
 * that view. Settings reach back into the web view only through two std::function hooks, which
 * Detach clears. MD_RT_EVENT gives each event an add_/remove_ pair working on a public
 * TEventHandlers member that has the event's own name.
 */
#pragma once
// A web view: one page target of the browser, shown in a child window of its host.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NavigationRules.h"
#include "ResponsivenessWatch.h"
#include "RuntimeObjects.h"
#include "ScreencastView.h"

namespace rt {

// The host may keep the settings past the web view's close and release: from then on a
// write is refused as the platform refuses it (ERROR_INVALID_STATE) and reaches no page.
class TRuntimeSettings : public browser::TComObject<browser::TStubSettings> {
public:
    // One slot per MD_RT_SETTING index below, all starting TRUE. The getters read these slots even
    // after Detach, so a host that keeps the object still sees the last values.
    BOOL Values[8] = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    // Called from put_ only for slot 0 (script) and slot 5 (default context menus), after the slot
    // is written. A write fires the hook even when the value does not change.
    std::function<void(bool)> OnScriptEnabledChanged, OnDefaultContextMenusChanged;
    // The web view closes or goes: nothing may call into it any more.
    void Detach() noexcept {
        // Dropping the callbacks also releases whatever they captured, so a settings object that
        // outlives the web view cannot call into it.
        OnScriptEnabledChanged = nullptr;
        OnDefaultContextMenusChanged = nullptr;
        FDetached = true;
    }
// For each setting, the getter returns E_POINTER on a null out-pointer. The setter stores any
// non-zero BOOL as TRUE (for example put 5 stores TRUE and passes true to the hook) and, once
// detached, returns the error without touching the slot. Index is a literal, so the two hook
// checks are fixed for each setting.
#define MD_RT_SETTING(Index, Name)                                                                           \
    HRESULT STDMETHODCALLTYPE get_##Name(BOOL* value) override {                                             \
        if (!value)                                                                                          \
            return E_POINTER;                                                                                \
        *value = Values[Index];                                                                              \
        return S_OK;                                                                                         \
    }                                                                                                        \
    HRESULT STDMETHODCALLTYPE put_##Name(BOOL value) override {                                              \
        if (FDetached)                                                                                       \
            return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);                                                  \
        Values[Index] = value ? TRUE : FALSE;                                                                \
        if (Index == 0 && OnScriptEnabledChanged)                                                            \
            OnScriptEnabledChanged(value != FALSE);                                                          \
        if (Index == 5 && OnDefaultContextMenusChanged)                                                      \
            OnDefaultContextMenusChanged(value != FALSE);                                                    \
        return S_OK;                                                                                         \
    }
    // The index ties each property to its slot and decides which properties fire a hook.
    // Renumbering these lines moves the script and context-menu hooks onto other settings.
    MD_RT_SETTING(0, IsScriptEnabled)
    MD_RT_SETTING(1, IsWebMessageEnabled)
    MD_RT_SETTING(2, AreDefaultScriptDialogsEnabled)
    MD_RT_SETTING(3, IsStatusBarEnabled)
    MD_RT_SETTING(4, AreDevToolsEnabled)
    MD_RT_SETTING(5, AreDefaultContextMenusEnabled)
    MD_RT_SETTING(6, IsZoomControlEnabled)
    MD_RT_SETTING(7, IsBuiltInErrorPageEnabled)
#undef MD_RT_SETTING

private:
    // Set only by Detach and never cleared, so refused writes stay refused for the object's
    // lifetime.
    bool FDetached = false;
};

// Each use adds the add_ and remove_ overrides for one event and a public TEventHandlers member
// named after the event. The owning class raises the event by using that member directly.
#define MD_RT_EVENT(Name, Handler)                                                                           \
    HRESULT STDMETHODCALLTYPE add_##Name(Handler* h, EventRegistrationToken* t) override {                   \
        return Name.Add(h, t);                                                                               \
    }                                                                                                        \
    HRESULT STDMETHODCALLTYPE remove_##Name(EventRegistrationToken t) override {                             \
        return Name.Remove(t);                                                                               \
    }                                                                                                        \
    browser::TEventHandlers<Handler> Name;

// The subscribers to one DevTools-protocol event of a web view.
class TDevToolsReceiver : public browser::TComObject<browser::TStubDevToolsProtocolEventReceiver> {
public:
    HRESULT STDMETHODCALLTYPE
    add_DevToolsProtocolEventReceived(ICoreWebView2DevToolsProtocolEventReceivedEventHandler* handler,
                                      EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_DevToolsProtocolEventReceived(EventRegistrationToken token) override;
    // Public so the web view that hands out this receiver can raise DevTools events to its
    // subscribers.
    browser::TEventHandlers<ICoreWebView2DevToolsProtocolEventReceivedEventHandler> Received;

protected:
    // Recognises only the receiver interface id.
    bool Answers(REFIID iid) override { return iid == ICoreWebView2DevToolsProtocolEventReceiver::kIid; }
};

// A page target reached through the shared browser session: commands go out through Send, and
// protocol events come back through HandleEvent, which raises the event members declared below.
class TRuntimeWebView : public browser::TComObject<browser::TStubWebView16> {
public:
    // The session is shared with the other web views and with the controller. The ids name this
    // page's target and the attached session that Send and SessionId refer to.
    TRuntimeWebView(std::shared_ptr<TBrowserSession> session, std::string targetId, std::string sessionId);
    ~TRuntimeWebView() override;

    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override;
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override;
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
    HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) override;
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script,
                                            ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT format,
                                             IStream* stream,
                                             ICoreWebView2CapturePreviewCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE Reload() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE GoBack() override;
    HRESULT STDMETHODCALLTYPE GoForward() override;
    HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* value) override;
    HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) override;
    HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE
    CallDevToolsProtocolMethod(LPCWSTR method, LPCWSTR parametersAsJson,
                               ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() override;
    HRESULT STDMETHODCALLTYPE PrintToPdf(LPCWSTR resultFilePath, ICoreWebView2PrintSettings* printSettings,
                                         ICoreWebView2PrintToPdfCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE get_Profile(ICoreWebView2Profile** value) override;
    HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(
        LPCWSTR eventName, ICoreWebView2DevToolsProtocolEventReceiver** receiver) override;
    HRESULT STDMETHODCALLTYPE
    AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
    HRESULT STDMETHODCALLTYPE
    RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;

    MD_RT_EVENT(NavigationStarting, ICoreWebView2NavigationStartingEventHandler)
    MD_RT_EVENT(ContentLoading, ICoreWebView2ContentLoadingEventHandler)
    MD_RT_EVENT(SourceChanged, ICoreWebView2SourceChangedEventHandler)
    MD_RT_EVENT(HistoryChanged, ICoreWebView2HistoryChangedEventHandler)
    MD_RT_EVENT(NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
    MD_RT_EVENT(FrameNavigationStarting, ICoreWebView2FrameNavigationStartingEventHandler)
    MD_RT_EVENT(FrameNavigationCompleted, ICoreWebView2FrameNavigationCompletedEventHandler)
    MD_RT_EVENT(ScriptDialogOpening, ICoreWebView2ScriptDialogOpeningEventHandler)
    MD_RT_EVENT(PermissionRequested, ICoreWebView2PermissionRequestedEventHandler)
    MD_RT_EVENT(ProcessFailed, ICoreWebView2ProcessFailedEventHandler)
    MD_RT_EVENT(WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler)
    MD_RT_EVENT(NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler)
    MD_RT_EVENT(DocumentTitleChanged, ICoreWebView2DocumentTitleChangedEventHandler)
    MD_RT_EVENT(ContainsFullScreenElementChanged, ICoreWebView2ContainsFullScreenElementChangedEventHandler)
    MD_RT_EVENT(WebResourceRequested, ICoreWebView2WebResourceRequestedEventHandler)
    MD_RT_EVENT(WindowCloseRequested, ICoreWebView2WindowCloseRequestedEventHandler)
    MD_RT_EVENT(DownloadStarting, ICoreWebView2DownloadStartingEventHandler)

    // From the session.
    void HandleEvent(const std::string& method, const nlohmann::json& params);
    // Called from outside when the browser connection is gone, alongside HandleEvent, which the
    // session also drives.
    void BrowserLost();
    // The page's size and scale follow the controller.
    void ApplyMetrics(int width, int height, double zoom);
    void CloseTarget();
    const std::string& SessionId() const { return FSessionId; }
    // The window that shows this page; frames flow while it is attached and visible.
    void AttachView(TScreencastView* view);
    void SetScreencast(bool on);
    // Has the same (method, params) shape as the view's SendInput hook, so input from the
    // screencast window can be passed straight through. It sends with no reply handler.
    void SendInput(const std::string& method, nlohmann::json params) { Send(method, std::move(params)); }
    void ApplyColorScheme();
    const std::shared_ptr<TBrowserSession>& Session() const { return FSession; }
    // Windowed, the keys go to the browser's window, not through the host: the page reports
    // those the host may act on (with Ctrl or Alt, function keys, Escape) to onKey.
    void SetWindowed(std::function<void(const nlohmann::json& key)> onKey);
    // A page target of the browser appeared (window.open and links to new windows).
    void HandleTargetInfo(const nlohmann::json& targetInfo);

protected:
    bool Answers(REFIID iid) override;

private:
    // An empty reply means the command's answer is not awaited.
    void Send(const std::string& method, nlohmann::json params, TCdpConnection::TReply reply = {});
    void CompleteNavigation(bool success, int status);
    void RaiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
    void WatchResponsiveness();
    void RefreshTitle(std::function<void()> then);
    bool ShowsBlank() const;
    void DocumentCommitted();
    void NavigationSettled(std::optional<TNavigationEnd> end);
    bool IsMainFrame(const nlohmann::json& params) const;
    static nlohmann::json ScreencastParameters();
    void RefreshHistory();
    void GoToHistoryEntry(int offset);
    void ForwardProtocolEvent(const std::string& method, const nlohmann::json& params);
    void ApplyResourceFilters();
    void HandleRequestPaused(const nlohmann::json& params);

    std::shared_ptr<TBrowserSession> FSession;
    // FTargetId names the browser target, for example for CloseTarget. FSessionId is what
    // SessionId returns to the session's event routing.
    std::string FTargetId, FSessionId;
    browser::TComPtr<TRuntimeSettings> FSettings;
    std::wstring FSource, FTitle;
    // Paired with FHistoryIndex, which points into this vector; -1 means no current entry is
    // known. GoToHistoryEntry takes an offset from the current entry.
    std::vector<int> FHistoryEntries; // entry ids, oldest first
    int FHistoryIndex = -1;
    bool FNavigationPending = false;
    // Starts at 0 before any navigation has been numbered.
    UINT64 FNavigationId = 0;
    TNavigationTracker FNavigations;
    std::string FMainFrameId;
    bool FClosed = false;
    // Empty until the page is open; null afterwards means no responsiveness watch runs.
    std::unique_ptr<TResponsivenessWatch> FWatch; // while the page is open
    // Not owned: the controller's unique_ptr owns the view. AttachView sets this pointer, and
    // frames flow only while it is attached and visible.
    TScreencastView* FView = nullptr;
    // Tracks whether a screencast is running, as toggled by SetScreencast.
    bool FScreencasting = false;
    // A std::map, so each key holds at most one receiver, and the COM pointers keep the receivers
    // alive as long as the web view.
    std::map<std::string, browser::TComPtr<TDevToolsReceiver>> FReceivers;
    // The filter URIs in the order they were added, used by ApplyResourceFilters and
    // HandleRequestPaused.
    std::vector<std::string> FResourceFilters;
    // Target ids of windows this page opened, split into those still opening and those already
    // opened.
    std::vector<std::string> FOpening, FOpened; // windows this page opened, by target
    void ApplyContextMenus(bool enabled);
    // Set by SetWindowed. When it is on, keys reach the page through the browser's window and come
    // back to the host only through FOnKey.
    bool FWindowed = false;
    std::string FMenuScript; // the identifier of the script that tells new documents the setting
    // The callback given to SetWindowed. It receives the key JSON reported by the page.
    std::function<void(const nlohmann::json&)> FOnKey;
};

// Presents the web view inside the host's parent window, keeping the bounds, visibility and zoom
// that the host sets.
class TRuntimeController : public browser::TComObject<browser::TStubController> {
public:
    // Holds a COM reference to the web view, so the web view lives at least as long as the
    // controller.
    TRuntimeController(browser::TComPtr<TRuntimeWebView> webView, HWND parent);
    ~TRuntimeController() override;
    // Shows the page: windowed when windowName names the browser's own window for it, else (or
    // when that window is not taken) as a screencast. ready runs once it is one or the other.
    void Start(const std::string& windowName, std::function<void()> ready);

    HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override;
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override;
    HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override;
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
    HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* zoom) override;
    HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoom) override;
    HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
    HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parent) override;
    HRESULT STDMETHODCALLTYPE Close() override;
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webView) override;

    MD_RT_EVENT(ZoomFactorChanged, ICoreWebView2ZoomFactorChangedEventHandler)
    MD_RT_EVENT(MoveFocusRequested, ICoreWebView2MoveFocusRequestedEventHandler)
    MD_RT_EVENT(GotFocus, ICoreWebView2FocusChangedEventHandler)
    MD_RT_EVENT(LostFocus, ICoreWebView2FocusChangedEventHandler)
    MD_RT_EVENT(AcceleratorKeyPressed, ICoreWebView2AcceleratorKeyPressedEventHandler)

private:
    // The fallback used by Start when the browser's own window is not used for the page.
    void StartScreencast();
    // Takes the same key JSON as the SetWindowed callback and raises AcceleratorKeyPressed from
    // it.
    void RaiseAcceleratorKey(const nlohmann::json& key);

    browser::TComPtr<TRuntimeWebView> FWebView;
    HWND FParent;
    // Owns the view whose raw pointer the web view keeps, so the view's lifetime is bounded by the
    // controller.
    std::unique_ptr<TScreencastView> FView;
    std::shared_ptr<TBrowserSession> FSession;
    // Zeroed until put_Bounds sets a rectangle.
    RECT FBounds{};
    BOOL FVisible = TRUE;
    // A zoom of 1.0 means the page is shown at its own size until put_ZoomFactor changes it.
    double FZoom = 1.0;
};
#undef MD_RT_EVENT

} // namespace rt
