/*
 * Tests TCustomEdgeBrowser on a live form against the fake runtime that TFakeRuntime installs in
 * place of the loader's entry points. Each test starts with a reset fake and a 400 by 300 form
 * whose client area the browser fills. The fake answers calls at once but delivers completions and
 * most events through ui::Queue, so a test pumps messages with PumpUntil or DrainRuntime before it
 * checks anything that comes later. Failures are arranged through Rt.Config before creation.
 * Results are read from what the fake wrote into Rt.Record and from its subscription counts.
 */
#include "browser/Edge2.h"
#include "browser/EdgeLoader.h"
#include "FakeRuntime.h"
#include "../ui/UiTestSupport.h"
#include "../common/TestSupport.h"

#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "ui/Timers.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace browser;
using fakert::TFakeRuntime;
using uitest::PumpUntil;

namespace {

// Runs everything the runtime has queued so far, and what that queues in turn: completions
// and events travel through the same queue, first in first out.
void DrainRuntime() {
    // Each round queues a marker behind everything queued so far and pumps until the marker runs.
    // Work that those items queue lands after the marker, so it is picked up in the next round.
    // Three rounds therefore cover a chain of up to three queued steps, such as environment
    // completion, then controller completion, then the first navigation.
    for (int round = 0; round < 3; ++round) {
        bool reached = false;
        ui::Queue([&] { reached = true; });
        PumpUntil([&] { return reached; });
    }
}

// Gives every test the same starting point: the fake installed and reset, and a shown form holding
// one browser that has not yet created its web view.
class EdgeBrowserTest : public testing::Test {
protected:
    // Install comes first so the loader already points at the fake before the browser exists. The
    // browser gets the form as its owner and is held here only as a raw pointer; the fixture never
    // deletes it.
    void SetUp() override {
        Rt.Install();
        Form = std::make_unique<ui::TForm>(nullptr);
        Form->SetClientSize(400, 300);
        Browser = new TCustomEdgeBrowser(Form.get());
        Browser->SetAlign(ui::TAlign::alClient);
        Browser->SetParent(Form.get());
        Form->Show();
    }
    // The form is destroyed while the fake entry points are still installed. OnException is
    // cleared because a test may install a handler that captures its own locals.
    void TearDown() override {
        Form.reset();
        Rt.Uninstall();
        ui::Application().OnException = nullptr;
    }
    // Creates the web view and waits for the outcome; returns the result code.
    HRESULT Create() {
        // Swaps in a one-shot completion handler and puts the previous one back afterwards, so a
        // handler a test set before calling Create stays in place. If PumpUntil gives up before
        // the completion arrives, the result stays E_PENDING.
        bool done = false;
        HRESULT result = E_PENDING;
        auto previous = Browser->OnCreateWebViewCompleted;
        Browser->OnCreateWebViewCompleted = [&](TCustomEdgeBrowser*, HRESULT hr) {
            result = hr;
            done = true;
        };
        Browser->CreateWebView();
        PumpUntil([&] { return done; });
        Browser->OnCreateWebViewCompleted = previous;
        return result;
    }
    // A process-wide singleton, so it is the same object in every test; Install wipes its config
    // and record.
    TFakeRuntime& Rt = TFakeRuntime::Current();
    std::unique_ptr<ui::TForm> Form;
    TCustomEdgeBrowser* Browser = nullptr;
};

} // namespace

// Nothing has been created yet, so every reading comes from the control's own defaults. The user
// data folder is still unexpanded and is built from the test executable's name.
TEST_F(EdgeBrowserTest, ANewControlHasItsDefaults) {
    EXPECT_EQ(Browser->BrowserControlState(), TBrowserControlState::None);
    EXPECT_FALSE(Browser->WebViewCreated());
    EXPECT_EQ(Browser->LastErrorCode(), S_OK);
    EXPECT_TRUE(Browser->UserDataFolder.starts_with(L"%LOCALAPPDATA%\\"));
    EXPECT_TRUE(Browser->UserDataFolder.ends_with(L"browser_tests.exe.WebView2"));
    EXPECT_EQ(Browser->TargetCompatibleBrowserVersion, L"117.0.2045.28");
    EXPECT_EQ(Browser->SizeRatio(), 0.0);
    EXPECT_EQ(Browser->ZoomFactor(), 0.0);
    Browser->SetZoomFactor(2.0); // no controller: ignored
    EXPECT_EQ(Browser->LocationURL(), L"");
    // The extension list is answered at once even without a web view, instead of waiting on a
    // completion.
    EXPECT_TRUE(Browser->GetAllExtensionIDs().empty()); // at once, without waiting
}

