/*
 * Implements a web view and its controller on top of a browser driven over the DevTools protocol,
 * presenting them through the WebView2 COM interfaces. TRuntimeWebView sends commands through the
 * shared session's connection under its own session id, and HandleEvent turns the protocol events
 * routed to it into navigation, source, title, history, key and failure events. Each navigation
 * advances FNavigationId, and FNavigations decides when it has settled. TRuntimeController owns
 * the TScreencastView the page is drawn in, either from screencast frames or inside the browser's
 * own hosted window, and turns bounds, zoom and visibility into view metrics and screencast state.
 * Closing the last controller shuts the session down.
 */
#include "RuntimeWebView.h"

#include "common/WinHandles.h"

#include "Dispatcher.h"
#include "NetErrorStatus.h"
#include "RuntimeProfile.h"
#include "Base64.h"
#include "WindowedHost.h"

#include "common/DevOverrides.h"
#include "common/StartTimeline.h"
#include "common/Utf.h"

#include <shellapi.h>

#include <algorithm>

namespace rt {
namespace {

using browser::MakeComObject;
using browser::ReturnInterface;
using browser::ReturnString;
using browser::ReturnValue;
using browser::TComPtr;
using vex::text::FromUtf8;
using vex::text::ToUtf8;

// Event arguments for NavigationStarting, holding the address and the navigation id taken by
// Navigate. Cancel always reads FALSE.
class TStartingArgs : public browser::TComObject<browser::TStubNavigationStartingEventArgs> {
public:
    TStartingArgs(std::wstring uri, UINT64 id) : FUri(std::move(uri)), FId(id) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return ReturnString(FUri, uri); }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override {
        *id = FId;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override {
        *cancel = FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL) override { return S_OK; }

private:
    std::wstring FUri;
    UINT64 FId;
};

// Event arguments for NavigationCompleted. The status is stored as a plain int and cast to the web
// error status only when it is read.
class TCompletedArgs : public browser::TComObject<browser::TStubNavigationCompletedEventArgs> {
public:
    TCompletedArgs(bool success, int status, UINT64 id) : FSuccess(success), FStatus(status), FId(id) {}
    HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* value) override {
        *value = FSuccess ? TRUE : FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* value) override {
        *value = static_cast<COREWEBVIEW2_WEB_ERROR_STATUS>(FStatus);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override {
        *id = FId;
        return S_OK;
    }

private:
    bool FSuccess;
    int FStatus;
    UINT64 FId;
};

// Event arguments for SourceChanged. Every change is reported as a new document, including
// navigations within the same document.
class TSourceArgs : public browser::TComObject<browser::TStubSourceChangedEventArgs> {
public:
    HRESULT STDMETHODCALLTYPE get_IsNewDocument(BOOL* value) override {
        *value = TRUE;
        return S_OK;
    }
};

// Event arguments for ProcessFailed. Only the failure kind is carried, and a null out pointer
// gives E_POINTER.
class TFailedArgs : public browser::TComObject<browser::TStubProcessFailedEventArgs> {
public:
    explicit TFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind) : FKind(kind) {}
    HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) override {
        if (!kind)
            return E_POINTER;
        *kind = FKind;
        return S_OK;
    }

private:
    COREWEBVIEW2_PROCESS_FAILED_KIND FKind;
};

// Event arguments for AcceleratorKeyPressed, built by RaiseAcceleratorKey from a key the page
// script reported.
class TKeyArgs : public browser::TComObject<browser::TStubAcceleratorKeyPressedEventArgs> {
public:
    TKeyArgs(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT key, INT lParam)
        : FKind(kind), FKey(key), FLParam(lParam) {}
    HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* kind) override {
        return ReturnValue(FKind, kind);
    }
    HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* key) override { return ReturnValue(FKey, key); }
    HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* lParam) override {
        return ReturnValue(FLParam, lParam);
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override { return ReturnValue(FHandled, handled); }
    // The page has had the key already: handling it here keeps the host from acting twice only.
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        FHandled = handled;
        return S_OK;
    }

private:
    COREWEBVIEW2_KEY_EVENT_KIND FKind;
    UINT FKey;
    INT FLParam;
    BOOL FHandled = FALSE;
};

// The name of the binding added by SetWindowed. Runtime.bindingCalled events carrying this name
// are routed to FOnKey in HandleEvent.
const char kKeyBinding[] = "__mdHostKey";

// Reports to the host the keys it may have accelerators for; the binding is taken out of the
// page's reach before the page's own scripts run.
const char kKeyScript[] = R"JS((() => {
  const send = globalThis.__mdHostKey;
  if (typeof send !== 'function') return;
  try { delete globalThis.__mdHostKey; } catch (e) {}
  const report = e => {
    if (!(e.ctrlKey || e.altKey || e.metaKey || /^F\d+$/.test(e.key) || e.key === 'Escape')) return;
    send(JSON.stringify({up: e.type === 'keyup', key: e.keyCode, alt: e.altKey, repeat: e.repeat}));
  };
  addEventListener('keydown', report, true);
  addEventListener('keyup', report, true);
  addEventListener('contextmenu', e => { if (globalThis.__mdDefaultMenus === false) e.preventDefault(); }, true);
})())JS";

