#pragma once
// Melodeck's only window: the browser with the music web app, the start-up logo, the error
// pane, the debug panel, the tray icon and menu, taskbar buttons and the periodic page poll.
#include <memory>
#include <string>
#include <vector>

#include "MainBrowser.h"
#include "MediaKeys.h"
#include "ShellEnvironment.h"
#include "ShellRules.h"

#include "common/WinHandles.h"
#include "settings/Vex.IniSettings.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "ui/Taskbar.h"
#include "ui/Timers.h"
#include "ui/TrayIcon.h"

namespace melodeck {

class TMainForm : public ui::TForm {
public:
    explicit TMainForm(TShellOptions options);
    ~TMainForm() override;

    void ResetExtensions();
    void DoUpdateCheck(bool notifyStatus);
    void OpenSettings();
    // The page zoom, limited to 0.5 to 4 (a value that is no number: 1) whatever the settings say.
    void ApplyZoom(double zoom);
    // Stops the timers and frees the browser (its process ended first), for a reset of all data.
    void ShutDownBrowser();

    // Part of the tray state machine, public for the program entry and the tests.
    void MinimizeToTray();
    void RestoreFromTray();
    void QuitApplication();
    void EnterTrayAtStart();
    bool InTray = false;

    const TShellOptions& Options() const { return FOptions; }
    vex::TSettingsManager& Settings() { return *FSettings; }

    // The window's parts, as laid out at creation.
    TMainBrowser* Browser = nullptr;
    ui::TImage* StartupLogo = nullptr;
    ui::TPanel* ErrorPane = nullptr;
    ui::TImage* Image1 = nullptr;
    ui::TLabel* Label1 = nullptr;
    ui::TLabel* Label2 = nullptr;
    ui::TButton* BtAct_Refresh = nullptr;
    ui::TButton* BtAct_Offline = nullptr;
    ui::TButton* BtAct_Reload = nullptr;
    ui::TPanel* Panel1 = nullptr;
    ui::TLabel* Label3 = nullptr;
    ui::TLabel* Label4 = nullptr;
    ui::TPanel* DebugPanel = nullptr;
    ui::TTrayIcon* TrayIcon = nullptr;
    ui::TPopupMenu* TrayMenu = nullptr;
    ui::TMenuItem* ShowMelodeck1 = nullptr;
    ui::TMenuItem* MinimizetoTray1 = nullptr;
    ui::TTimer* DelayedUpdateCheck = nullptr;
    ui::TTimer* DebugStat = nullptr;
    ui::TTimer* StartURLLoader = nullptr;
    ui::TTimer* PeriodicUpdaterTask = nullptr;
    ui::TTimer* BrowserRecovery = nullptr;
    ui::TTaskbar* Taskbar1 = nullptr;
    ui::TActionList* ActionList1 = nullptr;
    ui::TAction* ActionPrev = nullptr;
    ui::TAction* ActionPlayPause = nullptr;
    ui::TAction* ActionNext = nullptr;
    // The keyboard's media keys, which run the taskbar buttons' actions.
    const TMediaKeys& MediaKeys() const { return *FMediaKeys; }
    // Automatic recoveries of a failed browser left this minute.
    TRecoveryBudget& RecoveryBudget() { return FRecoveryBudget; }

    // Page state (see the creation sequence and the navigation handlers).
    std::wstring StartURL;
    bool WebViewCreated = false;
    bool IsNavigating = false;
    bool FirstLoadDone = false;
    bool RealignOnComplete = false;
    bool HideLogoOnComplete = false;
    bool PlayingShown = false;
    bool OnlineShown = true;

    static constexpr UINT kReloadCommand = 1000, kMinimizeCommand = 1001, kSettingsCommand = 1002;

private:
    // Creation and the browser's page lifecycle.
    void FormCreate();
    void BuildLayout();
    void BuildErrorPane();
    void BuildTray();
    void BuildTaskbar();
    void BuildDebugPanel();
    void CreateBrowser();
    // Builds the view's start state and waits for the web view, creating it unless already begun.
    void InitializeWebView(bool createWebView = true);
    void ReloadWebView();
    void NavigateHome();
    void FormResize();
    void StartURLLoaderTimer();
    void BrowserCreateWebViewCompleted();
    void BrowserNavigationCompleted(int webErrorStatus);

    // A browser or page process that ends is replaced by a new one at the page shown.
    void BrowserProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
    void BrowserRecoveryTimer();
    TRecoveryBudget FRecoveryBudget;
    std::wstring FRecoverURL;

    // Playback control and page state.
    void MediaPrevious();
    void MediaPlayPause();
    void MediaNext();
    void PeriodicUpdaterTaskTimer();
    bool IsPlaying(int timeoutMs = 100);
    void UpdatePlayState();
    void SyncMediaKeys();
    void MediaKeyPressed(TMediaKey key);

    // The daily update check.
    void DelayedUpdateCheckTimer();
    bool FUpdateCheckRunning = false;

    // Extension synchronisation.
    void SyncExtensionVersion();
    void SyncExtensions();

    // Tray, close and window chrome.
    void AddSystemMenuItems();
    bool HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void FormCloseQuery(bool& canClose);
    void TrayIconDblClick();
    void ShowTrayState();
    void UpdateOnlineState();
    void BringWindowToFront();

    TShellOptions FOptions;
    std::unique_ptr<vex::TSettingsManager> FSettings;
    std::unique_ptr<vex::TSectionSettingsManager> FStatusSettings;
    std::unique_ptr<TMediaKeys> FMediaKeys;
    // Icons made from the program's resources, owned here.
    std::vector<vex::UniqueIcon> FIcons;
    HICON FPlayIcon = nullptr, FPauseIcon = nullptr;
    // The last single click on the tray icon brought the window back from the tray.
    bool FClickRestored = false;
};

// The names installed from the extensions folder, one per line (ANSI, CR LF after each).
std::vector<std::wstring> LoadKnownExtensions(const std::wstring& file);
// Raises vex::ESettingsError "Unable to write to <file>" and leaves the old list as it was when
// the write fails.
void SaveKnownExtensions(const std::wstring& file, const std::vector<std::wstring>& names);

} // namespace melodeck
