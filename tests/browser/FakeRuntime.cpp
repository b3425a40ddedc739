#include "FakeRuntime.h"

#include "browser/EdgeLoader.h"
#include "browser/ComObject.h"
#include "ui/Timers.h"

#include <atomic>

namespace fakert {
namespace {

using browser::CoTaskString;

template <typename Base> using TObject = browser::TComObject<Base>;
template <typename H> using TEventList = browser::TEventHandlers<H>;

// Shorthand for building a fake COM object and getting it back in a TComPtr.
template <typename T, typename... A> TComPtr<T> Make(A&&... args) {
    return browser::MakeComObject<T>(std::forward<A>(args)...);
}

// Every fake object reads and writes the one process-wide runtime through this.
TFakeRuntime& Rt() {
    return TFakeRuntime::Current();
}

// ---- event arguments ----

class TNavigationStartingArgs : public TObject<browser::TStubNavigationStartingEventArgs> {
public:
    explicit TNavigationStartingArgs(std::wstring uri) : FUri(std::move(uri)) {}
    // Hands out a fresh CoTaskString copy of the address; the test takes it back with TakeString.
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
        *uri = CoTaskString(FUri);
        return S_OK;
    }
    std::wstring FUri;
};

class TNavigationCompletedArgs : public TObject<browser::TStubNavigationCompletedEventArgs> {
public:
    explicit TNavigationCompletedArgs(int status) : FStatus(status) {}
    // Every read is counted in CompletedArgsReads, so a test can tell whether the browser looked
    // at the arguments at all. Success is status 0 only: status=9 reads as FALSE here and as 9
    // from get_WebErrorStatus.
    HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* value) override {
        ++Rt().CompletedArgsReads;
        *value = FStatus == 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* value) override {
        ++Rt().CompletedArgsReads;
        *value = static_cast<COREWEBVIEW2_WEB_ERROR_STATUS>(FStatus);
        return S_OK;
    }
    int FStatus;
};

class TMoveFocusArgs : public TObject<browser::TStubMoveFocusRequestedEventArgs> {
public:
    explicit TMoveFocusArgs(COREWEBVIEW2_MOVE_FOCUS_REASON reason) : FReason(reason) {}
    HRESULT STDMETHODCALLTYPE get_Reason(COREWEBVIEW2_MOVE_FOCUS_REASON* reason) override {
        *reason = FReason;
        return S_OK;
    }
    COREWEBVIEW2_MOVE_FOCUS_REASON FReason;
};

class TAcceleratorArgs : public TObject<browser::TStubAcceleratorKeyPressedEventArgs> {
public:
    // The lParam is fixed at 1. Handled is stored so RaiseAcceleratorKey can report what the
    // handlers decided.
    TAcceleratorArgs(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT key) : FKind(kind), FKey(key) {}
    HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* kind) override {
        *kind = FKind;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* key) override {
        *key = FKey;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* lParam) override {
        *lParam = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        Handled = handled;
        return S_OK;
    }
    COREWEBVIEW2_KEY_EVENT_KIND FKind;
    UINT FKey;
    BOOL Handled = FALSE;
};

class TProcessFailedArgs : public TObject<browser::TStubProcessFailedEventArgs> {
public:
    explicit TProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind) : FKind(kind) {}
    HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) override {
        *kind = FKind;
        return S_OK;
    }
    COREWEBVIEW2_PROCESS_FAILED_KIND FKind;
};

class TProtocolArgs : public TObject<browser::TStubDevToolsProtocolEventReceivedEventArgs> {
public:
    explicit TProtocolArgs(std::wstring json) : FJson(std::move(json)) {}
    HRESULT STDMETHODCALLTYPE get_ParameterObjectAsJson(LPWSTR* json) override {
        *json = CoTaskString(FJson);
        return S_OK;
    }
    std::wstring FJson;
};

// ---- settings, extensions, protocol receivers ----