// The script result as JSON text, as the runtime hands it out; "null" for undefined.
std::wstring ScriptResultJson(const nlohmann::json& result) {
    // The reply carries the evaluation under "result". A thrown exception is reported as
    // exceptionDetails and gives "null", as does a result that has no "value", such as undefined.
    const auto remote = result.find("result");
    if (remote == result.end() || result.contains("exceptionDetails"))
        return L"null";
    // The value is re-serialised, so a returned string reaches the handler quoted, e.g. "abc" with
    // its quotes.
    if (const auto value = remote->find("value"); value != remote->end())
        return FromUtf8(value->dump());
    return L"null";
}

} // namespace

// ---- web view ----

TRuntimeWebView::TRuntimeWebView(std::shared_ptr<TBrowserSession> session, std::string targetId,
                                 std::string sessionId)
    : FSession(std::move(session)), FTargetId(std::move(targetId)), FSessionId(std::move(sessionId)),
      FSettings(MakeComObject<TRuntimeSettings>()), FSource(L"about:blank") {
    // Registers with the session, which can then route this view's events to it. The destructor
    // undoes this registration.
    FSession->Views.push_back(this);
    // The settings object calls back when scripts are turned on or off. Protocol execution is
    // disabled with the inverse flag, so enabled=true sends value=false.
    FSettings->OnScriptEnabledChanged = [this](bool enabled) {
        Send("Emulation.setScriptExecutionDisabled", {{"value", !enabled}});
    };
    WatchResponsiveness();
}

// A renderer that hangs (an endless script, a deadlock) answers nothing and shows no change:
// it is noticed by a probe the page leaves unanswered.
void TRuntimeWebView::WatchResponsiveness() {
    // The page is probed every 5 seconds and counted unresponsive once 10 seconds pass without an
    // answer.
    constexpr UINT kProbeIntervalMs = 5000, kUnresponsiveMs = 10000;
    // Any reply, including an error reply, counts as an answer, because only a renderer that is
    // still running can send one.
    auto probe = [this](std::function<void()> answered) {
        Send("Runtime.evaluate", {{"expression", "0"}},
             [answered](const nlohmann::json&, const nlohmann::json*) { answered(); });
    };
    // Raised from the loop, never from the watch's own timer: a host may close the page in its
    // handler, and the watch with it.
    auto unresponsive = [this] {
        // The task holds a reference of its own, so the view stays alive until the posted task
        // runs. FClosed is checked again then, because the page may have closed in between.
        vex::TTask raise = [this, self = TComPtr<ICoreWebView2>(this)] {
            if (!FClosed)
                RaiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE);
        };
        return PostToCreator(raise);
    };
    FWatch = std::make_unique<TResponsivenessWatch>(std::move(probe), std::move(unresponsive),
                                                    kProbeIntervalMs, kUnresponsiveMs);
}

// Removes itself from the session's views before closing the target, so the session no longer
// routes events to a view that is being destroyed.
TRuntimeWebView::~TRuntimeWebView() {
    auto& views = FSession->Views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    CloseTarget();
}

// Only these interface versions are answered. Asking for any other version fails even if it is
// declared in the header.
bool TRuntimeWebView::Answers(REFIID iid) {
    return iid == ICoreWebView2::kIid || iid == ICoreWebView2_2::kIid || iid == ICoreWebView2_4::kIid ||
           iid == ICoreWebView2_7::kIid || iid == ICoreWebView2_13::kIid;
}

// All page commands go out under this view's session id. Target-level commands such as
// Target.closeTarget use FSession->Cdp directly with an empty session id.
void TRuntimeWebView::Send(const std::string& method, nlohmann::json params, TCdpConnection::TReply reply) {
    FSession->Cdp.Send(method, std::move(params), FSessionId, std::move(reply));
}

// A document's first script context: the page has committed.
void TRuntimeWebView::DocumentCommitted() {
    // The watch is reset after a crash and rebuilt on the next commit. FClosed keeps a closed view
    // from starting a new one.
    if (!FWatch && !FClosed)
        WatchResponsiveness();
    // The view is told whether to show the page or keep showing nothing, so about: pages stay
    // hidden.
    if (FView)
        FView->SetShowsPage(!ShowsBlank());
    if (ShowsBlank())
        return;
    vex::timeline::Mark("navigation committed");
}

// Any about: address counts as blank, not only about:blank.
bool TRuntimeWebView::ShowsBlank() const {
    return FSource.rfind(L"about:", 0) == 0;
}

HRESULT TRuntimeWebView::get_Settings(ICoreWebView2Settings** settings) {
    return ReturnInterface(FSettings.get(), settings);
}

HRESULT TRuntimeWebView::get_Source(LPWSTR* uri) {
    return ReturnString(FSource, uri);
}