// Checks the options handed to the environment and the order of events: the completion handler
// runs before any runtime event is subscribed to. 22 subscriptions are the 17 web view events plus
// the 5 controller events.
TEST_F(EdgeBrowserTest, CreationPassesTheOptionsAndSubscribesAfterTheEvent) {
    Browser->AdditionalBrowserArguments = L"--autoplay-policy=no-user-gesture-required";
    Browser->Language = L"de";
    Browser->AreBrowserExtensionsEnabled = true;
    Browser->UserDataFolder = L"%TEMP%\\Profile";
    int subscriptionsDuringEvent = -1;
    TBrowserControlState stateDuringEvent = TBrowserControlState::None;
    Browser->OnCreateWebViewCompleted = [&](TCustomEdgeBrowser* sender, HRESULT) {
        stateDuringEvent = sender->BrowserControlState();
        subscriptionsDuringEvent = Rt.ActiveSubscriptions();
    };
    Browser->CreateWebView();
    // Because this call is ignored, the fake counts only one environment creation below.
    Browser->CreateWebView(); // ignored while creating
    EXPECT_EQ(Browser->BrowserControlState(), TBrowserControlState::Creating);
    ASSERT_TRUE(PumpUntil([&] { return Browser->WebViewCreated(); }));

    EXPECT_EQ(Rt.Record.EnvironmentCreations, 1);
    EXPECT_EQ(stateDuringEvent, TBrowserControlState::Created);
    EXPECT_EQ(subscriptionsDuringEvent, 0);
    EXPECT_EQ(Rt.ActiveSubscriptions(), 22);
    EXPECT_EQ(Rt.Record.AdditionalBrowserArguments, L"--autoplay-policy=no-user-gesture-required");
    EXPECT_EQ(Rt.Record.Language, L"de");
    EXPECT_EQ(Rt.Record.TargetVersion, L"117.0.2045.28");
    EXPECT_TRUE(Rt.Record.OptionsHad6);
    EXPECT_EQ(Rt.Record.ExtensionsEnabled, 1); // the options object answers 1 for true
    // The user data folder is expanded before it reaches the runtime, so no % is left in it.
    EXPECT_EQ(Rt.Record.UserDataFolder.find(L'%'), std::wstring::npos);
    EXPECT_TRUE(Rt.Record.UserDataFolder.ends_with(L"\\Profile"));
    EXPECT_EQ(Rt.Record.ParentWindow, Browser->Handle());
    // The first bounds are the 400 by 300 client area at a size ratio of 1.
    EXPECT_EQ(Rt.Record.Bounds.right, 400);
    EXPECT_EQ(Rt.Record.Bounds.bottom, 300);
    EXPECT_EQ(Browser->SizeRatio(), 1.0);
    EXPECT_EQ(Browser->BrowserVersionInfo(), L"120.0.0.0 fake");

    // At a ratio of 0.5 the bounds shrink to 200 by 150: each side is multiplied by the ratio.
    Browser->SetSizeRatio(0.5);
    EXPECT_EQ(Rt.Record.Bounds.right, 200);
    EXPECT_EQ(Rt.Record.Bounds.bottom, 150);

    // Closing resets the state, closes the controller and removes every subscription.
    Browser->CloseWebView();
    EXPECT_EQ(Browser->BrowserControlState(), TBrowserControlState::None);
    EXPECT_TRUE(Rt.Record.ControllerClosed);
    EXPECT_EQ(Rt.ActiveSubscriptions(), 0);
}

