// The browser control with our runtime and a real browser.
#include "BrowserFixture.h"
#include "HostX.h"
#include "LocalHttpServer.h"
#include "browser/ComSupport.h"
#include "common/Utf.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace browser;
using uitest::PumpUntil;

namespace {

const char kPage[] = R"(<!doctype html><html><head><title>Demo page</title></head>
<body style="background:#1db954"><h1 id="h">Hello</h1>
<button id="play-pause-button" onclick="document.title='clicked'">Play</button></body></html>)";

class RuntimeEndToEnd : public runtimetest::BrowserFixture {
protected:
    void SetUp() override { OpenForm(640, 480, false); }

    demo::TLocalHttpServer Server{
        {{"/", {200, "text/html; charset=utf-8", kPage}},
         {"/next", {200, "text/html; charset=utf-8", "<title>Next</title>"}},
         {"/untitled", {200, "text/html; charset=utf-8", "<p>No title</p>"}},
         {"/script",
          {200, "text/html; charset=utf-8", "<script>document.title = 'Set by a script'</script>"}},
         {"/onload",
          {200, "text/html; charset=utf-8",
           "<title>First</title><body onload=\"document.title = "
           "'Set at load'\"></body>"}}}};
};

} // namespace

TEST_F(RuntimeEndToEnd, ABrowserIsCreatedNavigatesRunsScriptsAndCaptures) {
    ASSERT_EQ(Create(), S_OK);
    EXPECT_EQ(Browser->BrowserControlState(), TBrowserControlState::Created);
    EXPECT_NE(Browser->BrowserVersionInfo(), L"");

    EXPECT_EQ(NavigateAndWait(Server.Url("/")), 0);
    EXPECT_EQ(Browser->LocationURL(), Server.Url("/"));
    EXPECT_EQ(Browser->DocumentTitle(), L"Demo page");

    struct Case {
        const wchar_t* Code;
        const wchar_t* Json;
    } cases[] = {
        {L"document.title", L"\"Demo page\""},
        {L"1 + 2", L"3"},
        {L"({a: 1, b: [true, null]})", L"{\"a\":1,\"b\":[true,null]}"},
        {L"undefined", L"null"},
        {L"Promise.resolve('later')", L"\"later\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Code)));
        EXPECT_EQ(Script(c.Code), c.Json);
    }
    Script(L"document.getElementById('play-pause-button').click()");
    EXPECT_EQ(Script(L"document.title"), L"\"clicked\"");

    HRESULT captured = E_PENDING;
    Browser->OnCapturePreviewCompleted = [&](TCustomEdgeBrowser*, HRESULT hr) { captured = hr; };
    const std::wstring png = Profile.File(L"preview.png");
    Browser->CapturePreview(png, TPreviewFormat::PNG);
    ASSERT_TRUE(PumpUntil([&] { return captured != E_PENDING; }, 20000));
    EXPECT_EQ(captured, S_OK);
    EXPECT_EQ(testsupport::ReadFileBytes(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// The title a caller reads when a navigation completes is the loaded page's, however it was set.
TEST_F(RuntimeEndToEnd, TheTitleAtCompletionIsTheLoadedPages) {
    ASSERT_EQ(Create(), S_OK);
    const struct {
        const char* Path;
        const wchar_t* Title;
    } cases[] = {
        {"/", L"Demo page"},         {"/untitled", L""}, {"/script", L"Set by a script"},
        {"/onload", L"Set at load"}, {"/next", L"Next"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        ASSERT_EQ(NavigateAndWait(Server.Url(c.Path)), 0);
        EXPECT_EQ(TitlesAtCompletion.back(), c.Title);
    }
}

TEST_F(RuntimeEndToEnd, NetworkFailuresCarryTheirStatus) {
    ASSERT_EQ(Create(), S_OK);
    const std::wstring closed = L"http://127.0.0.1:" + std::to_wstring(demo::ClosedPort()) + L"/";
    EXPECT_EQ(NavigateAndWait(closed), 1000 + COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT);
    EXPECT_EQ(NavigateAndWait(L"http://melodeck-test.invalid/"),
              1000 + COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED);
    EXPECT_EQ(NavigateAndWait(Server.Url("/")), 0); // and it recovers
}

// A page whose load is held up (a frame that never answers) goes on to another page first: no
// load of its own ever comes, yet the navigation asked for completes once the page it went to is
// loaded, and the control shows that one. It moves on after a moment, once the frame's request is
// surely under way.
TEST_F(RuntimeEndToEnd, ANavigationCompletesWhenItsPageMovesOnBeforeItsOwnLoad) {
    ASSERT_EQ(Create(), S_OK);
    demo::TSilentPort silent;
    ASSERT_TRUE(silent.Listening());
    const std::string next = vex::text::ToUtf8(Server.Url("/next"));
    demo::TLocalHttpServer movingOn{
        {{"/",
          {200, "text/html; charset=utf-8",
           "<iframe src=\"http://127.0.0.1:" + std::to_string(silent.Port()) +
               "/\"></iframe><script>setTimeout(() => location.replace('" + next + "'), 300)</script>"}}}};
    ASSERT_EQ(NavigateAndWait(movingOn.Url("/")), 0);
    EXPECT_EQ(Browser->LocationURL(), Server.Url("/next"));
    EXPECT_EQ(TitlesAtCompletion.back(), L"Next");
}

TEST_F(RuntimeEndToEnd, ClosingTheControlEndsTheBrowser) {
    ASSERT_EQ(Create(), S_OK);
    const unsigned long pid = BrowserHostPid();
    ASSERT_NE(pid, 0u);
    ASSERT_TRUE(HostProcessRunning(pid));
    Form.reset(); // frees the control, its web view, the environment and the browser
    EXPECT_TRUE(HostProcessEnds(pid, 20000));
}

TEST_F(RuntimeEndToEnd, ABrowserThatCannotBeFoundFailsTheCreation) {
    Browser->BrowserExecutableFolder = Profile.Path(); // no browser in there
    EXPECT_EQ(Create(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(Browser->BrowserControlState(), TBrowserControlState::Failed);
}

TEST_F(RuntimeEndToEnd, SettingsKeptPastACloseRefuseWritesAndTheNextWebViewHasItsOwn) {
    ASSERT_EQ(Create(), S_OK);
    const TComPtr<ICoreWebView2Settings> kept(Browser->SettingsInterface());
    ASSERT_TRUE(kept);
    Browser->CloseWebView();
    // The web view behind these settings is gone: a write must not reach it.
    EXPECT_EQ(kept->put_IsScriptEnabled(FALSE), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
    Browser->SetScriptEnabled(false); // the control keeps its settings after a close
    EXPECT_EQ(Browser->LastErrorCode(), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
    BOOL enabled = FALSE;
    EXPECT_EQ(kept->get_IsScriptEnabled(&enabled), S_OK);
    EXPECT_TRUE(enabled);

    ASSERT_EQ(Create(), S_OK);
    EXPECT_NE(Browser->SettingsInterface(), kept.get());
    EXPECT_EQ(NavigateAndWait(Server.Url("/")), 0);
    EXPECT_EQ(Script(L"1 + 2"), L"3");
    Browser->SetScriptEnabled(false);
    EXPECT_EQ(Browser->LastErrorCode(), S_OK);
}

TEST_F(RuntimeEndToEnd, BackAndForwardFollowThePagesOwnHistory) {
    ASSERT_EQ(Create(), S_OK);
    EXPECT_FALSE(Browser->CanGoBack());
    EXPECT_EQ(NavigateAndWait(Server.Url("/")), 0);
    EXPECT_EQ(NavigateAndWait(Server.Url("/next")), 0);
    ASSERT_TRUE(PumpUntil([&] { return Browser->CanGoBack(); }, 10000));
    EXPECT_FALSE(Browser->CanGoForward());

    Browser->GoBack();
    ASSERT_TRUE(PumpUntil(
        [&] { return Browser->LocationURL() == Server.Url("/") && Browser->CanGoForward(); }, 20000));
    EXPECT_FALSE(Browser->CanGoBack()); // the blank start page is not the page's history

    Browser->GoForward();
    EXPECT_TRUE(PumpUntil(
        [&] { return Browser->LocationURL() == Server.Url("/next") && !Browser->CanGoForward(); }, 20000));
    EXPECT_TRUE(Browser->CanGoBack());
}

// Each web view of one browser has a page of its own, which goes with it. The control makes a
// new browser for each web view, so the second comes from the same environment directly.
TEST_F(RuntimeEndToEnd, AnotherWebViewOfTheSameBrowserHasItsOwnPageUntilItCloses) {
    const auto pages = [this] {
        auto json = std::make_shared<std::wstring>(); // a late answer must find it
        auto handler = Callback<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler>(
            [json](HRESULT hr, LPCWSTR result) {
                *json = SUCCEEDED(hr) && result ? result : L"failed";
                return S_OK;
            });
        Browser->DefaultInterface()->CallDevToolsProtocolMethod(L"Target.getTargets", L"{}", handler.get());
        PumpUntil([&] { return !json->empty(); }, 10000);
        const auto targets = nlohmann::json::parse(vex::text::ToUtf8(*json), nullptr, false);
        int count = 0;
        if (targets.is_object())
            for (const auto& target : targets.value("targetInfos", nlohmann::json::array()))
                count += target.value("type", std::string()) == "page";
        return count;
    };
    ASSERT_EQ(Create(), S_OK);
    EXPECT_EQ(NavigateAndWait(Server.Url("/")), 0);
    const int before = pages(); // a headless browser may keep a blank page of its own
    ASSERT_GE(before, 1);

    struct TCreation {
        HRESULT Result = E_PENDING;
        TComPtr<ICoreWebView2Controller> Controller;
    };
    auto second = std::make_shared<TCreation>(); // shared with a completion that may come late
    auto handler = Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [second](HRESULT hr, ICoreWebView2Controller* controller) {
            second->Result = hr;
            second->Controller = TComPtr<ICoreWebView2Controller>(controller);
            return S_OK;
        });
    ASSERT_EQ(Browser->EnvironmentInterface()->CreateCoreWebView2Controller(Form->Handle(), handler.get()),
              S_OK);
    ASSERT_TRUE(PumpUntil([&] { return second->Result != E_PENDING; }, 20000));
    ASSERT_EQ(second->Result, S_OK);
    EXPECT_EQ(pages(), before + 1);
    second->Controller->Close();
    EXPECT_TRUE(PumpUntil([&] { return pages() == before; }, 10000));
    EXPECT_EQ(Script(L"document.title"), L"\"Demo page\""); // the first one's page is still there
}

TEST(RuntimeLoader, BrowserVersionsAreComparedAsNumbers) {
    const vex::UniqueModule loader(::LoadLibraryW(L"WebView2Loader.dll"));
    ASSERT_TRUE(loader);
    const auto compare = reinterpret_cast<CompareBrowserVersionsFn>(
        reinterpret_cast<void*>(::GetProcAddress(loader.get(), "CompareBrowserVersions")));
    ASSERT_NE(compare, nullptr);
    int result = 2;
    EXPECT_EQ(compare(L"99.0.4844.51", L"120.0.6099.71", &result), S_OK);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(compare(L"120.0.6099.71", L"120.0.6099.9", &result), S_OK);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(compare(L"120.0.0.0 fake", L"120", &result), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(compare(L"chromium", L"120", &result), E_INVALIDARG);
    EXPECT_EQ(compare(nullptr, L"120", &result), E_POINTER);
}

// No frames are made while another window hides the page; once it can be seen again, the page
// is painted as it is by then. The windows are topmost, above other test programs' windows.
TEST_F(RuntimeEndToEnd, APageThatChangedWhileCoveredIsPaintedAsItIsOnceUncovered) {
    if (runtimetest::ClientSideGraphicsOff())
        GTEST_SKIP()
            << "a screencast painted here never reaches the screen: runtime_screencast_tests runs it";
    {
        testsupport::ScopedEnvironment unseen(L"MELODECK_SCREENCAST_UNSEEN", nullptr); // this runtime only
        testsupport::ScopedEnvironment mode(L"MELODECK_VIEW_MODE", L"screencast");
        ASSERT_EQ(Create(), S_OK);
    }
    ::SetWindowPos(Form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(NavigateAndWait(Server.Url("/")), 0);
    const HWND page = PageWindow();
    ASSERT_NE(page, nullptr);
    const auto paintedNear = [&](COLORREF colour) {
        return PumpUntil([&] { return runtimetest::Near(runtimetest::ScreenPixel(page, 300, 400), colour); },
                         20000);
    };
    ASSERT_TRUE(paintedNear(RGB(0x1D, 0xB9, 0x54)));

    RECT form{};
    ::GetWindowRect(Form->Handle(), &form);
    const HWND cover = ::CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, form.left - 10,
                                         form.top - 10, form.right - form.left + 20,
                                         form.bottom - form.top + 20, nullptr, nullptr, nullptr, nullptr);
    // The page animates; the frames stop once the view finds it cannot be seen.
    std::size_t frames = 0;
    Browser->OnDevToolsProtocolEventReceived = [&](TCustomEdgeBrowser*, const std::wstring& name,
                                                   const std::wstring&) {
        frames += name == L"Page.screencastFrame";
    };
    Browser->SubscribeToCDPEvent(L"Page.screencastFrame");
    Script(L"(function spin(t) { document.getElementById('h').style.marginLeft = (t / 8 % 200) + 'px';"
           L" window.spinning = requestAnimationFrame(spin); })(0)");
    std::size_t seen = frames;
    ULONGLONG lastFrame = ::GetTickCount64();
    EXPECT_TRUE(PumpUntil(
        [&] {
            if (frames != seen) {
                seen = frames;
                lastFrame = ::GetTickCount64();
            }
            return ::GetTickCount64() - lastFrame > 1500; // a page drawn 60 times a second sends no frame
        },
        20000))
        << frames << " frames";
    Script(L"cancelAnimationFrame(window.spinning); document.body.style.background = '#c03010'");
    ::DestroyWindow(cover);
    EXPECT_TRUE(paintedNear(RGB(0xC0, 0x30, 0x10)));
}