HRESULT TRuntimeWebView::Navigate(LPCWSTR uri) {
    // Fails with invalid state once the view is closed or the browser connection has dropped,
    // before the arguments are checked.
    if (FClosed || !FSession->Cdp.IsOpen())
        return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    if (!uri || !*uri)
        return E_INVALIDARG;
    const std::wstring target = uri;
    // The id is only taken, not stored, until the starting event has been queued. If posting
    // fails, nothing about the current navigation changes.
    const UINT64 id = FNavigationId + 1;
    // Keeps the view alive until both the queued starting event and the command reply have run.
    TComPtr<ICoreWebView2> self(this);
    // Raised later, from the message loop, as the runtime does; a navigation whose start
    // cannot be announced is not begun.
    vex::TTask starting = [this, self, target, id] {
        NavigationStarting.Raise(static_cast<ICoreWebView2*>(this),
                                 MakeComObject<TStartingArgs>(target, id).get());
    };
    if (!PostToCreator(starting))
        return HRESULT_FROM_WIN32(::GetLastError());
    FSource = target; // the address being opened; the committed one replaces it
    FNavigationId = id;
    FNavigationPending = true;
    // Tells FNavigations a navigation was asked, so it can match the loader id in the reply to the
    // commit and load events that follow.
    FNavigations.Asked();
    Send("Page.navigate", {{"url", ToUtf8(target)}},
         [this, self, id](const nlohmann::json& result, const nlohmann::json* error) {
             // Example: Navigate(A) takes id 5 and Navigate(B) then takes id 6. When A's reply
             // arrives, 5 differs from FNavigationId 6, so only A's loader id is recorded and
             // nothing completes.
             if (id != FNavigationId) { // a later navigation replaced this one
                 if (!error)
                     FNavigations.AnsweredEarlier(result.value("loaderId", std::string()));
                 return;
             }
             if (error) {
                 CompleteNavigation(false, 16);
                 return;
             }
             // The browser answers a navigation it could not start with an errorText such as
             // net::ERR_NAME_NOT_RESOLVED, and WebErrorStatusFor maps that text to a status.
             const std::string errorText = result.value("errorText", std::string());
             if (!errorText.empty()) {
                 CompleteNavigation(false, WebErrorStatusFor(errorText));
                 return;
             }
             // Keeps the known main frame id if the reply has none.
             FMainFrameId = result.value("frameId", FMainFrameId);
             // The reply may arrive before or after the document loaded. Answered returns an end
             // only when the navigation has already finished.
             NavigationSettled(FNavigations.Answered(result.value("loaderId", std::string())));
         });
    return S_OK;
}

HRESULT TRuntimeWebView::NavigateToString(LPCWSTR html) {
    // A null pointer is treated as an empty page. The HTML is sent base64-encoded in a data URL,
    // so any characters in it survive the address.
    const std::string bytes = ToUtf8(html ? html : L"");
    return Navigate(FromUtf8("data:text/html;charset=utf-8;base64," + Base64Encode(bytes)).c_str());
}

// Events name their frame; the page's main frame is known once a navigation was answered or committed.
bool TRuntimeWebView::IsMainFrame(const nlohmann::json& params) const {
    // Always false until a main frame id is known, so events from before the first answer or
    // commit are not taken for the main frame.
    return !FMainFrameId.empty() && params.value("frameId", std::string()) == FMainFrameId;
}

void TRuntimeWebView::NavigationSettled(std::optional<TNavigationEnd> end) {
    // A closed view raises nothing. An empty optional means the navigation has not settled yet.
    if (!end || FClosed)
        return;
    if (*end == TNavigationEnd::Loaded)
        CompleteNavigation(true, 0);
    else
        CompleteNavigation(false, WebErrorStatusFor("net::ERR_ABORTED"));
}

void TRuntimeWebView::CompleteNavigation(bool success, int status) {
    // FNavigations is told the navigation ended even when no navigation is pending, and only then
    // does the pending flag stop a second completion.
    FNavigations.Ended();
    if (!FNavigationPending)
        return;
    FNavigationPending = false;
    // The id is captured now, because a newer Navigate may replace FNavigationId before the title
    // reply arrives.
    const UINT64 id = FNavigationId;
    // The loaded page's title is known by the time the navigation reports completion.
    RefreshTitle([this, success, status, id] {
        if (!ShowsBlank())
            vex::timeline::Mark("navigation completed");
        NavigationCompleted.Raise(static_cast<ICoreWebView2*>(this),
                                  MakeComObject<TCompletedArgs>(success, status, id).get());
    });
}

// The title comes from the current history entry: the browser answers that itself, while the
// page's renderer, busy right after its load, answers a script tens of milliseconds later.
void TRuntimeWebView::RefreshTitle(std::function<void()> then) {
    TComPtr<ICoreWebView2> self(this);
    Send("Page.getNavigationHistory", nlohmann::json::object(),
         [this, self, then](const nlohmann::json& result, const nlohmann::json* error) {
             // The history is checked before it is used: a missing list, an index of -1 or an
             // index past the end leaves the title as it was, and the continuation still runs.
             const auto entries = result.value("entries", nlohmann::json::array());
             const int current = result.value("currentIndex", -1);
             if (!error && current >= 0 && current < static_cast<int>(entries.size()) &&
                 entries[static_cast<size_t>(current)].is_object()) {
                 const std::wstring title =
                     FromUtf8(entries[static_cast<size_t>(current)].value("title", std::string()));
                 // DocumentTitleChanged is raised only when the text differs, so reloading a page
                 // with the same title raises nothing.
                 if (title != FTitle) {
                     FTitle = title;
                     DocumentTitleChanged.Raise(static_cast<ICoreWebView2*>(this),
                                                static_cast<IUnknown*>(nullptr));
                 }
             }
             // The continuation runs even if the request failed, so a completed navigation is
             // always reported.
             if (then)
                 then();
         });
}