// Runs through a table of failure points. Each case sets the config before creating. With a
// handler, a failure from the environment or controller ends in Failed and reaches the handler
// with its code. Two cases stay in Creating: an environment refusal with no handler, and settings
// that cannot be read, which show up as E_NOINTERFACE. Every case leaves its code in
// LastErrorCode.
TEST_F(EdgeBrowserTest, FailuresReachTheHandlerOrTheApplication) {
    struct Case {
        const char* Name;
        void (*Arrange)(fakert::TConfig&);
        bool Handler;
        TBrowserControlState Expected;
        HRESULT Code;
    } cases[] = {
        {"environment refused", [](fakert::TConfig& c) { c.CreateEnvironmentResult = E_ACCESSDENIED; }, true,
         TBrowserControlState::Failed, E_ACCESSDENIED},
        {"environment refused, no handler",
         [](fakert::TConfig& c) { c.CreateEnvironmentResult = E_ACCESSDENIED; }, false,
         TBrowserControlState::Creating, E_ACCESSDENIED},
        {"environment completion failed", [](fakert::TConfig& c) { c.EnvironmentCompletion = E_OUTOFMEMORY; },
         true, TBrowserControlState::Failed, E_OUTOFMEMORY},
        {"controller call refused", [](fakert::TConfig& c) { c.ControllerCallResult = E_INVALIDARG; }, true,
         TBrowserControlState::Failed, E_INVALIDARG},
        {"controller completion failed", [](fakert::TConfig& c) { c.ControllerCompletion = E_ABORT; }, true,
         TBrowserControlState::Failed, E_ABORT},
        {"no settings", [](fakert::TConfig& c) { c.ProvideSettings = false; }, true,
         TBrowserControlState::Creating, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The fixture's SetUp has already run. Calling it again replaces Form, which destroys the
        // previous form, and resets the fake so this case's config starts clean.
        SetUp();
        c.Arrange(Rt.Config);
        HRESULT seen = S_OK;
        bool raised = false;
        if (c.Handler)
            Browser->OnCreateWebViewCompleted = [&](TCustomEdgeBrowser*, HRESULT hr) {
                seen = hr;
                raised = true;
            };
        Browser->CreateWebView();
        if (c.Handler)
            PumpUntil([&] { return raised; });
        else
            DrainRuntime();
        EXPECT_EQ(Browser->BrowserControlState(), c.Expected);
        EXPECT_EQ(Browser->LastErrorCode(), c.Code);
        if (c.Handler) {
            EXPECT_EQ(seen, c.Code);
        }
        TearDown();
    }
    // Leaves a fresh fixture behind for the TearDown that gtest calls after the test.
    SetUp();
}

// Without a completion handler, a failed controller turns into an EEdgeError that reaches
// Application().OnException after the callback. It carries the message and the failing code.
TEST_F(EdgeBrowserTest, AFailedControllerWithoutHandlerIsReportedAfterTheCallback) {
    Rt.Config.ControllerCompletion = E_ABORT;
    std::string message;
    HRESULT code = S_OK;
    ui::Application().OnException = [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const EEdgeError& e) {
            message = e.what();
            code = e.ErrorCode();
        }
    };
    Browser->CreateWebView();
    ASSERT_TRUE(PumpUntil([&] { return !message.empty(); }));
    EXPECT_EQ(message, "Failed to create Edge browser control");
    EXPECT_EQ(code, E_ABORT);
    EXPECT_EQ(Browser->BrowserControlState(), TBrowserControlState::Failed);
}

// A loader with no entry points fails at once. seen is checked without pumping, so the E_FAIL
// completion must arrive during CreateWebView itself.
TEST_F(EdgeBrowserTest, TheLoaderLibraryMissingIsTheFailedPath) {
    browser::SetLoaderForTesting(browser::TLoaderEntryPoints{}); // a loader without entry points
    HRESULT seen = S_OK;
    Browser->OnCreateWebViewCompleted = [&](TCustomEdgeBrowser*, HRESULT hr) { seen = hr; };
    Browser->CreateWebView();
    EXPECT_EQ(seen, E_FAIL);
    EXPECT_EQ(Browser->BrowserControlState(), TBrowserControlState::Failed);
}

