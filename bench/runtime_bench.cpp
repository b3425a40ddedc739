// The browser runtime against the browser alone, in the same run:
//  - page-load-complete of the demo page through the control (navigate to completion event)
//    against the same navigation driven straight over the DevTools protocol;
//  - screencast frames shown per second on an animated page, against the frames the page
//    itself rendered in that time;
//  - CPU while that page animates: the host alone, and the host with its browser against the
//    browser alone showing the same page without a screencast; and while another window hides
//    the host's. Both ways of showing the page are measured: windowed (the browser's own window
//    kept in the host's) and the screencast.
#include "LocalHttpServer.h"
#include "browser/Edge2.h"
#include "runtime/BrowserProcess.h"
#include "runtime/CdpConnection.h"
#include "runtime/Dispatcher.h"
#include "../tests/common/TestSupport.h"
#include "../tests/ui/UiTestSupport.h"

#include "ui/Forms.h"
#include "ui/Timers.h"

#include <objbase.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kLoads = 15;
using Clock = std::chrono::steady_clock;

const char kAnimatedPage[] = R"(<!doctype html><html><body style="margin:0;background:#111">
<div id="box" style="width:200px;height:200px;background:#ff5470"></div>
<script>
let frames = 0;
(function tick(t) { frames++; box.style.transform = 'translateX(' + (t / 4 % 600) + 'px)';
  requestAnimationFrame(tick); })(0);