void TRuntimeWebView::HandleEvent(const std::string& method, const nlohmann::json& params) {
    // Subscribers to raw protocol events see every event first, before the view acts on it.
    ForwardProtocolEvent(method, params);
    if (method == "Fetch.requestPaused") {
        HandleRequestPaused(params);
    } else if (method == "Page.frameNavigated") {
        const auto& frame = params.value("frame", nlohmann::json::object());
        // Only the main frame has no parentId; subframe navigations leave the source and history
        // alone.
        if (!frame.contains("parentId")) {
            FMainFrameId = frame.value("id", FMainFrameId);
            FNavigations.MainFrameCommitted(frame.value("loaderId", std::string()));
            FSource = FromUtf8(frame.value("url", std::string()) + frame.value("urlFragment", std::string()));
            SourceChanged.Raise(static_cast<ICoreWebView2*>(this), MakeComObject<TSourceArgs>().get());
            RefreshHistory();
        }
    } else if (method == "Runtime.executionContextCreated") {
        const auto aux =
            params.value("context", nlohmann::json::object()).value("auxData", nlohmann::json::object());
        // Only the default context of a frame counts as a committed document. Contexts created for
        // extensions or isolated worlds are ignored.
        if (aux.value("isDefault", false))
            DocumentCommitted();
    } else if (method == "Page.lifecycleEvent") {
        const std::string name = params.value("name", std::string());
        // The first document of a new page may commit before its frames are reported: its
        // commit is known from here.
        if (name == "commit" && IsMainFrame(params))
            FNavigations.MainFrameCommitted(params.value("loaderId", std::string()));
        // Every lifecycle event other than load stops here, after a possible commit has been
        // recorded.
        if (name != "load")
            return;
        // Asked again here: while a new document commits the browser may not answer yet, and
        // going back or forward reports no navigation of its own.
        RefreshHistory();
        if (!ShowsBlank())
            vex::timeline::Mark("load event");
        NavigationSettled(FNavigations.Loaded(params.value("loaderId", std::string())));
    } else if (method == "Page.frameStoppedLoading") {
        if (IsMainFrame(params))
            NavigationSettled(FNavigations.MainFrameStopped());
    } else if (method == "Page.navigatedWithinDocument") {
        FSource = FromUtf8(params.value("url", std::string()));
        SourceChanged.Raise(static_cast<ICoreWebView2*>(this), MakeComObject<TSourceArgs>().get());
        RefreshHistory();
    } else if (method == "Page.screencastFrame") {
        // Each frame must be acknowledged with its session id before the browser sends the next
        // one.
        const int frameSession = params.value("sessionId", 0);
        // The acknowledgement runs after the view has drawn the frame. FClosed keeps a frame that
        // is drawn after the view closed from sending a command.
        auto ack = [this, self = TComPtr<ICoreWebView2>(this), frameSession] {
            if (!FClosed)
                Send("Page.screencastFrameAck", {{"sessionId", frameSession}});
        };
        const auto data = params.find("data");
        // With no view, or a frame without data, the frame is acknowledged at once, so the
        // screencast does not stall.
        if (FView && data != params.end() && data->is_string())
            FView->ShowFrame(data->get_ref<const std::string&>(), std::move(ack));
        else
            ack();
    } else if (method == "Runtime.bindingCalled") {
        if (FOnKey && params.value("name", std::string()) == kKeyBinding) {
            // A payload that does not parse gives a discarded value rather than throwing, and is
            // dropped by the is_object check.
            const auto key = nlohmann::json::parse(params.value("payload", std::string()), nullptr, false);
            if (key.is_object())
                FOnKey(key);
        }
    } else if (method == "Inspector.targetCrashed") {
        FWatch.reset(); // a page that is gone is not also unresponsive; a reload watches anew
        RaiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
    }
}

void TRuntimeWebView::BrowserLost() {
    // Marked closed first, so navigations and queued events raise nothing afterwards and
    // CloseTarget sends no close to a browser that is gone.
    FClosed = true;
    FWatch.reset();
    RaiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
}

void TRuntimeWebView::RaiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    ProcessFailed.Raise(static_cast<ICoreWebView2*>(this), MakeComObject<TFailedArgs>(kind).get());
}

HRESULT TRuntimeWebView::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) {
    if (!script)
        return E_INVALIDARG;
    // Holds the handler until the reply. A null handler is allowed, and the script then runs with
    // its result discarded.
    TComPtr<ICoreWebView2ExecuteScriptCompletedHandler> keep(handler);
    TComPtr<ICoreWebView2> self(this);
    // awaitPromise makes a script that yields a promise report the settled value, and
    // returnByValue returns the value as JSON instead of a remote object reference.
    Send("Runtime.evaluate",
         {{"expression", ToUtf8(script)},
          {"returnByValue", true},
          {"awaitPromise", true},
          {"userGesture", true}},
         [keep, self](const nlohmann::json& result, const nlohmann::json* error) {
             if (!keep)
                 return;
             if (error)
                 keep->Invoke(E_FAIL, L"null");
             else
                 keep->Invoke(S_OK, ScriptResultJson(result).c_str());
         });
    return S_OK;
}