// Before creation, Navigate returns false and starts creating. Even the blank "  " address starts
// creating. The pending address is opened only after OnCreateWebViewCompleted, which is why the
// handler sees 0 navigations.
TEST_F(EdgeBrowserTest, NavigateBeforeCreationOpensTheAddressAfterTheEvent) {
    std::vector<std::wstring> order;
    Browser->OnCreateWebViewCompleted = [&](TCustomEdgeBrowser*, HRESULT) {
        order.push_back(L"created:" + std::to_wstring(Rt.Record.Navigations.size()));
    };
    EXPECT_FALSE(Browser->Navigate(L"  "));
    EXPECT_EQ(Browser->BrowserControlState(), TBrowserControlState::Creating);
    EXPECT_FALSE(Browser->Navigate(L"https://music.example/explore"));
    ASSERT_TRUE(PumpUntil([&] { return !Rt.Record.Navigations.empty(); }));
    EXPECT_EQ(order, (std::vector<std::wstring>{L"created:0"}));
    EXPECT_EQ(Rt.Record.Navigations, (std::vector<std::wstring>{L"https://music.example/explore"}));
    EXPECT_EQ(Browser->LocationURL(), L"https://music.example/explore");

    // about:blank in any letter case leaves LocationURL empty.
    for (const wchar_t* blank : {L"about:blank", L"ABOUT:BLANK"}) {
        Browser->Navigate(blank);
        EXPECT_EQ(Browser->LocationURL(), L"");
    }
    // Re-creating at a blank page opens nothing afterwards.
    const std::size_t before = Rt.Record.Navigations.size();
    // Recreating remembers no address because the last one was blank, so no navigation is added
    // once the second environment is ready.
    Browser->ReinitializeWebView();
    ASSERT_TRUE(PumpUntil([&] { return Browser->WebViewCreated() && Rt.Record.EnvironmentCreations == 2; }));
    DrainRuntime();
    EXPECT_EQ(Rt.Record.Navigations.size(), before + 0);
}

// ReinitializeWebView from None starts a creation. A Navigate during it waits for that creation
// instead of starting a second environment.
TEST_F(EdgeBrowserTest, ANavigationDuringAFirstReinitialisationWaitsForIt) {
    // A host that starts the browser with ReinitializeWebView and navigates before it is ready
    // must not start a second browser on the same profile.
    Browser->ReinitializeWebView();
    EXPECT_EQ(Browser->BrowserControlState(), TBrowserControlState::Creating);
    EXPECT_FALSE(Browser->Navigate(L"https://music.example/explore"));
    ASSERT_TRUE(PumpUntil([&] { return !Rt.Record.Navigations.empty(); }));
    DrainRuntime();
    EXPECT_EQ(Rt.Record.EnvironmentCreations, 1);
    EXPECT_EQ(Rt.Record.Navigations, (std::vector<std::wstring>{L"https://music.example/explore"}));
}

