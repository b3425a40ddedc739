// The runtime with a real browser on the demo web app: display, input, media state,
// extensions, printing and process failure.
#include "BrowserFixture.h"
#include "HostX.h"
#include "runtime/BrowserProcess.h"
#include "LocalHttpServer.h"
#include "ui/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace browser;
using runtimetest::Near;
using uitest::PumpUntil;

namespace {

const wchar_t kExtensionId[] = L"gcjmelidkbjnppgpeebadldbjheiboah";

class DemoApp : public runtimetest::BrowserFixture {
protected:
    void SetUp() override { Open(); }

    void Open() {
        OpenForm(800, 500, true);
        Form->SetCaption(L"Demo app");
        ASSERT_EQ(Create(), S_OK);
    }
    std::vector<std::wstring> Extensions() {
        auto names = Browser->GetAllExtensions();
        std::sort(names.begin(), names.end());
        return names;
    }

    demo::TLocalHttpServer Server{demo::DemoAppFolder()};
};

} // namespace

// The screencast, where no window of the browser's own can be had.
TEST_F(DemoApp, ThePageIsDrawnInTheWindowAndAForwardedClickPlaysMusic) {
    if (runtimetest::ClientSideGraphicsOff())
        GTEST_SKIP()
            << "a screencast painted here never reaches the screen: runtime_screencast_tests runs it";
    {
        testsupport::ScopedEnvironment mode(L"MELODECK_VIEW_MODE", L"screencast");
        Form.reset();
        Open();
    }
    ASSERT_FALSE(runtimetest::HostX::Hosted(PageWindow()));
    ASSERT_EQ(NavigateAndWait(Server.Url("/")), 0);
    EXPECT_EQ(Script(L"navigator.mediaSession.playbackState"), L"\"none\"");
    const HWND page = PageWindow();
    ASSERT_NE(page, nullptr);

    // The page's dark background arrives as a screencast frame and is painted in the window.
    const bool drawn = PumpUntil(
        [&] { return Near(runtimetest::ScreenPixel(page, 400, 420), RGB(0x12, 0x12, 0x12)); }, 20000);
    EXPECT_TRUE(ui::SaveWindowImage(Form->Handle(), uitest::ScreenshotPath(L"runtime-demo-page.png")));
    ASSERT_TRUE(drawn) << std::hex << runtimetest::ScreenPixel(page, 400, 420);

    // A click on the window where the page has its play button starts the music.
    const std::wstring box =
        Script(L"(r => [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)])"
               L"(document.getElementById('play-pause-button').getBoundingClientRect())");
    int x = 0, y = 0;
    ASSERT_EQ(swscanf(box.c_str(), L"[%d,%d]", &x, &y), 2) << box;
    ::SendMessageW(page, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    ::SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    EXPECT_TRUE(ScriptBecomes(L"navigator.mediaSession.playbackState", L"\"playing\""));

    // The shell's own script pauses it again; keys typed into the window reach the page.
    Script(L"document.getElementById('play-pause-button').click()");
    EXPECT_TRUE(ScriptBecomes(L"navigator.mediaSession.playbackState", L"\"paused\""));
    Script(L"window.typed = ''; addEventListener('keydown', e => typed += e.key)");
    ::SendMessageW(page, WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessageW(page, WM_KEYUP, VK_RETURN, 0);
    EXPECT_TRUE(ScriptBecomes(L"typed", L"\"Enter\""));
}

// Windowed: the browser draws the page in its own window inside the form, and real input
// through X reaches it; the keys the page gets that the host may want come back to it.
TEST_F(DemoApp, TheBrowsersOwnWindowShowsThePageAndTakesRealClicksAndKeys) {
    if (!runtimetest::WindowedExpected())
        GTEST_SKIP() << "pages are shown as a screencast here";
    runtimetest::HostX x;
    const HWND page = PageWindow();
    ASSERT_TRUE(runtimetest::HostX::Hosted(page));
    std::vector<WPARAM> shortcuts;
    Form->IsShortCut = [&](UINT message, WPARAM key, LPARAM) {
        if (message == WM_KEYDOWN)
            shortcuts.push_back(key);
        return false;
    };
    ASSERT_EQ(NavigateAndWait(Server.Url("/")), 0);
    EXPECT_TRUE(::SetForegroundWindow(Form->Handle()));
    COLORREF seen = 0;
    const bool drawn = PumpUntil(
        [&] {
            seen = x.PixelAt(page, 400, 420);
            return Near(seen, RGB(0x12, 0x12, 0x12));
        },
        20000);
    x.Screenshot(L"runtime-windowed-demo-page.png");
    ASSERT_TRUE(drawn) << std::hex << seen;
    // A resize keeps the browser's window on the view's bounds.
    Form->SetClientSize(700, 450);
    EXPECT_TRUE(ScriptBecomes(L"[innerWidth, innerHeight].join()", L"\"700,450\""));
    Form->SetClientSize(800, 500);
    EXPECT_TRUE(ScriptBecomes(L"[innerWidth, innerHeight].join()", L"\"800,500\""));

    // A real click on the play button plays.
    const std::wstring box =
        Script(L"(r => [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)])"
               L"(document.getElementById('play-pause-button').getBoundingClientRect())");
    int px = 0, py = 0;
    ASSERT_EQ(swscanf(box.c_str(), L"[%d,%d]", &px, &py), 2) << box;
    x.Click(page, px, py);
    EXPECT_TRUE(ScriptBecomes(L"navigator.mediaSession.playbackState", L"\"playing\""));

    // A click into a field gives the page the keyboard: typed keys arrive there.
    Script(L"document.body.insertAdjacentHTML('beforeend', '<input id=typed style=\"position:fixed;left:20px;"
           L"top:20px;width:200px;height:30px;z-index:99999\">')");
    x.Click(page, 60, 35);
    x.Type("hello deck");
    EXPECT_TRUE(ScriptBecomes(L"document.getElementById('typed').value", L"\"hello deck\""));
    // A function key is the host's as well as the page's. Wine answers its window's loss of the X
    // focus in its own time, and the field has been seen without the keyboard by now: a real click
    // gives it back, and the key goes once the page has it.
    x.Click(page, 60, 35);
    ASSERT_TRUE(ScriptBecomes(L"document.hasFocus() && document.activeElement.id", L"\"typed\""));
    x.Key("F8");
    EXPECT_TRUE(PumpUntil([&] { return !shortcuts.empty(); }, 10000));
    EXPECT_EQ(shortcuts, std::vector<WPARAM>{VK_F8});
    x.Screenshot(L"runtime-windowed-demo-typed.png");
}

TEST_F(DemoApp, TheHomeAddressAnswersForEveryViewAndPrintsToPdf) {
    ASSERT_EQ(NavigateAndWait(Server.Url("/library")), 0);
    EXPECT_EQ(Browser->DocumentTitle(), L"Your library - Demo Music");
    ASSERT_EQ(NavigateAndWait(Server.Url("/explore")), 0);
    EXPECT_EQ(Script(L"document.getElementById('view-title').textContent"), L"\"Explore\"");

    bool printed = false, done = false;
    Browser->OnPrintToPDFCompleted = [&](TCustomEdgeBrowser*, HRESULT, bool ok) {
        printed = ok;
        done = true;
    };
    const std::wstring pdf = Profile.File(L"page.pdf");
    ASSERT_TRUE(Browser->PrintToPDF(pdf, nullptr));
    ASSERT_TRUE(PumpUntil([&] { return done; }, 20000));
    EXPECT_TRUE(printed);
    EXPECT_EQ(testsupport::ReadFileBytes(pdf).substr(0, 5), "%PDF-");
}

TEST_F(DemoApp, ExtensionsAreAddedListedKeptAcrossStartsAndRemoved) {
    EXPECT_EQ(Extensions(), std::vector<std::wstring>{});
    Browser->AddExtension(testsupport::ExeFolder() + L"\\Extensions\\" + kExtensionId);
    ASSERT_TRUE(
        PumpUntil([&] { return Extensions() == std::vector<std::wstring>{L"Now Playing Badge"}; }, 20000));
    EXPECT_EQ(Browser->GetAllExtensionIDs(), std::vector<std::wstring>{kExtensionId});
    ASSERT_EQ(NavigateAndWait(Server.Url("/")), 0);
    EXPECT_TRUE(ScriptBecomes(L"document.documentElement.dataset.nowPlayingBadge", L"\"on\""));

    // A new browser on the same profile has it again.
    Form.reset();
    Open();
    EXPECT_EQ(Extensions(), std::vector<std::wstring>{L"Now Playing Badge"});

    Browser->RemoveExtensionById(kExtensionId);
    EXPECT_TRUE(PumpUntil([&] { return Extensions().empty(); }, 20000));
    Browser->AddExtension(Profile.File(L"no-such-extension")); // refused, nothing listed
    Form.reset();
    Open();
    EXPECT_EQ(Extensions(), std::vector<std::wstring>{});
}

TEST_F(DemoApp, KillingTheBrowserRaisesProcessFailed) {
    bool failed = false;
    Browser->OnProcessFailed = [&](TCustomEdgeBrowser*, COREWEBVIEW2_PROCESS_FAILED_KIND) { failed = true; };
    const unsigned long pid = BrowserHostPid();
    ASSERT_NE(pid, 0u);
    ASSERT_TRUE(KillHostProcess(pid));
    EXPECT_TRUE(PumpUntil([&] { return failed; }, 20000));
}

TEST_F(DemoApp, APageThatHangsIsReportedUnresponsiveOnce) {
    ASSERT_EQ(NavigateAndWait(Server.Url("/")), 0);
    std::vector<COREWEBVIEW2_PROCESS_FAILED_KIND> kinds;
    Browser->OnProcessFailed = [&](TCustomEdgeBrowser*, COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
        kinds.push_back(kind);
    };
    Browser->ExecuteScript(L"for (;;) {}");
    ASSERT_TRUE(PumpUntil([&] { return !kinds.empty(); }, 30000));
    EXPECT_EQ(kinds.front(), COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE);
    PumpUntil([] { return false; }, 6000); // another probe goes unanswered
    EXPECT_EQ(kinds.size(), 1u);
}

TEST_F(DemoApp, ProtocolEventsFilteredRequestsAndNewWindowsReachTheHost) {
    std::vector<std::wstring> logged, requested, windows;
    Browser->OnDevToolsProtocolEventReceived = [&](TCustomEdgeBrowser*, const std::wstring& name,
                                                   const std::wstring& json) {
        if (name == L"Runtime.consoleAPICalled")
            logged.push_back(json);
    };
    Browser->SubscribeToCDPEvent(L"Runtime.consoleAPICalled");
    Browser->OnWebResourceRequested = [&](TCustomEdgeBrowser*, TWebResourceRequestedEventArgs& args) {
        TComPtr<ICoreWebView2WebResourceRequest> request;
        LPWSTR uri = nullptr;
        if (SUCCEEDED(args.ArgsInterface()->get_Request(request.put())) && SUCCEEDED(request->get_Uri(&uri)))
            requested.push_back(TakeString(uri));
    };
    Browser->AddWebResourceRequestedFilter(L"*app.css*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    Browser->OnNewWindowRequested = [&](TCustomEdgeBrowser*, TNewWindowRequestedEventArgs& args) {
        LPWSTR uri = nullptr;
        args.ArgsInterface()->get_Uri(&uri);
        windows.push_back(TakeString(uri));
        args.ArgsInterface()->put_Handled(TRUE);
    };

    ASSERT_EQ(NavigateAndWait(Server.Url("/")), 0);
    EXPECT_EQ(requested, std::vector<std::wstring>{Server.Url("/app.css")});
    // The filtered request went on: the page has its styles.
    EXPECT_EQ(Script(L"getComputedStyle(document.body).backgroundColor"), L"\"rgb(18, 18, 18)\"");

    Script(L"console.log('hello from the page')");
    ASSERT_TRUE(PumpUntil([&] { return !logged.empty(); }, 10000));
    EXPECT_NE(logged.front().find(L"hello from the page"), std::wstring::npos);

    Script(L"window.open('" + Server.Url("/explore") + L"')");
    ASSERT_TRUE(PumpUntil([&] { return !windows.empty(); }, 10000));
    EXPECT_EQ(windows.front(), Server.Url("/explore"));
}