HRESULT TRuntimeWebView::CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT format, IStream* stream,
                                        ICoreWebView2CapturePreviewCompletedHandler* handler) {
    if (!stream)
        return E_INVALIDARG;
    // The stream is held until the reply writes to it. Any format other than JPEG is captured as
    // PNG.
    TComPtr<IStream> out(stream);
    TComPtr<ICoreWebView2CapturePreviewCompletedHandler> keep(handler);
    Send("Page.captureScreenshot",
         {{"format", format == COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_JPEG ? "jpeg" : "png"}},
         [out, keep](const nlohmann::json& result, const nlohmann::json* error) {
             // The result stays E_FAIL when the reply is an error or its data does not decode.
             HRESULT hr = E_FAIL;
             if (!error) {
                 if (const auto bytes = Base64Decode(result.value("data", std::string()))) {
                     ULONG written = 0;
                     hr = out->Write(bytes->data(), static_cast<ULONG>(bytes->size()), &written);
                     // A write that succeeds but stores fewer bytes than decoded is reported as a
                     // failure.
                     if (SUCCEEDED(hr) && written != bytes->size())
                         hr = E_FAIL;
                 }
             }
             if (keep)
                 keep->Invoke(hr);
         });
    return S_OK;
}

HRESULT TRuntimeWebView::Reload() {
    // A reload is a navigation to the current address.
    return Navigate(FSource.c_str());
}

HRESULT TRuntimeWebView::Stop() {
    // No state is changed here. If loading stops, the outcome arrives through the frame-stopped
    // and load events.
    Send("Page.stopLoading", nlohmann::json::object());
    return S_OK;
}

// The page's own history, as the browser keeps it: what it reports after each navigation
// answers CanGoBack/CanGoForward, and going back or forward moves to a listed entry.
// HistoryChanged is raised when what it reports has changed.
void TRuntimeWebView::RefreshHistory() {
    TComPtr<ICoreWebView2> self(this);
    Send("Page.getNavigationHistory", nlohmann::json::object(),
         [this, self](const nlohmann::json& result, const nlohmann::json* error) {
             if (error)
                 return;
             // Entries without an integer id are skipped. Index stays -1 when the current entry is
             // skipped or out of range.
             std::vector<int> ids;
             int index = -1;
             const auto entries = result.value("entries", nlohmann::json::array());
             const int current = result.value("currentIndex", -1);
             for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
                 const auto& entry = entries[static_cast<size_t>(i)];
                 if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer())
                     continue;
                 // The blank page a new target starts on is not part of the page's history.
                 if (i == 0 && entry.value("url", std::string()).rfind("about:blank", 0) == 0)
                     continue;
                 // Index counts only kept entries. Example: entries [about:blank id 1, A id 2, B
                 // id 3] with currentIndex 2 give ids [2, 3] and index 1, so CanGoBack is true and
                 // CanGoForward is false.
                 if (i == current)
                     index = static_cast<int>(ids.size());
                 ids.push_back(entry["id"].get<int>());
             }
             // HistoryChanged is raised only when the ids or the position differ from the last
             // report.
             if (ids == FHistoryEntries && index == FHistoryIndex)
                 return;
             FHistoryEntries = std::move(ids);
             FHistoryIndex = index;
             HistoryChanged.Raise(static_cast<ICoreWebView2*>(this), static_cast<IUnknown*>(nullptr));
         });
}

void TRuntimeWebView::GoToHistoryEntry(int offset) {
    // Moves relative to the last reported position. With no known position, or a move past either
    // end, nothing is sent.
    const int target = FHistoryIndex + offset;
    if (FHistoryIndex < 0 || target < 0 || target >= static_cast<int>(FHistoryEntries.size()))
        return;
    Send("Page.navigateToHistoryEntry", {{"entryId", FHistoryEntries[static_cast<size_t>(target)]}});
}

HRESULT TRuntimeWebView::GoBack() {
    GoToHistoryEntry(-1);
    return S_OK;
}

HRESULT TRuntimeWebView::GoForward() {
    GoToHistoryEntry(1);
    return S_OK;
}

HRESULT TRuntimeWebView::get_CanGoBack(BOOL* value) {
    // True only when an earlier kept entry exists; an index of -1 reads false.
    return ReturnValue(FHistoryIndex > 0 ? TRUE : FALSE, value);
}

HRESULT TRuntimeWebView::get_CanGoForward(BOOL* value) {
    const bool forward = FHistoryIndex >= 0 && FHistoryIndex + 1 < static_cast<int>(FHistoryEntries.size());
    return ReturnValue(forward ? TRUE : FALSE, value);
}

HRESULT TRuntimeWebView::get_BrowserProcessId(UINT32* value) {
    // The browser process id kept by the shared session, the same for every view of that session.
    return ReturnValue(FSession->ProcessId, value);
}

HRESULT TRuntimeWebView::get_DocumentTitle(LPWSTR* title) {
    return ReturnString(FTitle, title);
}