TEST_F(EdgeBrowserTest, NavigationEventsAndTheirArguments) {
    // With no navigation handlers the browser never reads the completed arguments, so the fake's
    // read counter stays 0.
    ASSERT_EQ(Create(), S_OK);
    Browser->Navigate(L"https://music.example/?status=12");
    DrainRuntime();
    EXPECT_EQ(Rt.CompletedArgsReads, 0); // no handler: the arguments are not read

    std::vector<int> statuses;
    int starts = 0;
    Browser->OnNavigationStarting = [&](TCustomEdgeBrowser*, TNavigationStartingEventArgs& args) {
        LPWSTR uri = nullptr;
        args.ArgsInterface()->get_Uri(&uri);
        EXPECT_EQ(TakeString(uri).substr(0, 22), L"https://music.example/");
        ++starts;
    };
    Browser->OnNavigationCompleted = [&](TCustomEdgeBrowser*, bool, COREWEBVIEW2_WEB_ERROR_STATUS status) {
        statuses.push_back(status);
    };
    // The fake takes each status from the digits after "status=". The plain address has none, so
    // it completes with 0, which counts as success.
    for (const wchar_t* uri : {L"https://music.example/", L"https://music.example/?status=9",
                               L"https://music.example/?status=13", L"https://music.example/?status=19"})
        EXPECT_TRUE(Browser->Navigate(uri));
    ASSERT_TRUE(PumpUntil([&] { return statuses.size() == 4; }));
    EXPECT_EQ(statuses, (std::vector<int>{0, 9, 13, 19}));
    EXPECT_EQ(starts, 4);

    std::wstring title;
    Browser->OnDocumentTitleChanged = [&](TCustomEdgeBrowser*, const std::wstring& t) { title = t; };
    Rt.RaiseDocumentTitleChanged(L"Explore");
    EXPECT_EQ(title, L"Explore");
    COREWEBVIEW2_PROCESS_FAILED_KIND failed = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE;
    Browser->OnProcessFailed = [&](TCustomEdgeBrowser*, COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
        failed = kind;
    };
    Rt.RaiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
    EXPECT_EQ(failed, COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
    // Refresh reaches the web view's Reload, which the fake counts.
    Browser->Refresh();
    EXPECT_EQ(Rt.Record.Reloads, 1);
}

TEST_F(EdgeBrowserTest, SettingsScriptsZoomCaptureAndPrinting) {
    // Reading or writing a setting before creation throws EEdgeError with E_FAIL instead of doing
    // nothing.
    for (const auto& call : {+[](TCustomEdgeBrowser& b) { (void)b.ScriptEnabled(); },
                             +[](TCustomEdgeBrowser& b) { b.SetScriptEnabled(false); }}) {
        try {
            call(*Browser);
            ADD_FAILURE() << "settings need the web view";
        } catch (const EEdgeError& e) {
            EXPECT_STREQ(e.what(), "The underlying WebView2 control is not initialized");
            EXPECT_EQ(e.ErrorCode(), E_FAIL);
        }
    }
    ASSERT_EQ(Create(), S_OK);
    Browser->SetDefaultContextMenusEnabled(false);
    Browser->SetZoomControlEnabled(true);
    // The fake stores each setting exactly as the browser passes it.
    EXPECT_EQ(Rt.Record.Settings[L"AreDefaultContextMenusEnabled"], 0);
    EXPECT_EQ(Rt.Record.Settings[L"IsZoomControlEnabled"], -1); // all bits set for true
    EXPECT_FALSE(Browser->DefaultContextMenusEnabled());
    EXPECT_TRUE(Browser->ZoomControlEnabled());

    std::wstring json;
    Browser->OnExecuteScript = [&](TCustomEdgeBrowser*, HRESULT hr, const std::wstring& result) {
        EXPECT_EQ(hr, S_OK);
        json = result;
    };
    // The fake completes every script with Config.ScriptResult, which by default is the JSON
    // string "done".
    Browser->ExecuteScript(L"document.getElementById('play-pause-button').click()");
    ASSERT_TRUE(PumpUntil([&] { return !json.empty(); }));
    EXPECT_EQ(json, L"\"done\"");

    double zoomed = 0;
    Browser->OnZoomFactorChanged = [&](TCustomEdgeBrowser*, double zoom) { zoomed = zoom; };
    // The fake stores the zoom at once, so ZoomFactor reads 1.5 straight away; only the change
    // event waits in the queue.
    Browser->SetZoomFactor(1.5);
    EXPECT_EQ(Browser->ZoomFactor(), 1.5);
    EXPECT_TRUE(PumpUntil([&] { return zoomed == 1.5; }));

    testsupport::ScratchFolder folder;
    HRESULT captured = E_PENDING;
    Browser->OnCapturePreviewCompleted = [&](TCustomEdgeBrowser*, HRESULT hr) { captured = hr; };
    // A file in a folder that does not exist cannot be opened, so the error lands in
    // LastErrorCode.
    Browser->CapturePreview(folder.File(L"missing\\page.png"), TPreviewFormat::PNG);
    EXPECT_LT(Browser->LastErrorCode(), 0);
    Browser->CapturePreview(folder.File(L"page.png"), TPreviewFormat::PNG);
    ASSERT_TRUE(PumpUntil([&] { return captured != E_PENDING; }));
    EXPECT_EQ(captured, S_OK);
    // The fake writes a fixed 8-byte header into the stream; the test checks bytes 1 through 3 of
    // the saved file.
    EXPECT_EQ(testsupport::ReadFileBytes(folder.File(L"page.png")).substr(1, 3), "PNG");

    bool printed = false;
    Browser->OnPrintToPDFCompleted = [&](TCustomEdgeBrowser*, HRESULT, bool ok) { printed = ok; };
    EXPECT_TRUE(Browser->PrintToPDF(folder.File(L"page.pdf"), nullptr));
    EXPECT_TRUE(PumpUntil([&] { return printed; }));
}

// With NewerInterfaces off, the web view answers only the base interface. DownloadStarting cannot
// be subscribed to, and the print and extension calls return false or do nothing without touching
// LastErrorCode.
TEST_F(EdgeBrowserTest, OptionalInterfacesMissing) {
    Rt.Config.NewerInterfaces = false;
    ASSERT_EQ(Create(), S_OK);
    EXPECT_EQ(Rt.ActiveSubscriptions(), 21); // no DownloadStarting
    const HRESULT before = Browser->LastErrorCode();
    bool printed = false;
    Browser->OnPrintCompleted = [&](TCustomEdgeBrowser*, HRESULT, COREWEBVIEW2_PRINT_STATUS) {
        printed = true;
    };
    EXPECT_FALSE(Browser->Print(nullptr));
    EXPECT_FALSE(Browser->ShowPrintUI(TPrintUIDialogKind::Browser));
    EXPECT_FALSE(Browser->CreatePrintSettings());
    EXPECT_EQ(Browser->LastErrorCode(), before);
    Browser->AddExtension(L"C:\\Extensions\\sample");
    EXPECT_TRUE(Browser->GetAllExtensions().empty());
    DrainRuntime();
    EXPECT_FALSE(printed);
    EXPECT_TRUE(Rt.Record.Extensions.empty());
}

// Subscribing twice to the same protocol event replaces the first handler, so only one handler
// exists and the event is delivered once.
TEST_F(EdgeBrowserTest, ProtocolSubscriptionsAreReplacedAndRemovedOnClose) {
    ASSERT_EQ(Create(), S_OK);
    std::vector<std::wstring> received;
    Browser->OnDevToolsProtocolEventReceived = [&](TCustomEdgeBrowser*, const std::wstring& name,
                                                   const std::wstring& json) {
        received.push_back(name + L"=" + json);
    };
    Browser->SubscribeToCDPEvent(L"Page.loadEventFired");
    Browser->SubscribeToCDPEvent(L"Page.loadEventFired");
    EXPECT_EQ(Rt.ActiveProtocolSubscriptions(L"Page.loadEventFired"), 1);
    Rt.RaiseDevToolsEvent(L"Page.loadEventFired", L"{\"timestamp\":1}");
    EXPECT_EQ(received, (std::vector<std::wstring>{L"Page.loadEventFired={\"timestamp\":1}"}));
    Browser->CloseWebView();
    EXPECT_EQ(Rt.ActiveProtocolSubscriptions(L"Page.loadEventFired"), 0);
}

// The fake keeps replaced web views and controllers alive and SubscriptionsByEvent sums over all
// of them. A count of 1 after ReinitializeWebView therefore means the new objects hold the
// handlers and the old ones hold none.
TEST_F(EdgeBrowserTest, EverySubscriptionEndsWithTheWebViewItWasMadeOn) {
    const std::vector<std::wstring> events = {L"NavigationStarting",
                                              L"ContentLoading",
                                              L"SourceChanged",
                                              L"HistoryChanged",
                                              L"NavigationCompleted",
                                              L"FrameNavigationStarting",
                                              L"FrameNavigationCompleted",
                                              L"ScriptDialogOpening",
                                              L"PermissionRequested",
                                              L"ProcessFailed",
                                              L"WebMessageReceived",
                                              L"NewWindowRequested",
                                              L"DocumentTitleChanged",
                                              L"ContainsFullScreenElementChanged",
                                              L"WebResourceRequested",
                                              L"WindowCloseRequested",
                                              L"DownloadStarting",
                                              L"ZoomFactorChanged",
                                              L"MoveFocusRequested",
                                              L"GotFocus",
                                              L"LostFocus",
                                              L"AcceleratorKeyPressed"};
    const auto expectEach = [&](int count, const std::vector<std::wstring>& names) {
        auto held = Rt.SubscriptionsByEvent();
        for (const auto& name : names) {
            SCOPED_TRACE(testing::PrintToString(name));
            EXPECT_EQ(held[name], count);
        }
    };
    ASSERT_EQ(Create(), S_OK);
    Browser->SubscribeToCDPEvent(L"Page.loadEventFired");
    Browser->SubscribeToCDPEvent(L"Network.requestWillBeSent");
    expectEach(1, events);
    expectEach(1, {L"Page.loadEventFired", L"Network.requestWillBeSent"});
    // The +2 are the two protocol event names; no other key may appear in the map.
    EXPECT_EQ(Rt.SubscriptionsByEvent().size(), events.size() + 2); // nothing else

    // A new web view: the old one keeps no handler, the new one has one per event.
    bool recreated = false;
    Browser->OnCreateWebViewCompleted = [&](TCustomEdgeBrowser*, HRESULT) { recreated = true; };
    Browser->ReinitializeWebView();
    ASSERT_TRUE(PumpUntil([&] { return recreated; }));
    expectEach(1, events);
    // Protocol subscriptions are not carried over to the new web view.
    expectEach(0, {L"Page.loadEventFired", L"Network.requestWillBeSent"});

    Browser->SubscribeToCDPEvent(L"Page.loadEventFired");
    Browser->CloseWebView();
    for (const auto& [name, count] : Rt.SubscriptionsByEvent()) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_EQ(count, 0);
    }
}