class TSettings : public TObject<browser::TStubSettings> {
public:
// Expands into a getter and setter pair for each setting, backed by Record.Settings under the
// setting's name as a wide string. A setting that was never written reads TRUE. A written value is
// stored as given, so a test sees exactly the BOOL the browser passed.
#define MD_FAKE_SETTING(Name)                                                                                \
    HRESULT STDMETHODCALLTYPE get_##Name(BOOL* value) override {                                             \
        *value = Rt().Record.Settings.count(L## #Name) ? Rt().Record.Settings[L## #Name] : TRUE;             \
        return S_OK;                                                                                         \
    }                                                                                                        \
    HRESULT STDMETHODCALLTYPE put_##Name(BOOL value) override {                                              \
        Rt().Record.Settings[L## #Name] = value;                                                             \
        return S_OK;                                                                                         \
    }
    MD_FAKE_SETTING(IsScriptEnabled)
    MD_FAKE_SETTING(IsWebMessageEnabled)
    MD_FAKE_SETTING(AreDefaultScriptDialogsEnabled)
    MD_FAKE_SETTING(IsStatusBarEnabled)
    MD_FAKE_SETTING(AreDevToolsEnabled)
    MD_FAKE_SETTING(AreDefaultContextMenusEnabled)
    MD_FAKE_SETTING(IsZoomControlEnabled)
    MD_FAKE_SETTING(IsBuiltInErrorPageEnabled)
#undef MD_FAKE_SETTING
};

class TExtensionObject : public TObject<browser::TStubBrowserExtension> {
public:
    explicit TExtensionObject(TExtension e) : FExtension(std::move(e)) {}
    HRESULT STDMETHODCALLTYPE get_Id(LPWSTR* value) override {
        *value = CoTaskString(FExtension.Id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* value) override {
        *value = CoTaskString(FExtension.Name);
        return S_OK;
    }
    // Queues the removal of the first Record entry with this extension's id; later duplicates
    // stay. The handler is held until the queued call and may be null.
    HRESULT STDMETHODCALLTYPE Remove(ICoreWebView2BrowserExtensionRemoveCompletedHandler* handler) override {
        TComPtr<ICoreWebView2BrowserExtensionRemoveCompletedHandler> keep(handler);
        const std::wstring id = FExtension.Id;
        ui::Queue([id, keep] {
            auto& list = Rt().Record.Extensions;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->Id == id) {
                    list.erase(it);
                    break;
                }
            if (keep)
                keep->Invoke(S_OK);
        });
        return S_OK;
    }
    TExtension FExtension;
};