HRESULT TRuntimeWebView::get_ContainsFullScreenElement(BOOL* value) {
    return ReturnValue(FALSE, value);
}

HRESULT TRuntimeWebView::CallDevToolsProtocolMethod(
    LPCWSTR method, LPCWSTR parametersAsJson,
    ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) {
    // Missing parameters are read as an empty object. A malformed or non-object JSON text gives
    // E_INVALIDARG before anything is sent.
    auto params = nlohmann::json::parse(ToUtf8(parametersAsJson ? parametersAsJson : L"{}"), nullptr, false);
    if (!method || params.is_discarded() || !params.is_object())
        return E_INVALIDARG;
    TComPtr<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler> keep(handler);
    Send(ToUtf8(method), std::move(params),
         [keep](const nlohmann::json& result, const nlohmann::json* error) {
             if (keep)
                 keep->Invoke(error ? E_FAIL : S_OK, FromUtf8((error ? *error : result).dump()).c_str());
         });
    return S_OK;
}

HRESULT TRuntimeWebView::OpenDevToolsWindow() {
    // The developer tools' front end would need the browser to listen on a port that every
    // process and account of the machine could reach; the browser speaks only over its pipes.
    return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
}

void TRuntimeWebView::ApplyMetrics(int width, int height, double zoom) {
    // Non-positive sizes or zoom are ignored, such as the zero size a controller has before its
    // bounds are set.
    if (width <= 0 || height <= 0 || zoom <= 0)
        return;
    // When the browser's own window is hosted at zoom 1, the override is cleared so the page takes
    // that window's size.
    if (FWindowed && zoom == 1.0) { // the browser's window has the view's size itself
        Send("Emulation.clearDeviceMetricsOverride", nlohmann::json::object());
        return;
    }
    // The page is laid out in CSS pixels and scaled up by the zoom. Example: 1000x600 at zoom 1.25
    // gives an 800x480 layout at a scale factor of 1.25.
    Send("Emulation.setDeviceMetricsOverride", {{"width", static_cast<int>(width / zoom)},
                                                {"height", static_cast<int>(height / zoom)},
                                                {"deviceScaleFactor", zoom},
                                                {"mobile", false}});
}

void TRuntimeWebView::SetWindowed(std::function<void(const nlohmann::json& key)> onKey) {
    FWindowed = true;
    FOnKey = std::move(onKey);
    // The binding must exist before the script that reads it runs in a new document. The script
    // deletes the global and keeps only its own copy.
    Send("Runtime.addBinding", {{"name", kKeyBinding}});
    Send("Page.addScriptToEvaluateOnNewDocument", {{"source", kKeyScript}});
    // The browser's own window has the browser's context menu, unless the page is kept from it.
    FSettings->OnDefaultContextMenusChanged = [this](bool enabled) { ApplyContextMenus(enabled); };
    ApplyContextMenus(FSettings->Values[5] != FALSE);
}

void TRuntimeWebView::ApplyContextMenus(bool enabled) {
    // A flag the key script's contextmenu listener reads: only false blocks the browser's menu.
    const std::string source = std::string("globalThis.__mdDefaultMenus = ") + (enabled ? "true" : "false");
    // The previous flag script is removed before a new one is added, so documents loaded later see
    // only the latest value.
    if (!FMenuScript.empty())
        Send("Page.removeScriptToEvaluateOnNewDocument", {{"identifier", FMenuScript}});
    // Cleared now and set again only when the add succeeds, so a failed add leaves nothing to
    // remove later.
    FMenuScript.clear();
    TComPtr<ICoreWebView2> self(this);
    Send("Page.addScriptToEvaluateOnNewDocument", {{"source", source}},
         [this, self](const nlohmann::json& result, const nlohmann::json* error) {
             if (!error)
                 FMenuScript = result.value("identifier", std::string());
         });
    // Also sets the flag on the document already shown, because scripts for new documents run only
    // on later loads.
    Send("Runtime.evaluate", {{"expression", source}});
}

void TRuntimeWebView::AttachView(TScreencastView* view) {
    // A null view also marks the screencast as stopped, so a view attached later starts it anew in
    // SetScreencast.
    FView = view;
    if (!view)
        FScreencasting = false;
}

nlohmann::json TRuntimeWebView::ScreencastParameters() {
    // Each frame is JPEG at quality 85, and everyNthFrame of 1 sends every frame.
    return {{"format", "jpeg"}, {"quality", 85}, {"everyNthFrame", 1}};
}

void TRuntimeWebView::SetScreencast(bool on) {
    // Does nothing while closed, without a view, or when the state already matches, so repeated
    // calls send no duplicate command.
    if (FClosed || !FView || on == FScreencasting)
        return;
    FScreencasting = on;
    if (on)
        Send("Page.startScreencast", ScreencastParameters());
    else
        Send("Page.stopScreencast", nlohmann::json::object());
}

void TRuntimeWebView::ApplyColorScheme() {
    // Only indexes 0 to 2 are used; any other value falls back to the first entry.
    static const char* const schemes[] = {"", "light", "dark"};
    const int scheme = FSession->ColorScheme;
    Send("Emulation.setEmulatedMedia", {{"features",
                                         {{{"name", "prefers-color-scheme"},
                                           {"value", schemes[scheme >= 0 && scheme <= 2 ? scheme : 0]}}}}});
}