// The fake names an extension after the last segment of its folder and gives it the id "id-" plus
// that name. Two folders both ending in alpha therefore give two entries with the same name and
// id.
TEST_F(EdgeBrowserTest, ExtensionsByNameAndId) {
    ASSERT_EQ(Create(), S_OK);
    EXPECT_TRUE(Browser->GetAllExtensions().empty());
    Browser->DeleteAllExtensions(); // nothing to do
    Browser->AddExtension(L"C:\\Extensions\\alpha");
    Browser->AddExtension(L"C:\\Other\\alpha");
    Browser->AddExtension(L"C:\\Extensions\\beta");
    ASSERT_TRUE(PumpUntil([&] { return Rt.Record.Extensions.size() == 3; }));
    EXPECT_EQ(Browser->GetAllExtensions(), (std::vector<std::wstring>{L"alpha", L"alpha", L"beta"}));
    EXPECT_EQ(Browser->GetAllExtensionIDs(),
              (std::vector<std::wstring>{L"id-alpha", L"id-alpha", L"id-beta"}));

    Browser->RemoveExtensionByName(L"ALPHA"); // letter case matters
    Browser->RemoveExtensionByName(L"alpha"); // only the first of two
    ASSERT_TRUE(PumpUntil([&] { return Rt.Record.Extensions.size() == 2; }));
    EXPECT_EQ(Browser->GetAllExtensions(), (std::vector<std::wstring>{L"alpha", L"beta"}));
    // Removal by id also needs a pump, because the fake removes the entry in a queued call.
    Browser->RemoveExtensionById(L"id-beta");
    ASSERT_TRUE(PumpUntil([&] { return Rt.Record.Extensions.size() == 1; }));
    Browser->DeleteAllExtensions();
    ASSERT_TRUE(PumpUntil([&] { return Rt.Record.Extensions.empty(); }));
    EXPECT_TRUE(Browser->GetAllExtensions().empty());
}