class TExtensionList : public TObject<browser::TStubBrowserExtensionList> {
public:
    // Holds a copy of the extensions as they were when the list was requested; later changes to
    // Record do not reach it.
    explicit TExtensionList(std::vector<TExtension> items) : FItems(std::move(items)) {}
    HRESULT STDMETHODCALLTYPE get_Count(UINT* count) override {
        *count = static_cast<UINT>(FItems.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT index,
                                              ICoreWebView2BrowserExtension** extension) override {
        // An index past the end gives E_INVALIDARG and leaves the output untouched.
        if (index >= FItems.size())
            return E_INVALIDARG;
        auto item = Make<TExtensionObject>(FItems[index]);
        item->AddRef(); // the caller's reference
        *extension = item.get();
        return S_OK;
    }
    std::vector<TExtension> FItems;
};

class TProfile : public TObject<browser::TStubProfile7> {
public:
    HRESULT STDMETHODCALLTYPE AddBrowserExtension(
        LPCWSTR folder, ICoreWebView2ProfileAddBrowserExtensionCompletedHandler* handler) override {
        TComPtr<ICoreWebView2ProfileAddBrowserExtensionCompletedHandler> keep(handler);
        std::wstring path = folder ? folder : L"";
        ui::Queue([path, keep] {
            const std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
            Rt().Record.Extensions.push_back({L"id-" + name, name});
            keep->Invoke(S_OK, nullptr);
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    GetBrowserExtensions(ICoreWebView2ProfileGetBrowserExtensionsCompletedHandler* handler) override {
        TComPtr<ICoreWebView2ProfileGetBrowserExtensionsCompletedHandler> keep(handler);
        // The list is built inside the queued call, so it reflects additions and removals queued
        // before it.
        ui::Queue([keep] {
            auto list = Make<TExtensionList>(Rt().Record.Extensions);
            keep->Invoke(S_OK, list.get());
        });
        return S_OK;
    }

protected:
    // The profile returns true here for both the base profile id and the newer id that carries the
    // extension calls.
    bool Answers(REFIID iid) override {
        return iid == ICoreWebView2Profile::kIid || iid == ICoreWebView2Profile7::kIid;
    }
};

// Holds the handlers for one protocol event name. A web view creates it on first request and keeps
// it in Receivers, so later requests for the same name share one handler list.
class TReceiver : public TObject<browser::TStubDevToolsProtocolEventReceiver> {
public:
    HRESULT STDMETHODCALLTYPE add_DevToolsProtocolEventReceived(
        ICoreWebView2DevToolsProtocolEventReceivedEventHandler* h, EventRegistrationToken* token) override {
        return Events.Add(h, token);
    }
    HRESULT STDMETHODCALLTYPE remove_DevToolsProtocolEventReceived(EventRegistrationToken token) override {
        return Events.Remove(token);
    }
    TEventList<ICoreWebView2DevToolsProtocolEventReceivedEventHandler> Events;
};

// ---- the web view ----

class TWebView;
// The most recently constructed web view; it is cleared only when that same view is destroyed.
TWebView* gWebView = nullptr;
class TController;
// Every web view and controller still alive, the replaced ones too.
std::vector<TWebView*> gWebViews;
std::vector<TController*> gControllers;

// Adds one event's handler count to counts under the event's own name, so counts from several
// objects are summed.
#define MD_COUNT_EVENT(Name) counts[L## #Name] += static_cast<int>(Name.Items.size());

// Declares one event: add and remove go to a TEventList named after the event, which also keeps
// the handlers for Raise and for counting.
#define MD_FAKE_EVENT(Owner, Name, Handler)                                                                  \
    HRESULT STDMETHODCALLTYPE add_##Name(Handler* h, EventRegistrationToken* t) override {                   \
        return Name.Add(h, t);                                                                               \
    }                                                                                                        \
    HRESULT STDMETHODCALLTYPE remove_##Name(EventRegistrationToken t) override {                             \
        return Name.Remove(t);                                                                               \
    }                                                                                                        \
    TEventList<Handler> Name;

class TWebView : public TObject<browser::TStubWebView16> {
public:
    // Becomes the latest web view and joins the live list. The reference kept in Kept keeps it
    // alive after the browser lets go, until the next Install clears Kept.
    TWebView() {
        gWebView = this;
        gWebViews.push_back(this);
        Rt().Kept.push_back(TComPtr<IUnknown>(static_cast<ICoreWebView2*>(this)));
    }
    ~TWebView() override {
        if (gWebView == this)
            gWebView = nullptr;
        std::erase(gWebViews, this);
    }
    // Refusing with E_NOINTERFACE is what leaves the browser in Creating in the tests. Each view
    // has its own settings object, but the values live in the shared Record.
    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override {
        if (!Rt().Config.ProvideSettings)
            return E_NOINTERFACE;
        *settings = FSettings.get();
        FSettings->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override {
        *uri = CoTaskString(Rt().Source);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
        const std::wstring target = uri ? uri : L"";
        Rt().Record.Navigations.push_back(target);
        Rt().Source = target;
        int status = 0;
        if (const auto at = target.find(L"status="); at != std::wstring::npos)
            status = std::stoi(target.substr(at + 7));
        TComPtr<ICoreWebView2> self(this);
        ui::Queue([this, self, target, status] {
            NavigationStarting.Raise(self.get(), Make<TNavigationStartingArgs>(target).get());
            NavigationCompleted.Raise(self.get(), Make<TNavigationCompletedArgs>(status).get());
        });
        return S_OK;
    }
    // Any string content counts as a navigation to about:blank; the content itself is dropped.
    HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR) override { return Navigate(L"about:blank"); }
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script,
                                            ICoreWebView2ExecuteScriptCompletedHandler* handler) override {
        Rt().Record.Scripts.push_back(script);
        TComPtr<ICoreWebView2ExecuteScriptCompletedHandler> keep(handler);
        // The result is taken from Config now, so a config change after this call does not affect
        // the pending completion.
        const std::wstring result = Rt().Config.ScriptResult;
        ui::Queue([keep, result] { keep->Invoke(S_OK, result.c_str()); });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT, IStream* stream,
                                             ICoreWebView2CapturePreviewCompletedHandler* handler) override {
        // The image format is ignored. The header is written into the caller's stream before
        // returning, and only the completion is queued.
        static const char png[] = "\x89PNG\r\n\x1a\n";
        stream->Write(png, 8, nullptr);
        TComPtr<ICoreWebView2CapturePreviewCompletedHandler> keep(handler);
        ui::Queue([keep] { keep->Invoke(S_OK); });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Reload() override {
        ++Rt().Record.Reloads;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* value) override {
        *value = 0; // no process of its own
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) override {
        *title = CoTaskString(Rt().Title);
        return S_OK;
    }
    // Counts navigations over every view, since Record is shared: true once more than one has been
    // recorded.
    HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* value) override {
        *value = Rt().Record.Navigations.size() > 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(
        LPCWSTR name, ICoreWebView2DevToolsProtocolEventReceiver** receiver) override {
        // Looks the receiver up by event name and creates it only the first time.
        auto& r = Receivers[name];
        if (!r)
            r = Make<TReceiver>();
        *receiver = r.get();
        r->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Profile(ICoreWebView2Profile** value) override {
        *value = FProfile.get();
        FProfile->AddRef();
        return S_OK;
    }
    // The path and print settings are ignored; nothing is written, and the completion always
    // reports success.
    HRESULT STDMETHODCALLTYPE PrintToPdf(LPCWSTR, ICoreWebView2PrintSettings*,
                                         ICoreWebView2PrintToPdfCompletedHandler* handler) override {
        TComPtr<ICoreWebView2PrintToPdfCompletedHandler> keep(handler);
        ui::Queue([keep] { keep->Invoke(S_OK, TRUE); });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Print(ICoreWebView2PrintSettings*,
                                    ICoreWebView2PrintCompletedHandler* handler) override {
        TComPtr<ICoreWebView2PrintCompletedHandler> keep(handler);
        ui::Queue([keep] { keep->Invoke(S_OK, COREWEBVIEW2_PRINT_STATUS_SUCCEEDED); });
        return S_OK;
    }

    MD_FAKE_EVENT(TWebView, NavigationStarting, ICoreWebView2NavigationStartingEventHandler)
    MD_FAKE_EVENT(TWebView, ContentLoading, ICoreWebView2ContentLoadingEventHandler)
    MD_FAKE_EVENT(TWebView, SourceChanged, ICoreWebView2SourceChangedEventHandler)
    MD_FAKE_EVENT(TWebView, HistoryChanged, ICoreWebView2HistoryChangedEventHandler)
    MD_FAKE_EVENT(TWebView, NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
    MD_FAKE_EVENT(TWebView, FrameNavigationStarting, ICoreWebView2FrameNavigationStartingEventHandler)
    MD_FAKE_EVENT(TWebView, FrameNavigationCompleted, ICoreWebView2FrameNavigationCompletedEventHandler)
    MD_FAKE_EVENT(TWebView, ScriptDialogOpening, ICoreWebView2ScriptDialogOpeningEventHandler)
    MD_FAKE_EVENT(TWebView, PermissionRequested, ICoreWebView2PermissionRequestedEventHandler)
    MD_FAKE_EVENT(TWebView, ProcessFailed, ICoreWebView2ProcessFailedEventHandler)
    MD_FAKE_EVENT(TWebView, WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler)
    MD_FAKE_EVENT(TWebView, NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler)
    MD_FAKE_EVENT(TWebView, DocumentTitleChanged, ICoreWebView2DocumentTitleChangedEventHandler)
    MD_FAKE_EVENT(TWebView, ContainsFullScreenElementChanged,
                  ICoreWebView2ContainsFullScreenElementChangedEventHandler)
    MD_FAKE_EVENT(TWebView, WebResourceRequested, ICoreWebView2WebResourceRequestedEventHandler)
    MD_FAKE_EVENT(TWebView, WindowCloseRequested, ICoreWebView2WindowCloseRequestedEventHandler)
    MD_FAKE_EVENT(TWebView, DownloadStarting, ICoreWebView2DownloadStartingEventHandler)

    int Subscriptions() const {
        // Adds up the handlers on all 17 web view events; protocol receivers are not included.
        return int(NavigationStarting.Items.size() + ContentLoading.Items.size() +
                   SourceChanged.Items.size() + HistoryChanged.Items.size() +
                   NavigationCompleted.Items.size() + FrameNavigationStarting.Items.size() +
                   FrameNavigationCompleted.Items.size() + ScriptDialogOpening.Items.size() +
                   PermissionRequested.Items.size() + ProcessFailed.Items.size() +
                   WebMessageReceived.Items.size() + NewWindowRequested.Items.size() +
                   DocumentTitleChanged.Items.size() + ContainsFullScreenElementChanged.Items.size() +
                   WebResourceRequested.Items.size() + WindowCloseRequested.Items.size() +
                   DownloadStarting.Items.size());
    }
    std::map<std::wstring, TComPtr<TReceiver>> Receivers;

    // Adds this view's counts per event name and then each receiver's count under its protocol
    // event name.
    void CountSubscriptions(std::map<std::wstring, int>& counts) const {
        MD_COUNT_EVENT(NavigationStarting)
        MD_COUNT_EVENT(ContentLoading)
        MD_COUNT_EVENT(SourceChanged)
        MD_COUNT_EVENT(HistoryChanged)
        MD_COUNT_EVENT(NavigationCompleted)
        MD_COUNT_EVENT(FrameNavigationStarting)
        MD_COUNT_EVENT(FrameNavigationCompleted)
        MD_COUNT_EVENT(ScriptDialogOpening)
        MD_COUNT_EVENT(PermissionRequested)
        MD_COUNT_EVENT(ProcessFailed)
        MD_COUNT_EVENT(WebMessageReceived)
        MD_COUNT_EVENT(NewWindowRequested)
        MD_COUNT_EVENT(DocumentTitleChanged)
        MD_COUNT_EVENT(ContainsFullScreenElementChanged)
        MD_COUNT_EVENT(WebResourceRequested)
        MD_COUNT_EVENT(WindowCloseRequested)
        MD_COUNT_EVENT(DownloadStarting)
        for (const auto& [name, receiver] : Receivers)
            counts[name] += static_cast<int>(receiver->Events.Items.size());
    }

protected:
    // The web view returns true for the base id here; the five newer ids count only while
    // Config.NewerInterfaces is on.
    bool Answers(REFIID iid) override {
        if (iid == ICoreWebView2::kIid)
            return true;
        return Rt().Config.NewerInterfaces &&
               (iid == ICoreWebView2_2::kIid || iid == ICoreWebView2_4::kIid ||
                iid == ICoreWebView2_7::kIid || iid == ICoreWebView2_13::kIid ||
                iid == ICoreWebView2_16::kIid);
    }

private:
    // Each view gets its own settings and profile objects, while the values they serve come from
    // the shared Record.
    TComPtr<TSettings> FSettings = Make<TSettings>();
    TComPtr<TProfile> FProfile = Make<TProfile>();
};

// The most recently constructed controller; it is cleared only when that same controller is
// destroyed.
TController* gController = nullptr;

class TController : public TObject<browser::TStubController> {
public:
    // Becomes the latest controller and is kept alive through Kept. The member initializer has
    // already built its own web view, so each controller arrives with a fresh web view.
    TController() {
        gController = this;
        gControllers.push_back(this);
        Rt().Kept.push_back(TComPtr<IUnknown>(static_cast<ICoreWebView2Controller*>(this)));
    }
    ~TController() override {
        if (gController == this)
            gController = nullptr;
        std::erase(gControllers, this);
    }
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
        Rt().Record.Bounds = bounds;
        return S_OK;
    }
    // Visibility lives in Record, so tests read the last value the browser set.
    HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* value) override {
        *value = Rt().Record.IsVisible;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL value) override {
        Rt().Record.IsVisible = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* zoom) override {
        *zoom = Rt().Record.Zoom;
        return S_OK;
    }
    // Stores the zoom at once, so a read right after sees it; ZoomFactorChanged is raised later
    // from the queue with null arguments.
    HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoom) override {
        Rt().Record.Zoom = zoom;
        TComPtr<ICoreWebView2Controller> self(this);
        ui::Queue([this, self] { ZoomFactorChanged.Raise(self.get(), static_cast<IUnknown*>(nullptr)); });
        return S_OK;
    }
    // Records each reason in order, so a test can check the last focus move.
    HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override {
        Rt().Record.FocusMoves.push_back(reason);
        return S_OK;
    }
    // Only marks the controller as closed; handlers stay until the browser removes them.
    HRESULT STDMETHODCALLTYPE Close() override {
        Rt().Record.ControllerClosed = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webView) override {
        *webView = FWebView.get();
        FWebView->AddRef();
        return S_OK;
    }
    MD_FAKE_EVENT(TController, ZoomFactorChanged, ICoreWebView2ZoomFactorChangedEventHandler)
    MD_FAKE_EVENT(TController, MoveFocusRequested, ICoreWebView2MoveFocusRequestedEventHandler)
    MD_FAKE_EVENT(TController, GotFocus, ICoreWebView2FocusChangedEventHandler)
    MD_FAKE_EVENT(TController, LostFocus, ICoreWebView2FocusChangedEventHandler)
    MD_FAKE_EVENT(TController, AcceleratorKeyPressed, ICoreWebView2AcceleratorKeyPressedEventHandler)

    void CountSubscriptions(std::map<std::wstring, int>& counts) const {
        MD_COUNT_EVENT(ZoomFactorChanged)
        MD_COUNT_EVENT(MoveFocusRequested)
        MD_COUNT_EVENT(GotFocus)
        MD_COUNT_EVENT(LostFocus)
        MD_COUNT_EVENT(AcceleratorKeyPressed)
    }
    // Adds up the handlers on the five controller events.
    int Subscriptions() const {
        return int(ZoomFactorChanged.Items.size() + MoveFocusRequested.Items.size() + GotFocus.Items.size() +
                   LostFocus.Items.size() + AcceleratorKeyPressed.Items.size());
    }

private:
    TComPtr<TWebView> FWebView = Make<TWebView>();
};
#undef MD_FAKE_EVENT
#undef MD_COUNT_EVENT

class TEnvironment : public TObject<browser::TStubEnvironment6> {
public:
    // The parent window is recorded before the configured refusal is checked, so even a refused
    // call leaves it in Record. A refusal returns at once with nothing queued. Otherwise the
    // queued completion passes ControllerCompletion and a new controller when that code succeeds,
    // or a null controller when it fails.
    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
        Rt().Record.ParentWindow = parent;
        if (FAILED(Rt().Config.ControllerCallResult))
            return Rt().Config.ControllerCallResult;
        TComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> keep(handler);
        ui::Queue([keep] {
            const HRESULT code = Rt().Config.ControllerCompletion;
            auto controller = SUCCEEDED(code) ? Make<TController>() : TComPtr<TController>();
            keep->Invoke(code, controller.get());
        });
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override {
        *version = CoTaskString(L"120.0.0.0 fake");
        return S_OK;
    }

protected:
    // The environment returns true for the base id here and for the newer one only while
    // Config.NewerInterfaces is on.
    bool Answers(REFIID iid) override {
        return iid == ICoreWebView2Environment::kIid ||
               (Rt().Config.NewerInterfaces && iid == ICoreWebView2Environment6::kIid);
    }
};

// Calls one string getter on the options through a member pointer and turns the result into a
// std::wstring; the getter's HRESULT is not checked.
std::wstring Read(ICoreWebView2EnvironmentOptions* options,
                  HRESULT (STDMETHODCALLTYPE ICoreWebView2EnvironmentOptions::*get)(LPWSTR*)) {
    LPWSTR value = nullptr;
    (options->*get)(&value);
    return browser::TakeString(value);
}

// Counts every call, refused ones too, and records the folders and options before looking at the
// configured result. The extensions flag is read only when the options answer the newer options
// interface. A failing CreateEnvironmentResult returns at once. Otherwise the queued completion
// passes EnvironmentCompletion and an environment only when that code succeeds.
HRESULT STDAPICALLTYPE
FakeCreateEnvironment(PCWSTR folder, PCWSTR dataFolder, ICoreWebView2EnvironmentOptions* options,
                      ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    auto& rt = Rt();
    ++rt.Record.EnvironmentCreations;
    rt.Record.BrowserExecutableFolder = folder ? folder : L"";
    rt.Record.UserDataFolder = dataFolder ? dataFolder : L"";
    rt.Record.AdditionalBrowserArguments =
        Read(options, &ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments);
    rt.Record.Language = Read(options, &ICoreWebView2EnvironmentOptions::get_Language);
    rt.Record.TargetVersion =
        Read(options, &ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion);
    options->get_AllowSingleSignOnUsingOSPrimaryAccount(&rt.Record.AllowSingleSignOn);
    TComPtr<ICoreWebView2EnvironmentOptions6> options6;
    rt.Record.OptionsHad6 = SUCCEEDED(options->QueryInterface(ICoreWebView2EnvironmentOptions6::kIid,
                                                              reinterpret_cast<void**>(options6.put())));
    if (options6)
        options6->get_AreBrowserExtensionsEnabled(&rt.Record.ExtensionsEnabled);
    if (FAILED(rt.Config.CreateEnvironmentResult))
        return rt.Config.CreateEnvironmentResult;
    TComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> keep(handler);
    ui::Queue([keep] {
        const HRESULT code = Rt().Config.EnvironmentCompletion;
        auto environment = SUCCEEDED(code) ? Make<TEnvironment>() : TComPtr<TEnvironment>();
        keep->Invoke(code, environment.get());
    });
    return S_OK;
}

// Gives the same version string as the environment, whatever folder is passed.
HRESULT STDAPICALLTYPE FakeVersion(PCWSTR, LPWSTR* version) {
    *version = CoTaskString(L"120.0.0.0 fake");
    return S_OK;
}

} // namespace

// A function-local static, so one instance serves every test in the process.
TFakeRuntime& TFakeRuntime::Current() {
    static TFakeRuntime runtime;
    return runtime;
}

// Sets up the GUI thread so ui::Queue has somewhere to run. Clearing Kept releases the objects
// from earlier tests, whose destructors take them out of the global lists. The loader override
// then routes environment creation and version reads to the functions above.
void TFakeRuntime::Install() {
    ui::InitializeGuiThread();
    Config = TConfig();
    Record = TRecord();
    Source.clear();
    CompletedArgsReads = 0;
    Kept.clear();
    browser::TLoaderEntryPoints entry;
    entry.CreateEnvironmentWithOptions = FakeCreateEnvironment;
    entry.GetBrowserVersionString = FakeVersion;
    browser::SetLoaderForTesting(entry);
}

// Removes the override that Install set.
void TFakeRuntime::Uninstall() {
    browser::SetLoaderForTesting(std::nullopt);
}

// Fires on the latest controller only, synchronously, and does nothing when there is none.
void TFakeRuntime::RaiseGotFocus() {
    if (gController)
        gController->GotFocus.Raise(static_cast<ICoreWebView2Controller*>(gController),
                                    static_cast<IUnknown*>(nullptr));
}
void TFakeRuntime::RaiseLostFocus() {
    if (gController)
        gController->LostFocus.Raise(static_cast<ICoreWebView2Controller*>(gController),
                                     static_cast<IUnknown*>(nullptr));
}
void TFakeRuntime::RaiseMoveFocusRequested(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
    if (gController)
        gController->MoveFocusRequested.Raise(static_cast<ICoreWebView2Controller*>(gController),
                                              Make<TMoveFocusArgs>(reason).get());
}
// Reports whether a handler marked the key handled. With no controller nobody can, so the result
// is false.
bool TFakeRuntime::RaiseAcceleratorKey(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT key) {
    auto args = Make<TAcceleratorArgs>(kind, key);
    if (gController)
        gController->AcceleratorKeyPressed.Raise(static_cast<ICoreWebView2Controller*>(gController),
                                                 args.get());
    return args->Handled != FALSE;
}
// Fires on the latest web view only, synchronously.
void TFakeRuntime::RaiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    if (gWebView)
        gWebView->ProcessFailed.Raise(static_cast<ICoreWebView2*>(gWebView),
                                      Make<TProcessFailedArgs>(kind).get());
}
// Delivers only through a receiver the latest view already created for that name; with no
// subscriber nothing happens.
void TFakeRuntime::RaiseDevToolsEvent(const std::wstring& name, const std::wstring& json) {
    if (!gWebView)
        return;
    const auto it = gWebView->Receivers.find(name);
    if (it != gWebView->Receivers.end())
        it->second->Events.Raise(static_cast<ICoreWebView2*>(gWebView), Make<TProtocolArgs>(json).get());
}
// The title is stored before the event is raised, so a handler that reads get_DocumentTitle sees
// the new value.
void TFakeRuntime::RaiseDocumentTitleChanged(const std::wstring& title) {
    Title = title;
    if (gWebView)
        gWebView->DocumentTitleChanged.Raise(static_cast<ICoreWebView2*>(gWebView),
                                             static_cast<IUnknown*>(nullptr));
}

// Counts only the latest web view and controller, unlike SubscriptionsByEvent, which covers every
// live one.
int TFakeRuntime::ActiveSubscriptions() const {
    return (gWebView ? gWebView->Subscriptions() : 0) + (gController ? gController->Subscriptions() : 0);
}

// Sums per event name over every live web view and controller. For example, one handler on the old
// view and one on the new view give 2 for the same name.
std::map<std::wstring, int> TFakeRuntime::SubscriptionsByEvent() const {
    std::map<std::wstring, int> counts;
    for (const TWebView* webView : gWebViews)
        webView->CountSubscriptions(counts);
    for (const TController* controller : gControllers)
        controller->CountSubscriptions(counts);
    return counts;
}

// Reads the handler count of one protocol event on the latest view; a name never requested gives
// 0.
int TFakeRuntime::ActiveProtocolSubscriptions(const std::wstring& name) const {
    if (!gWebView)
        return 0;
    const auto it = gWebView->Receivers.find(name);
    return it == gWebView->Receivers.end() ? 0 : static_cast<int>(it->second->Events.Items.size());
}

} // namespace fakert