HRESULT TRuntimeWebView::get_Profile(ICoreWebView2Profile** value) {
    // A new profile object is made for each call, all built from the same session.
    return ReturnInterface(MakeComObject<TRuntimeProfile>(FSession).get(), value);
}

HRESULT TRuntimeWebView::PrintToPdf(LPCWSTR resultFilePath, ICoreWebView2PrintSettings*,
                                    ICoreWebView2PrintToPdfCompletedHandler* handler) {
    if (!resultFilePath || !*resultFilePath)
        return E_INVALIDARG;
    const std::wstring file = resultFilePath;
    TComPtr<ICoreWebView2PrintToPdfCompletedHandler> keep(handler);
    // The print settings argument is not used; only backgrounds are requested.
    Send("Page.printToPDF", {{"printBackground", true}},
         [file, keep](const nlohmann::json& result, const nlohmann::json* error) {
             bool written = false;
             if (!error)
                 if (const auto bytes = Base64Decode(result.value("data", std::string()))) {
                     // CREATE_ALWAYS replaces an existing file. Share mode 0 keeps others from
                     // opening it while it is written.
                     vex::UniqueFileHandle out(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr,
                                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
                     if (out) {
                         DWORD done = 0;
                         written = ::WriteFile(out.get(), bytes->data(), static_cast<DWORD>(bytes->size()),
                                               &done, nullptr) &&
                                   done == bytes->size();
                         // The handle is closed before the delete, which would otherwise find the
                         // file still open.
                         out.reset();
                         if (!written)
                             ::DeleteFileW(file.c_str());
                     }
                 }
             if (keep)
                 keep->Invoke(error ? E_FAIL : S_OK, written ? TRUE : FALSE);
         });
    return S_OK;
}

void TRuntimeWebView::CloseTarget() {
    // Settings are detached on every call, even after an earlier close, so their callbacks no
    // longer reach this view.
    FSettings->Detach();
    if (FClosed)
        return;
    FClosed = true;
    FWatch.reset();
    // The target is closed only while the connection is open; when the browser is gone there is
    // nothing to close.
    if (FSession->Cdp.IsOpen())
        FSession->Cdp.Send("Target.closeTarget", {{"targetId", FTargetId}}, "", {});
}

// ---- controller ----

TRuntimeController::TRuntimeController(TComPtr<TRuntimeWebView> webView, HWND parent)
    : FWebView(std::move(webView)), FParent(parent), FView(std::make_unique<TScreencastView>(parent)),
      FSession(FWebView->Session()) {
    // Counts open controllers for the session; Close decrements it and shuts the session down at
    // zero.
    ++FSession->OpenControllers;
    FView->SetMaxFramesPerSecond(MELODECK_SCREENCAST_FPS);
    // Input from the view goes to the page only while a web view is attached. After Close,
    // FWebView is null and input is dropped.
    FView->SendInput = [this](const std::string& method, nlohmann::json params) {
        if (FWebView)
            FWebView->SendInput(method, std::move(params));
    };
    // A page that no one can see is not screencast: the browser draws every frame for it. Tests
    // whose windows share one desktop with other tests' windows keep it on.
    if (vex::DevelopmentOverride(L"MELODECK_SCREENCAST_UNSEEN") != L"1")
        FView->OnUnseenChanged = [this](bool unseen) {
            // The screencast runs only while the controller is visible and the view is not unseen.
            if (FWebView)
                FWebView->SetScreencast(FVisible && !unseen);
        };
    FView->OnFocusChanged = [this](bool focused) {
        // Keeps the controller alive while focus handlers run, because a handler may release it.
        TComPtr<ICoreWebView2Controller> self(this);
        (focused ? GotFocus : LostFocus)
            .Raise(static_cast<ICoreWebView2Controller*>(this), static_cast<IUnknown*>(nullptr));
    };
    FWebView->AttachView(FView.get());
}

void TRuntimeController::Start(const std::string& windowName, std::function<void()> ready) {
    // With no window name, or no view, no window host is attempted and the page is screencast.
    auto host = windowName.empty() || !FView
                    ? nullptr
                    : TWindowedHost::Start(FView->Handle(), windowName, FSession->UserDataFolder);
    if (!host) {
        if (!windowName.empty())
            RuntimeLog(FSession->UserDataFolder, "screencast: the window helper did not start");
        StartScreencast();
        // ready is called in both outcomes, synchronously here and from the host callback
        // otherwise.
        return ready();
    }
    TComPtr<ICoreWebView2Controller> self(this);
    FView->Host(std::move(host), [this, self, ready](bool taken) {
        // When the browser's window was taken, keys are reported by the page script and the view
        // metrics follow the controller's current bounds and zoom.
        if (taken && FWebView) {
            FWebView->SetWindowed([this](const nlohmann::json& key) { RaiseAcceleratorKey(key); });
            FWebView->ApplyMetrics(FBounds.right - FBounds.left, FBounds.bottom - FBounds.top, FZoom);
        } else {
            RuntimeLog(FSession->UserDataFolder, "screencast: the browser's window was not taken");
            StartScreencast();
        }
        ready();
    });
}

void TRuntimeController::StartScreencast() {
    if (FWebView)
        FWebView->SetScreencast(FVisible != FALSE);
}

void TRuntimeController::RaiseAcceleratorKey(const nlohmann::json& key) {
    // Example: a reported Alt key-up gives kind 1 + 2 = 3, the system key-up kind. A plain
    // key-down gives 0.
    const bool up = key.value("up", false), alt = key.value("alt", false);
    const UINT virtualKey = key.value("key", 0u);
    const auto kind = static_cast<COREWEBVIEW2_KEY_EVENT_KIND>((up ? 1 : 0) + (alt ? 2 : 0));
    // As the system words it: scan code, the Alt context, the previous state and the transition.
    UINT lParam = 1 | (::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC) << 16);
    if (alt)
        lParam |= 1u << 29;
    if (up || key.value("repeat", false))
        lParam |= 1u << 30;
    if (up)
        lParam |= 1u << 31;
    TComPtr<ICoreWebView2Controller> self(this);
    AcceleratorKeyPressed.Raise(static_cast<ICoreWebView2Controller*>(this),
                                MakeComObject<TKeyArgs>(kind, virtualKey, static_cast<INT>(lParam)).get());
}