// Adds a button below the browser so there is a next control to move focus to.
TEST_F(EdgeBrowserTest, FocusKeysAndVisibility) {
    auto* next = new ui::TButton(Form.get());
    next->SetAlign(ui::TAlign::alBottom);
    next->SetParent(Form.get());
    ASSERT_EQ(Create(), S_OK);

    // The form's shortcuts win over the page.
    Form->IsShortCut = [](UINT message, WPARAM key, LPARAM) { return message == WM_KEYDOWN && key == VK_F5; };
    // The accelerator counts as handled only when the form's IsShortCut claims it: F5 on key down
    // yes, key up no, and another key no.
    EXPECT_TRUE(Rt.RaiseAcceleratorKey(COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN, VK_F5));
    EXPECT_FALSE(Rt.RaiseAcceleratorKey(COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP, VK_F5));
    EXPECT_FALSE(Rt.RaiseAcceleratorKey(COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN, 'A'));

    // Focus that comes from the browser is not handed back to it.
    int enters = 0;
    Browser->OnEnter = [&] { ++enters; };
    Rt.Record.FocusMoves.clear();
    // Focus raised by the runtime calls OnEnter but moves no focus back into the controller.
    Rt.RaiseGotFocus();
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(Rt.Record.FocusMoves.empty());
    Browser->SetFocus();
    EXPECT_FALSE(Rt.Record.FocusMoves.empty());
    EXPECT_EQ(Rt.Record.FocusMoves.back(), COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    // A NEXT request from the page moves focus to the next control on the form, the button.
    Rt.RaiseMoveFocusRequested(COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT);
    EXPECT_EQ(::GetFocus(), next->Handle());

    // Minimising hides the browser; restoring shows it only while the control is visible.
    ::SendMessageW(Form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(Rt.Record.IsVisible, FALSE);
    ::SendMessageW(Form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(Rt.Record.IsVisible, TRUE);
    Browser->Hide();
    ::SendMessageW(Form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ::SendMessageW(Form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(Rt.Record.IsVisible, FALSE);
}

// With settings refused, creation never finishes. CloseBrowserProcess then has no web view to
// close and only sets the state back to None.
TEST_F(EdgeBrowserTest, CloseBrowserProcessWithoutAWebViewOnlyResetsTheState) {
    Rt.Config.ProvideSettings = false; // stays Creating
    Browser->CreateWebView();
    DrainRuntime();
    Browser->CloseBrowserProcess();
    EXPECT_EQ(Browser->BrowserControlState(), TBrowserControlState::None);
}
