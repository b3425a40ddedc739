/*
 * Creates the environment by starting the browser on a worker thread, then opening the DevTools
 * connection and completing on the creating thread, and creates controllers by attaching to page
 * targets over that connection. One TBrowserSession is shared by the environment, the pending
 * callbacks and the web views. The connection's event callbacks hold it only weakly. In windowed
 * mode each view's target is a popup that the hidden home page opens and FindTarget locates by its
 * address. Otherwise, or when that yields no target, a blank target is created. Completion
 * handlers are kept alive by TComPtr copies captured in the callbacks that complete them.
 */
#include "RuntimeObjects.h"

#include "Dispatcher.h"
#include "RuntimeProfile.h"
#include "RuntimeWebView.h"
#include "WindowedHost.h"

#include "common/Vex.ShellFolders.h"
#include "common/CommandLineRules.h"
#include "common/StartTimeline.h"
#include "common/Utf.h"
#include "common/Vex.Windows.h"

#include <thread>

namespace rt {
namespace {

using browser::MakeComObject;
using browser::ReturnString;
using browser::TakeString;
using browser::TComPtr;
using vex::text::FromUtf8;

// Reads one string option through a member-function pointer, so one helper serves both Language
// and AdditionalBrowserArguments; with no options object the result is empty.
std::wstring OptionString(ICoreWebView2EnvironmentOptions* options,
                          HRESULT (STDMETHODCALLTYPE ICoreWebView2EnvironmentOptions::*get)(LPWSTR*)) {
    if (!options)
        return {};
    LPWSTR value = nullptr;
    (options->*get)(&value);
    return TakeString(value);
}

// Example: an executable at C:\Apps\viewer.exe gives %LOCALAPPDATA%\viewer.exe.WebView2; with no
// backslash, find_last_of returns npos and npos + 1 wraps to 0, so the whole path is used as the
// name.
std::wstring DefaultDataFolder() {
    const std::wstring path = vex::RunningExecutablePath();
    return vex::EnvironmentVariable(L"LOCALAPPDATA") + L"\\" + path.substr(path.find_last_of(L'\\') + 1) +
           L".WebView2";
}

} // namespace

TBrowserSession::~TBrowserSession() {
    Shutdown();
}

// FEnded lets both an explicit Shutdown and the destructor call this, with only the first call
// doing the work.
void TBrowserSession::Shutdown() {
    if (FEnded)
        return;
    FEnded = true;
    // A browser asked to close writes its profile and lets go of it; the next browser on the
    // same profile would otherwise find it still locked. The end of its input tells it too.
    if (Cdp.IsOpen())
        Cdp.Send("Browser.close", nlohmann::json::object(), "", {});
    Cdp.CloseSending();
    // The process gets up to 10000 ms to exit on its own before it is terminated, and only then is
    // the connection closed.
    if (!Process.WaitForExit(10000))
        Process.Terminate();
    Cdp.Close();
}

namespace {

using TTargetFound = std::function<void(const std::string& targetId)>;

// The page target whose address is this one; "" when there is none.
void FindTarget(const std::shared_ptr<TBrowserSession>& session, const std::string& url, TTargetFound found) {
    // Matches on type "page" and an exact url; when several targets match, the last one wins, and
    // an error reply gives the empty id.
    session->Cdp.Send("Target.getTargets", nlohmann::json::object(), "",
                      [url, found](const nlohmann::json& result, const nlohmann::json* error) {
                          std::string id;
                          if (!error)
                              for (const auto& info : result.value("targetInfos", nlohmann::json::array()))
                                  if (info.is_object() && info.value("type", std::string()) == "page" &&
                                      info.value("url", std::string()) == url)
                                      id = info.value("targetId", std::string());
                          found(id);
                      });
}

// Windowed: the hidden home page opens each view's page as an app window of its own, named
// by an address that the helper finds its window by. An empty id when it cannot.
void OpenWindowedTarget(const std::shared_ptr<TBrowserSession>& session,
                        std::function<void(const std::string& targetId, const std::string& url)> opened) {
    // The address joins the process id and a per-session counter, e.g. the third view in process
    // 4321 gets about:blank#mdv-4321-3, so each view of this session has an address of its own to
    // be found by.
    const auto open = [session, opened] {
        // Without an attached home page there is nothing to call window.open from, so the caller
        // gets empty ids and falls back to a created target.
        if (session->HomeSessionId.empty())
            return opened("", "");
        const std::string url = "about:blank#mdv-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                std::to_string(++session->ViewsOpened);
        // userGesture makes the script run as if the user had acted; the trailing 0 makes the
        // evaluation return a plain number instead of the opened window object.
        session->Cdp.Send("Runtime.evaluate",
                          {{"expression", "window.open('" + url + "', '_blank', 'popup,noopener'); 0"},
                           {"userGesture", true}},
                          session->HomeSessionId,
                          [session, url, opened](const nlohmann::json&, const nlohmann::json* error) {
                              if (error)
                                  return opened("", "");
                              // When no page target with this address is found, the id passed on
                              // is empty and the caller creates a target instead.
                              FindTarget(session, url,
                                         [url, opened](const std::string& id) { opened(id, url); });
                          });
    };
    // The home page is attached once per session; later views reuse its session id.
    if (!session->HomeSessionId.empty())
        return open();
    // kWindowedHomeUrl is converted to UTF-8 to compare with target urls; a missing home page or a
    // failed attach still calls open, which then reports empty ids.
    FindTarget(session, vex::text::ToUtf8(kWindowedHomeUrl), [session, open](const std::string& home) {
        if (home.empty())
            return open();
        session->Cdp.Send("Target.attachToTarget", {{"targetId", home}, {"flatten", true}}, "",
                          [session, open](const nlohmann::json& attached, const nlohmann::json* error) {
                              if (!error)
                                  session->HomeSessionId = attached.value("sessionId", std::string());
                              open();
                          });
    });
}

} // namespace

// Returns S_OK as soon as the request is sent; the outcome reaches the host through handler, with
// E_FAIL when creating or attaching the target fails or the parent window is gone by then.
HRESULT TRuntimeEnvironment::CreateCoreWebView2Controller(
    HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
    if (!handler)
        return E_POINTER;
    if (!::IsWindow(parentWindow))
        return E_INVALIDARG;
    if (!FSession->Cdp.IsOpen())
        return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    // keep holds a reference on the host's handler for as long as any callback below may still
    // invoke it.
    TComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> keep(handler);
    auto session = FSession;
    const auto fail = [keep](HRESULT hr) { keep->Invoke(hr, nullptr); };
    // windowName: the title of the target's own window to take (windowed hosting), or "".
    const auto attach = [session, keep, parentWindow, fail](const std::string& targetId,
                                                            const std::string& windowName) {
        session->Cdp.Send(
            "Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, "",
            [session, keep, parentWindow, targetId, fail, windowName](const nlohmann::json& attached,
                                                                      const nlohmann::json* error) {
                // The parent window is checked again because the host can destroy it while the
                // attach reply is pending.
                if (error || !::IsWindow(parentWindow))
                    return fail(E_FAIL);
                vex::timeline::Mark("target attached");
                const std::string sessionId = attached.value("sessionId", std::string());
                auto webView = MakeComObject<TRuntimeWebView>(session, targetId, sessionId);
                // The domains and lifecycle events are enabled on the new session without waiting
                // for their replies; the events they produce reach the view through the session's
                // OnEvent routing.
                for (const char* domain : {"Page.enable", "Runtime.enable", "Inspector.enable"})
                    session->Cdp.Send(domain, nlohmann::json::object(), sessionId, {});
                session->Cdp.Send("Page.setLifecycleEventsEnabled", {{"enabled", true}}, sessionId, {});
                auto controller = MakeComObject<TRuntimeController>(webView, parentWindow);
                // Windowed, the host learns of the controller once the browser's window is in
                // place (or the view fell back to the screencast).
                controller->Start(windowName, [keep, controller] { keep->Invoke(S_OK, controller.get()); });
            });
    };
    const auto createTarget = [session, attach, fail] {
        session->Cdp.Send("Target.createTarget", {{"url", "about:blank"}}, "",
                          [attach, fail](const nlohmann::json& created, const nlohmann::json* error) {
                              if (error)
                                  return fail(E_FAIL);
                              // A freshly created target has no window of its own to take, so the
                              // window name is empty.
                              attach(created.value("targetId", std::string()), "");
                          });
    };
    // Non-windowed sessions always create an about:blank target; windowed ones first try a popup
    // of the home page.
    if (!session->Windowed) {
        createTarget();
        return S_OK;
    }
    OpenWindowedTarget(session, [attach, createTarget](const std::string& targetId, const std::string& url) {
        if (targetId.empty())
            createTarget();
        else
            attach(targetId, url);
    });
    return S_OK;
}

HRESULT TRuntimeEnvironment::get_BrowserVersionString(LPWSTR* versionInfo) {
    return ReturnString(FSession->Version, versionInfo);
}

// Bad handler, missing browser executable and option reading are dealt with synchronously and fail
// the call itself; everything from the launch on completes through handler.
HRESULT CreateEnvironment(PCWSTR browserExecutableFolder, PCWSTR userDataFolder,
                          ICoreWebView2EnvironmentOptions* options,
                          ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    if (!handler)
        return E_POINTER;
    InitializeCreatorThread();
    TBrowserLaunch launch;
    launch.Executable = FindBrowserExecutable(browserExecutableFolder ? browserExecutableFolder : L"");
    if (launch.Executable.empty())
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    launch.UserDataFolder = userDataFolder && *userDataFolder ? userDataFolder : DefaultDataFolder();
    while (!launch.UserDataFolder.empty() && launch.UserDataFolder.back() == L'\\')
        launch.UserDataFolder.pop_back();
    launch.Language = OptionString(options, &ICoreWebView2EnvironmentOptions::get_Language);
    // The view mode chosen for this data folder sets both flags, so a session is either windowed
    // or headless, never both.
    launch.Windowed = ChooseViewMode(launch.UserDataFolder) == TViewMode::Windowed;
    launch.Headless = !launch.Windowed;
    const std::wstring extra =
        OptionString(options, &ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments);
    if (!extra.empty()) {
        // A placeholder first token lets the extra arguments be split as a whole command line; it
        // is then dropped, leaving only the browser arguments.
        auto args = vex::cmdline::SplitCommandLine(L"browser " + extra);
        launch.ExtraArguments.assign(args.begin() + 1, args.end());
    }
    if (options) {
        TComPtr<ICoreWebView2EnvironmentOptions6> options6;
        BOOL enabled = FALSE;
        // Extensions stay disabled unless the options also answer ICoreWebView2EnvironmentOptions6
        // and report them enabled.
        if (SUCCEEDED(options->QueryInterface(ICoreWebView2EnvironmentOptions6::kIid,
                                              reinterpret_cast<void**>(options6.put()))) &&
            SUCCEEDED(options6->get_AreBrowserExtensionsEnabled(&enabled)))
            launch.ExtensionsEnabled = enabled != FALSE;
    }

    // Starting the browser waits for its pipes (under Wine): on a worker thread, never in the host's loop.
    TComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> keep(handler);
    auto session = std::make_shared<TBrowserSession>();
    // The worker hands everything it holds to the creating thread: the session owns windows of
    // that thread and the handler is the host's, so neither may be released here.
    std::thread([session = std::move(session), launch, keep = std::move(keep)]() mutable {
        const HRESULT started = session->Process.Start(launch, 30000);
        vex::TTask complete = [session = std::move(session), keep = std::move(keep), started, launch] {
            // This task runs on the creating thread, so all session setup and the handler's
            // invocation happen there.
            if (FAILED(started))
                return void(keep->Invoke(started, nullptr));
            // A pipe that cannot be opened is reported to the host as a refused connection.
            if (!session->Cdp.Open(session->Process.TakePipe()))
                return void(keep->Invoke(HRESULT_FROM_WIN32(ERROR_CONNECTION_REFUSED), nullptr));
            session->ProcessId = session->Process.ProcessId();
            session->UserDataFolder = launch.UserDataFolder;
            session->ExtensionsEnabled = launch.ExtensionsEnabled;
            session->Windowed = launch.Windowed;
            std::weak_ptr<TBrowserSession> weak = session;
            // An event with a session id goes to the view attached under that id; a target event
            // on the browser-level session (empty id) goes to every view. The capture is weak
            // because the connection lives inside the session, and the view list is iterated over
            // a copy so handlers may change s->Views meanwhile.
            session->Cdp.OnEvent = [weak](const std::string& sessionId, const std::string& method,
                                          const nlohmann::json& params) {
                if (auto s = weak.lock())
                    for (TRuntimeWebView* view : std::vector<TRuntimeWebView*>(s->Views)) {
                        if (view->SessionId() == sessionId)
                            view->HandleEvent(method, params);
                        else if (sessionId.empty() &&
                                 (method == "Target.targetCreated" || method == "Target.targetInfoChanged"))
                            view->HandleTargetInfo(params.value("targetInfo", nlohmann::json::object()));
                    }
            };
            // When the connection closes, each view registered at that moment is told the browser
            // is gone.
            session->Cdp.OnClosed = [weak] {
                if (auto s = weak.lock())
                    for (TRuntimeWebView* view : std::vector<TRuntimeWebView*>(s->Views))
                        view->BrowserLost();
            };
            // New page targets tell of windows that pages open.
            session->Cdp.Send("Target.setDiscoverTargets", {{"discover", true}}, "",
                              [](const nlohmann::json&, const nlohmann::json*) {
                                  vex::timeline::Mark("endpoint answered");
                              });
            // Recorded extensions are loaded before the version query, so the environment reaches
            // the host only after they are in place; a failed getVersion fails the whole creation
            // with E_FAIL.
            RestoreExtensions(session, [session, keep] {
                session->Cdp.Send(
                    "Browser.getVersion", nlohmann::json::object(), "",
                    [session, keep](const nlohmann::json& version, const nlohmann::json* error) {
                        if (error)
                            return void(keep->Invoke(E_FAIL, nullptr));
                        session->Version = FromUtf8(version.value("product", std::string()));
                        vex::timeline::Mark("environment ready");
                        auto environment = MakeComObject<TRuntimeEnvironment>(session);
                        keep->Invoke(S_OK, environment.get());
                    });
            });
        };
        // The host waits for this completion: a full queue is waited out for as long as the
        // creating thread takes work. Once it is gone, what the task holds is still not this
        // thread's to free (its windows belong to that thread): it is kept.
        while (!PostToCreator(complete))
            if (!CreatorAlive()) {
                static_cast<void>(new vex::TTask(std::move(complete)));
                break;
            } else {
                ::Sleep(50);
            }
    }).detach();
    // Success here means only that the worker was started; the browser may still fail to launch,
    // which handler then reports.
    return S_OK;
}

HRESULT BrowserVersionString(PCWSTR browserExecutableFolder, LPWSTR* versionInfo) {
    if (!versionInfo)
        return E_POINTER;
    const std::wstring executable =
        FindBrowserExecutable(browserExecutableFolder ? browserExecutableFolder : L"");
    if (executable.empty())
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // The executable's own version resource where it has one; a name otherwise.
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(executable.c_str(), &ignored);
    // The fallback name stays when the file has no readable version resource.
    std::wstring version = L"chromium";
    if (size > 0) {
        std::vector<BYTE> data(size);
        VS_FIXEDFILEINFO* info = nullptr;
        UINT length = 0;
        // The root block gives VS_FIXEDFILEINFO, whose four 16-bit halves form the dotted version,
        // e.g. dwFileVersionMS 0x00010002 and dwFileVersionLS 0x00030004 give 1.2.3.4.
        if (::GetFileVersionInfoW(executable.c_str(), 0, size, data.data()) &&
            ::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) && info)
            version = std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." +
                      std::to_wstring(LOWORD(info->dwFileVersionMS)) + L"." +
                      std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." +
                      std::to_wstring(LOWORD(info->dwFileVersionLS));
    }
    return ReturnString(version, versionInfo);
}

} // namespace rt