</script></body></html>)";

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// CPU seconds this process spent.
double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    const auto seconds = [](const FILETIME& t) {
        return ((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Every process this one starts, and every process those start, inherits this variable; Wine
// hands it on into each one's Linux environment.
const std::string& DescendantMark() {
    static const std::string mark = [] {
        const std::string value =
            std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(::GetTickCount64());
        ::SetEnvironmentVariableA("MD_BENCH_RUN", value.c_str());
        return "MD_BENCH_RUN=" + value;
    }();
    return mark;
}

// CPU seconds of this process and of every process it started, directly or not. Wine gives no
// other process's times, so theirs are read from the Linux side (drive Z: is its root). There a
// process Wine starts is no child of its starter but carries the mark in its environment; the
// browser, a Linux program, starts its own processes as children, with environments of its own.
double TreeCpuSeconds() {
    struct TProcess {
        long Parent = 0;
        double Seconds = 0;
        bool Marked = false;
    };
    std::unordered_map<long, TProcess> processes;
    const std::string& mark = DescendantMark();
    WIN32_FIND_DATAA entry;
    HANDLE find = ::FindFirstFileA("Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return -1; // not measured
    do {
        if (!std::isdigit(static_cast<unsigned char>(entry.cFileName[0])))
            continue;
        const std::string folder = std::string("Z:\\proc\\") + entry.cFileName + "\\";
        std::ifstream file(folder + "stat");
        std::string line;
        const auto name = std::getline(file, line) ? line.rfind(')') : std::string::npos;
        if (name == std::string::npos) // the name may hold spaces and parentheses
            continue;
        std::istringstream fields(line.substr(name + 2));
        std::vector<std::string> values;
        for (std::string field; fields >> field;)
            values.push_back(field);
        if (values.size() < 13) // state, parent, ..., user and system time (12th, 13th) in 1/100 s
            continue;
        TProcess& process = processes[std::atol(line.c_str())];
        process.Parent = std::atol(values[1].c_str());
        process.Seconds = (std::atof(values[11].c_str()) + std::atof(values[12].c_str())) / 100.0;
        std::ifstream environment(folder + "environ", std::ios::binary);
        for (std::string variable; !process.Marked && std::getline(environment, variable, '\0');)
            process.Marked = variable == mark;
    } while (::FindNextFileA(find, &entry));
    ::FindClose(find);
    double seconds = ProcessCpuSeconds();
    for (const auto& [pid, process] : processes)
        for (auto [p, steps] = std::pair{processes.find(pid), 0}; p != processes.end() && steps < 64;
             p = processes.find(p->second.Parent), ++steps) // a reused id cannot make a loop
            if (p->second.Marked) {
                seconds += process.Seconds;
                break;
            }
    return seconds;
}

struct TCpu {
    double Host = 0, Tree = 0; // % of one core: this process, and it with every process it started
};

// CPU while the message loop runs for the given time. The loop sleeps until a message comes, as
// a program's own loop does: a polling wait would be measured too.
TCpu CpuPercent(int milliseconds) {
    const double tree = TreeCpuSeconds(); // first: reading the Linux side costs this process too
    const double host = ProcessCpuSeconds();
    const auto start = Clock::now();
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        ui::Application().ProcessMessages();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double hostAfter = ProcessCpuSeconds();
    return {100.0 * (hostAfter - host) / wall, tree < 0 ? -1 : 100.0 * (TreeCpuSeconds() - tree) / wall};
}

struct TDirectResult {
    double LoadMs = -1;
    double CpuAnimated = 0; // % of one core, the browser and this process, no screencast
};

// The reference: the browser alone, one page target, navigation timed to its load event; then
// the animated page, without a screencast. A headless browser draws no frames for it; a browser
// with a window of the view's size draws it there, as it would for a user.
TDirectResult Direct(const std::wstring& url, const std::wstring& animatedUrl, const std::wstring& profile,
                     bool headless) {
    TDirectResult result;
    rt::TBrowserLaunch launch;
    launch.Executable = rt::FindBrowserExecutable(L"");
    launch.UserDataFolder = profile;
    launch.Headless = headless;
    if (!headless)
        launch.ExtraArguments = {L"--window-size=800,500", L"--window-position=0,0"};
    rt::TBrowserProcess browser;
    if (FAILED(browser.Start(launch, 30000)))
        return result;
    rt::TCdpConnection cdp;
    if (!cdp.Open(browser.TakePipe()))
        return result;
    std::string session;
    bool loaded = false;
    cdp.OnEvent = [&](const std::string&, const std::string& method, const nlohmann::json& params) {
        if (method == "Page.lifecycleEvent" && params.value("name", "") == "load")
            loaded = true;
    };
    cdp.Send("Target.createTarget", {{"url", "about:blank"}}, "",
             [&](const nlohmann::json& r, const nlohmann::json*) {
                 cdp.Send("Target.attachToTarget", {{"targetId", r.value("targetId", "")}, {"flatten", true}},
                          "", [&](const nlohmann::json& a, const nlohmann::json*) {
                              session = a.value("sessionId", "");
                          });
             });
    uitest::PumpUntil([&] { return !session.empty(); }, 20000);
    cdp.Send("Page.enable", nlohmann::json::object(), session, {});
    bool ready = false;
    cdp.Send("Page.setLifecycleEventsEnabled", {{"enabled", true}}, session,
             [&](const nlohmann::json&, const nlohmann::json*) { ready = true; });
    uitest::PumpUntil([&] { return ready; }, 20000);
    std::vector<double> times;
    for (int i = 0; i < kLoads; ++i) {
        loaded = false;
        const auto start = Clock::now();
        const std::string target(url.begin(), url.end());
        cdp.Send("Page.navigate", {{"url", target + "?direct=" + std::to_string(i)}}, session, {});
        uitest::PumpUntil([&] { return loaded; }, 20000);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    result.LoadMs = Median(times);
    loaded = false;
    cdp.Send("Page.navigate", {{"url", std::string(animatedUrl.begin(), animatedUrl.end())}}, session, {});
    uitest::PumpUntil([&] { return loaded; }, 20000);
    uitest::PumpUntil([] { return false; }, 1000); // settle
    result.CpuAnimated = CpuPercent(3000).Tree;
    cdp.Send("Browser.close", nlohmann::json::object(), "", {});
    cdp.CloseSending();
    browser.WaitForExit(5000);
    cdp.Close();
    return result;
}

struct TRuntimeResult {
    double LoadMs = -1, FramesShownPerSecond = 0, PageFramesPerSecond = 0;
    double HostCpuAnimated = 0, HostCpuStill = 0; // % of one core
    double TreeCpuAnimated = 0;                   // the host with its browser
    TCpu CpuCovered;                              // while another window hides the host's
};

TRuntimeResult ThroughRuntime(const std::wstring& url, const std::wstring& animatedUrl,
                              const std::wstring& profile) {
    TRuntimeResult result;
    ui::TForm form(nullptr);
    form.SetClientSize(800, 500);
    auto* browser = new browser::TCustomEdgeBrowser(&form);
    browser->SetAlign(ui::TAlign::alClient);
    browser->SetParent(&form);
    browser->UserDataFolder = profile;
    int completed = 0;
    browser->OnNavigationCompleted = [&](browser::TCustomEdgeBrowser*, bool, COREWEBVIEW2_WEB_ERROR_STATUS) {
        ++completed;
    };
    HRESULT created = E_PENDING;
    browser->OnCreateWebViewCompleted = [&](browser::TCustomEdgeBrowser*, HRESULT hr) { created = hr; };
    form.Show();
    browser->CreateWebView();
    uitest::PumpUntil([&] { return created != E_PENDING; }, 60000);
    if (created != S_OK)
        return result;
    std::vector<double> times;
    for (int i = 0; i < kLoads; ++i) {
        const int before = completed;
        const auto start = Clock::now();
        browser->Navigate(url + L"?runtime=" + std::to_wstring(i));
        uitest::PumpUntil([&] { return completed > before; }, 20000);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    result.LoadMs = Median(times);

    const int before = completed;
    browser->Navigate(animatedUrl);
    uitest::PumpUntil([&] { return completed > before; }, 20000);
    uitest::PumpUntil([] { return false; }, 1000); // settle
    // Before anything subscribes to the frames: a subscriber gets a copy of each.
    const TCpu animatedCpu = CpuPercent(3000);
    result.HostCpuAnimated = animatedCpu.Host;
    result.TreeCpuAnimated = animatedCpu.Tree;

    {
        RECT bounds{};
        ::GetWindowRect(form.Handle(), &bounds);
        const HWND cover = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, bounds.left,
                                             bounds.top, bounds.right - bounds.left,
                                             bounds.bottom - bounds.top, nullptr, nullptr, nullptr, nullptr);
        uitest::PumpUntil([] { return false; }, 1000); // settle
        result.CpuCovered = CpuPercent(3000);
        ::DestroyWindow(cover);
        uitest::PumpUntil([] { return false; }, 500);
    }

    // Every frame the browser sends reaches the view and, as a protocol event, this counter.
    UINT_PTR shown = 0;
    browser->OnDevToolsProtocolEventReceived = [&](browser::TCustomEdgeBrowser*, const std::wstring& name,
                                                   const std::wstring&) {
        shown += name == L"Page.screencastFrame";
    };
    browser->SubscribeToCDPEvent(L"Page.screencastFrame");
    const auto frames = [&shown] { return shown; };
    std::wstring json;
    bool answered = false;
    browser->OnExecuteScript = [&](browser::TCustomEdgeBrowser*, HRESULT, const std::wstring& r) {
        json = r;
        answered = true;
    };
    const auto pageFrames = [&] {
        answered = false;
        browser->ExecuteScript(L"frames");
        uitest::PumpUntil([&] { return answered; }, 5000);
        return std::wcstod(json.c_str(), nullptr);
    };
    uitest::PumpUntil([] { return false; }, 1000); // settle
    const UINT_PTR shownBefore = frames();
    const double pageBefore = pageFrames();
    const auto start = Clock::now();
    uitest::PumpUntil([] { return false; }, 3000);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.FramesShownPerSecond = (frames() - shownBefore) / seconds;
    result.PageFramesPerSecond = (pageFrames() - pageBefore) / seconds;

    const int still = completed;
    browser->Navigate(url + L"?still");
    uitest::PumpUntil([&] { return completed > still; }, 20000);
    browser->ExecuteScript(L"document.body.innerHTML = '<p>Nothing moves here</p>'");
    uitest::PumpUntil([] { return false; }, 1000); // settle
    result.HostCpuStill = CpuPercent(10000).Host;  // long enough to take in the page watch's probes
    return result;
}

void Report(const wchar_t* mode, const TDirectResult& direct, const TRuntimeResult& runtime,
            const TDirectResult& window);

} // namespace

int main() {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ui::InitializeGuiThread();
    rt::InitializeCreatorThread();
    DescendantMark(); // before any browser starts
    demo::TLocalHttpServer server(demo::DemoAppFolder());
    demo::TLocalHttpServer animated({{"/animated.html", {200, "text/html; charset=utf-8", kAnimatedPage}}});
    testsupport::ScratchFolder directProfile, windowProfile, runtimeProfile, screencastProfile;
    const TDirectResult direct =
        Direct(server.Url("/"), animated.Url("/animated.html"), directProfile.Path(), true);
    const auto throughRuntime = [&](const wchar_t* mode, const std::wstring& profile) {
        testsupport::ScopedEnvironment forced(L"MELODECK_VIEW_MODE", mode);
        return ThroughRuntime(server.Url("/"), animated.Url("/animated.html"), profile);
    };
    const TRuntimeResult runtime = throughRuntime(L"windowed", runtimeProfile.Path());
    const TRuntimeResult screencast = throughRuntime(L"screencast", screencastProfile.Path());
    // Last, so that its closing does not slow the loads measured before.
    const TDirectResult window =
        Direct(server.Url("/"), animated.Url("/animated.html"), windowProfile.Path(), false);
    Report(L"windowed", direct, runtime, window);
    Report(L"screencast", direct, screencast, window);
    return 0;
}

namespace {

void Report(const wchar_t* mode, const TDirectResult& direct, const TRuntimeResult& runtime,
            const TDirectResult& window) {
    std::printf("---- the page shown %ls ----\n", mode);
    std::printf("page load, browser alone:  %.1f ms (median of %d)\n", direct.LoadMs, kLoads);
    std::printf("page load, through runtime: %.1f ms (median of %d)\n", runtime.LoadMs, kLoads);
    if (direct.LoadMs > 0 && runtime.LoadMs > 0)
        std::printf("ratio runtime/alone: %.2f\n", runtime.LoadMs / direct.LoadMs);
    std::printf("screencast: %.1f frames shown per second, page rendered %.1f per second (ratio %.2f)\n",
                runtime.FramesShownPerSecond, runtime.PageFramesPerSecond,
                runtime.PageFramesPerSecond > 0 ? runtime.FramesShownPerSecond / runtime.PageFramesPerSecond
                                                : 0.0);
    std::printf("host CPU: %.1f %% of a core while the page animates, %.1f %% while nothing moves\n",
                runtime.HostCpuAnimated, runtime.HostCpuStill);
    std::printf("host CPU while the page animates behind another window: %.1f %% of a core\n",
                runtime.CpuCovered.Host);
    if (runtime.TreeCpuAnimated < 0 || direct.CpuAnimated < 0 || window.CpuAnimated < 0) {
        std::printf("CPU of the browser: not measured (no Linux process table on drive Z:)\n");
        return;
    }
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("CPU while the page animates behind another window, %% of a core: host and browser %.1f\n",
                runtime.CpuCovered.Tree);
    std::printf(
        "CPU while the page animates, %% of a core: host and browser %.1f; browser alone, headless %.1f "
        "(ratio %.2f), in a window %.1f (ratio %.2f)\n",
        runtime.TreeCpuAnimated, direct.CpuAnimated, ratio(runtime.TreeCpuAnimated, direct.CpuAnimated),
        window.CpuAnimated, ratio(runtime.TreeCpuAnimated, window.CpuAnimated));
}

} // namespace
