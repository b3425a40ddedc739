// The main window's creation, layout, browser start and navigation handling.
#include "MainForm.h"

#include "common/StartTimeline.h"

#include "DarkFrame.h"
#include "ShellRules.h"

#include "settings/FormPosition.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

#include <oleauto.h>
#include <shobjidl.h>

namespace melodeck {
namespace {

// Bounds each wait in InitializeWebView to 5000 passes of a 1 ms sleep and a message pump.
constexpr int kWaitPasses = 5000;

HINSTANCE ProgramInstance() {
    return ::GetModuleHandleW(nullptr);
}

} // namespace

// The whole window, browser included, is built inside the constructor.
TMainForm::TMainForm(TShellOptions options) : ui::TForm(nullptr), FOptions(std::move(options)) {
    FormCreate();
}

TMainForm::~TMainForm() {
    // The keys go back while the window still exists.
    if (FMediaKeys)
        FMediaKeys->Release();
    // The browser goes first: its completions must not find the window half gone.
    delete Browser;
    // Null, so later checks such as ApplyZoom's see no browser.
    Browser = nullptr;
}

void TMainForm::BuildLayout() {
    SetColor(ui::clBlack);
    SetFont(ui::FontWith(ui::TFont(), 16, ui::clWhite)); // "Segoe UI"
    SetClientSize(1184, 662);
    MinHeight = 500;
    MinWidth = 400;
    Position = ui::TPosition::poScreenCenter;
    if (HICON icon = ::LoadIconW(ProgramInstance(), L"MAINICON")) {
        ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }

    // Covers the client area over the browser, which CreateBrowser sent to the back;
    // InitializeWebView shows it outside debug mode and BrowserNavigationCompleted hides it.
    StartupLogo = ui::AppendAligned(new ui::TImage(this), this, ui::TAlign::alClient);
    StartupLogo->SetAlignWithMargins(true);
    StartupLogo->SetMargins({50, 50, 50, 50});
    StartupLogo->Picture().LoadFromResource(ProgramInstance(), L"LOGO", RT_RCDATA);
    StartupLogo->Proportional = true;
    StartupLogo->Center = true;
    StartupLogo->Hide();

    BuildErrorPane();
    BuildTray();
    BuildTaskbar();

    // Timers start disabled and are switched on where needed: DelayedUpdateCheck by FormCreate's
    // setting, StartURLLoader to run a navigation from the loop, BrowserRecovery after a crash.
    DelayedUpdateCheck = new ui::TTimer(this);
    DelayedUpdateCheck->SetInterval(2000);
    DelayedUpdateCheck->SetEnabled(false);
    DelayedUpdateCheck->OnTimer = [this] { DelayedUpdateCheckTimer(); };
    StartURLLoader = new ui::TTimer(this);
    StartURLLoader->SetInterval(1);
    StartURLLoader->SetEnabled(false);
    StartURLLoader->OnTimer = [this] { StartURLLoaderTimer(); };
    BrowserRecovery = new ui::TTimer(this);
    BrowserRecovery->SetInterval(500);
    BrowserRecovery->SetEnabled(false);
    BrowserRecovery->OnTimer = [this] { BrowserRecoveryTimer(); };
    PeriodicUpdaterTask = new ui::TTimer(this);
    PeriodicUpdaterTask->SetInterval(2000);
    PeriodicUpdaterTask->OnTimer = [this] { PeriodicUpdaterTaskTimer(); };
    BuildDebugPanel();

    OnResize = [this] { FormResize(); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    AddMessageHook([this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return HandleWindowMessage(message, wParam, lParam, result);
    });
}

void TMainForm::BuildErrorPane() {
    // Shown in place of the browser when a navigation fails or the browser cannot be recovered;
    // Label4 carries the status name.
    ErrorPane = ui::AppendAligned(new ui::TPanel(this), this, ui::TAlign::alClient);
    ErrorPane->SetAlignWithMargins(true);
    ErrorPane->SetMargins({100, 50, 100, 50});
    ErrorPane->Hide();

    // Top-aligned items stack in creation order.
    Image1 = ui::AppendAligned(new ui::TImage(this), ErrorPane, ui::TAlign::alTop);
    Image1->SetHeight(100);
    Image1->Picture().LoadFromResource(ProgramInstance(), L"ERRORPICTURE", RT_RCDATA);
    Image1->Proportional = true;
    Image1->Center = true;
    Label1 = ui::AppendAligned(new ui::TLabel(this), ErrorPane, ui::TAlign::alTop);
    Label1->SetFont(ui::FontWith(Font(), 24, ui::clWhite));
    Label1->SetWordWrap(true);
    Label1->SetCaption(L"Hang on, something didn't work quite right...");
    Label2 = ui::AppendAligned(new ui::TLabel(this), ErrorPane, ui::TAlign::alTop);
    Label2->SetWordWrap(true);
    Label2->SetCaption(L"We're sorry, but something went wrong displaying this page to you");

    const auto commandLink = [this](const wchar_t* caption, const wchar_t* note, int topMargin) {
        auto* button = ui::AppendAligned(new ui::TButton(this), ErrorPane, ui::TAlign::alTop);
        button->SetStyle(ui::TButtonStyle::bsCommandLink);
        button->SetCaption(caption);
        button->SetCommandLinkHint(note);
        button->SetHeight(50);
        button->SetAlignWithMargins(true);
        button->SetMargins({0, topMargin, 0, 0});
        return button;
    };
    // Offline and Re-load both rebuild the web view and go home.
    BtAct_Refresh = commandLink(L"Refresh the page", L"Refresh the currently shown page", 10);
    BtAct_Offline = commandLink(L"Try to enter offline mode", L"Access your downloads offline", 15);
    BtAct_Reload = commandLink(L"Re-load this web-view", L"Re-load the entire web view", 15);
    BtAct_Refresh->OnClick = [this] { Browser->Refresh(); };
    BtAct_Offline->OnClick = [this] { ReloadWebView(); };
    BtAct_Reload->OnClick = [this] { ReloadWebView(); };

    // The status strip sits at the pane's foot; FormResize moves it to the top on short windows.
    Panel1 = ui::AppendAligned(new ui::TPanel(this), ErrorPane, ui::TAlign::alBottom);
    Panel1->SetHeight(40);
    Label3 = ui::AppendAligned(new ui::TLabel(this), Panel1, ui::TAlign::alTop);
    Label3->SetFont(ui::FontWith(Font(), 13, ui::clWhite));
    Label3->SetCaption(L"ERROR STATUS:");
    Label4 = ui::AppendAligned(new ui::TLabel(this), Panel1, ui::TAlign::alTop);
    Label4->SetFont(ui::FontWith(Font(), 13, ui::clGray));
    Label4->SetCaption(L"UNKNOWN_ERROR_STATUS");
}

void TMainForm::FormCreate() {
    // The window is published as soon as it exists, already in its start state: a second start
    // that comes while the rest is built finds it and restores it from the tray.
    InTray = FOptions.StartInTray;
    SetCaption(kAppTitle);
    if (FOptions.WindowCreated)
        FOptions.WindowCreated(Handle());
    // Both settings objects exist before anything below reads them; status.ini values all live in
    // the "status" section.
    FSettings = std::make_unique<vex::TSettingsManager>(FOptions.AppData + L"settings.ini");
    FStatusSettings =
        std::make_unique<vex::TSectionSettingsManager>(FOptions.AppData + L"status.ini", L"status");
    // The browser takes longest to start, so it starts first and the window is built meanwhile.
    // Its completions come through the message loop, which runs no earlier than InitializeWebView.
    CreateBrowser();
    Browser->ReinitializeWebView();
    BuildLayout();
    if (InTray)
        EnterTrayAtStart();
    // Information message boxes of our dialog layer carry the information icon already.
    AddSystemMenuItems();
    vex::PersistFormPosition(*this, FOptions.AppData + L"form-pos.ini", true, false);
    UseDarkWindowFrame(Handle(), true);
    if (FOptions.DebugMode) {
        DebugPanel->BringToFront();
        DebugPanel->Show();
        DebugStat->SetEnabled(true);
    } else {
        // Outside debug mode the debug controls are deleted and their pointers nulled, so
        // ShutDownBrowser's null check skips DebugStat.
        delete DebugPanel;
        DebugPanel = nullptr;
        delete DebugStat;
        DebugStat = nullptr;
    }
    DelayedUpdateCheck->SetEnabled(FSettings->ReadValue(L"app", L"check-updates", true));
    ::SetCurrentProcessExplicitAppUserModelID(kAppId);

    // false: the web view was requested above, so this only waits for it and for the blank
    // navigation.
    InitializeWebView(false);
    UpdateOnlineState();

    // Home, unless playback continues and the stored last location starts with the home URL;
    // offline, always home.
    StartURL = FOptions.HomeURL;
    if (FSettings->ReadValue(L"general", L"continue-playback", true)) {
        const std::wstring last = FSettings->ReadValue(L"last-location", L"session", L"");
        if (StartsWithHome(last, FOptions.HomeURL))
            StartURL = last;
    }
    if (!OnlineShown) // as just asked: the system's answer is slow to come
        StartURL = FOptions.HomeURL;
    // Requested now rather than from the loop once the window shows: the page loads while the
    // window is shown.
    StartURLLoaderTimer();
}

void TMainForm::CreateBrowser() {
    Browser = new TMainBrowser(this);
    // Sent to the back so the logo and the error pane, built later, lie over it.
    Browser->SetParent(this);
    Browser->SetAlign(ui::TAlign::alClient);
    Browser->SendToBack();
    Browser->AreBrowserExtensionsEnabled = true;
    // IsNavigating is set here and cleared in BrowserNavigationCompleted; InitializeWebView waits
    // on it.
    Browser->OnNavigationStarting = [this](browser::TCustomEdgeBrowser*,
                                           browser::TNavigationStartingEventArgs&) { IsNavigating = true; };
    Browser->OnNavigationCompleted = [this](browser::TCustomEdgeBrowser*, bool,
                                            COREWEBVIEW2_WEB_ERROR_STATUS status) {
        BrowserNavigationCompleted(status);
    };
    Browser->OnCreateWebViewCompleted = [this](browser::TCustomEdgeBrowser*, HRESULT) {
        BrowserCreateWebViewCompleted();
    };
    Browser->OnProcessFailed = [this](browser::TCustomEdgeBrowser*, COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
        BrowserProcessFailed(kind);
    };
    Browser->UserDataFolder = FOptions.AppData + L"Browser\\";
}

// Hides the error pane, shows the logo, waits up to kWaitPasses for the web view, then navigates
// to about:blank and waits until that navigation starts. Either wait ends quietly when its passes
// run out.
void TMainForm::InitializeWebView(bool createWebView) {
    if (!FOptions.DebugMode)
        StartupLogo->Show();
    Browser->Show();
    ErrorPane->Hide();
    if (!FOptions.DebugMode) {
        // Out of sight above the client area while the start page loads.
        const ui::TRect client = ClientRect();
        Browser->SetAlign(ui::TAlign::alNone);
        // Moved up by its own height: a 1184 by 662 client gives bounds (0, -662, 1184, 662).
        // BrowserNavigationCompleted restores client alignment once RealignOnComplete is set.
        Browser->SetBounds(0, -client.Height(), client.Width(), client.Height());
    }
    if (createWebView) {
        // Cleared before the request so the wait below ends only on this creation's completion.
        WebViewCreated = false;
        Browser->ReinitializeWebView();
    }
    ui::Application().ProcessMessages();
    for (int i = 0; i < kWaitPasses && !WebViewCreated; ++i) {
        ::Sleep(1);
        ui::Application().ProcessMessages();
    }
    Browser->Navigate(L"about:blank");
    for (int i = 0; i < kWaitPasses && !IsNavigating; ++i) {
        ::Sleep(1);
        ui::Application().ProcessMessages();
    }
}

void TMainForm::ReloadWebView() {
    // Always goes home, and through the timer so the navigation is made from the loop.
    InitializeWebView();
    StartURL = FOptions.HomeURL;
    StartURLLoader->SetEnabled(true);
}

void TMainForm::NavigateHome() {
    Browser->Navigate(FOptions.HomeURL);
}

void TMainForm::StartURLLoaderTimer() {
    // Disabled first so it runs once per enabling; the two flags are consumed by the next
    // navigation completion.
    StartURLLoader->SetEnabled(false);
    vex::timeline::Mark("start page requested");
    HideLogoOnComplete = true;
    RealignOnComplete = true;
    Browser->Navigate(StartURL);
}

void TMainForm::BrowserCreateWebViewCompleted() {
    // Set even when creation failed, so InitializeWebView's wait ends either way.
    WebViewCreated = true;
    if (!Browser->WebViewCreated())
        return; // nothing to configure; the navigation that follows shows the error
    if (FOptions.DebugMode) {
        Browser->OpenDevTools();
    } else {
        Browser->SetDefaultContextMenusEnabled(false);
        Browser->SetBuiltInErrorPageEnabled(false);
        Browser->SetDevToolsEnabled(false);
        Browser->SetStatusBarEnabled(false);
        Browser->SetZoomControlEnabled(false);
    }
    // The version check runs before SyncExtensions, so a reset never removes what was just
    // installed; the stored zoom passes through LimitZoom.
    SyncExtensionVersion();
    ApplyZoom(FSettings->ReadValue(L"zoom", L"accessibility", 1.0));
    SyncExtensions();
    SyncMediaKeys();
    vex::timeline::Mark("web view configured");
}

void TMainForm::BrowserNavigationCompleted(int status) {
    IsNavigating = false;
    if (RealignOnComplete) {
        RealignOnComplete = false;
        Browser->SetAlign(ui::TAlign::alClient);
        Realign();
    }
    // HideLogoOnComplete stays set, so any later completion, such as one after a recovery showed
    // the logo, hides it again.
    if (HideLogoOnComplete) {
        FirstLoadDone = true;
        StartupLogo->Hide();
    }
    // ShowsPage decides from the web error status whether the page or the error pane is shown.
    if (ShowsPage(status)) {
        Browser->Show();
        ErrorPane->Hide();
    } else {
        Browser->Hide();
        ErrorPane->Show();
        Label4->SetCaption(ErrorStatusName(status));
    }
}

void TMainForm::DelayedUpdateCheckTimer() {
    if (InTray)
        return; // tried again at the next tick, once the window is back
    DelayedUpdateCheck->SetEnabled(false);
    SYSTEMTIME time{};
    ::GetLocalTime(&time);
    double now = 0;
    ::SystemTimeToVariantTime(&time, &now);
    if (!UpdateCheckDue(FStatusSettings->ReadValue(L"last-update-check", 0.0), now))
        return;
    // Written before the query, so that a failing one is not repeated the same day.
    FStatusSettings->WriteValue(L"last-update-check", now);
    DoUpdateCheck(false);
}

void TMainForm::ApplyZoom(double zoom) {
    // Browser is null once ShutDownBrowser has run.
    if (Browser)
        Browser->SetZoomFactor(LimitZoom(zoom));
}

void TMainForm::ShutDownBrowser() {
    // Timers stop first so none fires into a browser that is being deleted; the null check covers
    // the debug timer deleted outside debug mode.
    for (ui::TTimer* timer :
         {DelayedUpdateCheck, DebugStat, StartURLLoader, PeriodicUpdaterTask, BrowserRecovery})
        if (timer)
            timer->SetEnabled(false);
    FMediaKeys->Release(); // nothing may run against the browser that goes now
    if (!Browser)
        return;
    Browser->CloseBrowserProcess();
    delete Browser;
    Browser = nullptr;
}

void TMainForm::FormResize() {
    if (!ErrorPane || !Panel1)
        return;
    // 600 pixels of client height decide the layout: the 662-high start size keeps the status
    // strip at the bottom with 100-pixel margins; below 600 it moves to the top and the margins
    // shrink to 50 and 15.
    if (ClientHeight() >= 600) {
        Panel1->SetAlign(ui::TAlign::alBottom);
        ErrorPane->SetMargins({100, 100, 100, 100});
    } else {
        Panel1->SetAlign(ui::TAlign::alTop);
        ErrorPane->SetMargins({50, 15, 50, 15});
    }
}

} // namespace melodeck