TRuntimeController::~TRuntimeController() {
    // Close is safe to call a second time, so a destructor after an explicit Close does nothing
    // more.
    Close();
}

HRESULT TRuntimeController::get_IsVisible(BOOL* visible) {
    return ReturnValue(FVisible, visible);
}

HRESULT TRuntimeController::put_IsVisible(BOOL visible) {
    FVisible = visible ? TRUE : FALSE;
    if (FView) {
        // The view forgets its unseen state, so visibility is judged again after showing or
        // hiding. SW_SHOWNA shows the view without activating it.
        FView->ForgetUnseen();
        ::ShowWindow(FView->Handle(), FVisible ? SW_SHOWNA : SW_HIDE);
    }
    // While the browser's own window is hosted it shows the page itself, so the screencast is left
    // alone.
    if (FWebView && !(FView && FView->Hosting()))
        FWebView->SetScreencast(FVisible != FALSE);
    return S_OK;
}

HRESULT TRuntimeController::get_Bounds(RECT* bounds) {
    return ReturnValue(FBounds, bounds);
}

HRESULT TRuntimeController::put_Bounds(RECT bounds) {
    FBounds = bounds;
    // The view's window is moved to the new bounds and the page's metrics are resized to match.
    if (FView)
        ::MoveWindow(FView->Handle(), bounds.left, bounds.top, bounds.right - bounds.left,
                     bounds.bottom - bounds.top, TRUE);
    if (FWebView)
        FWebView->ApplyMetrics(bounds.right - bounds.left, bounds.bottom - bounds.top, FZoom);
    return S_OK;
}

HRESULT TRuntimeController::get_ZoomFactor(double* zoom) {
    return ReturnValue(FZoom, zoom);
}

HRESULT TRuntimeController::put_ZoomFactor(double zoom) {
    // The negated test also rejects NaN, which compares false with everything.
    if (!(zoom > 0))
        return E_INVALIDARG;
    // Metrics are applied even for an unchanged value, but the event is raised only on a real
    // change.
    const bool changed = zoom != FZoom;
    FZoom = zoom;
    if (FView)
        FView->SetZoom(zoom);
    if (FWebView)
        FWebView->ApplyMetrics(FBounds.right - FBounds.left, FBounds.bottom - FBounds.top, FZoom);
    if (changed) {
        TComPtr<ICoreWebView2Controller> self(this);
        vex::TTask raise = [this, self] {
            ZoomFactorChanged.Raise(static_cast<ICoreWebView2Controller*>(this),
                                    static_cast<IUnknown*>(nullptr));
        };
        // Later from the message loop; when it cannot be queued, now rather than never.
        if (!PostToCreator(raise))
            raise();
    }
    return S_OK;
}

HRESULT TRuntimeController::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) {
    if (FView)
        ::SetFocus(FView->Handle());
    return S_OK;
}

HRESULT TRuntimeController::get_ParentWindow(HWND* parent) {
    return ReturnValue(FParent, parent);
}

HRESULT TRuntimeController::Close() {
    if (!FWebView)
        return S_OK;
    // The view is detached before the target closes, so late frames are acknowledged without being
    // drawn and the view can be destroyed next.
    FWebView->AttachView(nullptr);
    FWebView->CloseTarget();
    // FWebView is cleared, so later calls on the controller find no web view, and get_CoreWebView2
    // returns invalid state.
    FWebView.reset();
    FView.reset();
    // The last page of the browser closed: the browser ends now, not when the last of its
    // objects is released, so that its profile is free for whoever comes next.
    if (--FSession->OpenControllers == 0)
        FSession->Shutdown();
    return S_OK;
}

HRESULT TRuntimeController::get_CoreWebView2(ICoreWebView2** webView) {
    if (!webView)
        return E_POINTER;
    if (!FWebView)
        return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    return ReturnInterface(FWebView.get(), webView);
}

} // namespace rt
