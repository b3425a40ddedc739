// The tray icon and menu, the close decision, the system menu, activation focus, the offline
// title and bringing the window forward.
#include "MainForm.h"

#include "SettingsForm.h"
#include "ShellRules.h"

#include "settings/FormPosition.h"
#include "shell/Vex.Instances.h"
#include "common/Vex.Windows.h"

#include <utility>

namespace melodeck {

// The menu is built before the icon so the icon can take it. ShowTrayState runs once both state
// items exist, so they match InTray even if EnterTrayAtStart ran earlier.
void TMainForm::BuildTray() {
    TrayMenu = new ui::TPopupMenu(this);
    ShowMelodeck1 = TrayMenu->Add(L"Show Melodeck", [this] { RestoreFromTray(); });
    ShowMelodeck1->Default = true;
    MinimizetoTray1 = TrayMenu->Add(L"Minimize to Tray", [this] { MinimizeToTray(); });
    ShowTrayState();
    TrayMenu->Add(L"-");
    TrayMenu->Add(L"Explore", [this] {
        Browser->Navigate(FOptions.HomeURL + L"explore");
        RestoreFromTray();
    });
    TrayMenu->Add(L"Your Library", [this] {
        Browser->Navigate(FOptions.HomeURL + L"library");
        RestoreFromTray();
    });
    TrayMenu->Add(L"-");
    TrayMenu->Add(L"Settings...", [this] {
        RestoreFromTray();
        OpenSettings();
    });
    TrayMenu->Add(L"-");
    TrayMenu->Add(L"Give feedback...",
                  [this] { vex::ExecuteProgram(FOptions.FeedbackURL, true, L"", false, L""); });
    TrayMenu->Add(L"-");
    TrayMenu->Add(L"Exit", [this] { QuitApplication(); });

    TrayIcon = new ui::TTrayIcon(this);
    TrayIcon->SetHint(kAppTitle);
    TrayIcon->PopupMenu = TrayMenu;
    // The small-icon size comes from the system metrics. A loaded icon is kept in FIcons and set
    // on the tray icon; if loading fails, no image is set.
    if (HICON icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                                     ::GetSystemMetrics(SM_CXSMICON),
                                                     ::GetSystemMetrics(SM_CYSMICON), 0))) {
        FIcons.emplace_back(icon);
        TrayIcon->SetIcon(icon);
    }
    TrayIcon->OnDblClick = [this] { TrayIconDblClick(); };
    // A single click brings a hidden window back too, as users expect of a tray icon. When that
    // click began a double click, the double click leaves the window as it came back.
    TrayIcon->OnClick = [this] {
        // Records whether this click did the restoring. TrayIconDblClick reads and clears the
        // flag, so a double click whose first click restored the window does not also force it
        // forward.
        FClickRestored = InTray;
        if (InTray)
            RestoreFromTray();
    };
}

void TMainForm::ShowTrayState() {
    if (!ShowMelodeck1)
        return; // the menu is not built yet: it takes the state when it is
    // Exactly one of the two items shows: "Show" while in the tray, "Minimize" otherwise.
    ShowMelodeck1->Visible = InTray;
    MinimizetoTray1->Visible = !InTray;
}

void TMainForm::MinimizeToTray() {
    // Both transitions return early when already in the wanted state, so repeated calls do not
    // hide or show twice.
    if (InTray)
        return;
    InTray = true;
    Hide();
    ShowTrayState();
}

void TMainForm::RestoreFromTray() {
    if (!InTray)
        return;
    InTray = false;
    Show();
    ShowTrayState();
}

void TMainForm::EnterTrayAtStart() {
    // Only the flag and the menu change here; the window is not hidden by this call.
    InTray = true;
    ShowTrayState();
}

void TMainForm::QuitApplication() {
    // With InTray true, FormCloseQuery skips its minimise branch and goes on to save the position
    // and the last location.
    InTray = true; // the close query must not turn this into a minimise
    Close();
}

void TMainForm::OpenSettings() {
    // The dialog lives on the stack: ShowModal returns only when it closes, and the dialog is
    // destroyed on return.
    TSettingsForm dialog(*this);
    dialog.ShowModal();
}

void TMainForm::AddSystemMenuItems() {
    // Without a system menu nothing is added.
    HMENU menu = SystemMenu();
    if (!menu)
        return;
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kReloadCommand, L"Reload web view");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kMinimizeCommand, L"Minimize to tray");
    ::AppendMenuW(menu, MF_STRING, kSettingsCommand, L"Settings");
}

bool TMainForm::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The media keys see every message first; one they handle goes no further.
    if (FMediaKeys && FMediaKeys->HandleMessage(message, wParam, lParam, result))
        return true;
    switch (message) {
    case WM_DESTROY:
        if (FMediaKeys)
            FMediaKeys->Release();
        // Returning false lets the default WM_DESTROY handling run after the media keys are
        // released.
        return false;
    case vex::WM_SHOWINSTANCE:
        // Sent by a second start through ShowOtherInstance; restoring does nothing if the window
        // is not in the tray.
        RestoreFromTray();
        result = 0;
        return true;
    case WM_SYSCOMMAND:
        // Only the system's own SC_ commands keep flags in the low four bits; ours come as they
        // were appended.
        switch (wParam) {
        case kReloadCommand:
            ReloadWebView();
            break;
        case kMinimizeCommand:
            MinimizeToTray();
            break;
        case kSettingsCommand:
            OpenSettings();
            break;
        }
        return false; // the default handling follows for every command
    case WM_ACTIVATE: {
        // The default activation runs first. Focus then moves into the browser only when the
        // window was activated, is not minimised and the browser is visible. Any exception is
        // swallowed, so activation always completes.
        result = DefaultHandler(message, wParam, lParam);
        const WORD state = LOWORD(wParam);
        try {
            if ((state == WA_ACTIVE || state == WA_CLICKACTIVE) && !::IsIconic(Handle()) && Browser &&
                Browser->Visible())
                if (ICoreWebView2Controller* controller = Browser->ControllerInterface())
                    controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
        } catch (...) {
        }
        return true;
    }
    }
    return false;
}

void TMainForm::FormCloseQuery(bool& canClose) {
    // Closing becomes a minimise only after the first load, when not already in the tray, outside
    // debug mode, and when the setting allows it (true by default).
    if (FirstLoadDone && !InTray && !FOptions.DebugMode &&
        FSettings->ReadValue(L"minimize-to-tray", L"general", true)) {
        MinimizeToTray();
        canClose = false;
        return;
    }
    // Only a real close reaches here. The last location is stored only when it lies under the home
    // address; otherwise an empty value replaces any earlier one.
    vex::PersistFormPosition(*this, FOptions.AppData + L"form-pos.ini", false, true);
    const std::wstring location = Browser ? Browser->LocationURL() : std::wstring();
    FSettings->WriteValue(L"last-location", L"session",
                          StartsWithHome(location, FOptions.HomeURL) ? location : std::wstring());
}

void TMainForm::TrayIconDblClick() {
    // Reads and clears the single-click flag in one step, so it never carries over to a later
    // double click.
    const bool clickRestored = std::exchange(FClickRestored, false);
    if (InTray)
        RestoreFromTray();
    else if (!clickRestored)
        BringWindowToFront();
}

void TMainForm::BringWindowToFront() {
    // First restores a minimised window, then brings it to the top and redraws its frame and
    // children.
    const HWND window = Handle();
    ::SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    ::SetForegroundWindow(window);
    ::SetActiveWindow(window);
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    ::RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
}

void TMainForm::UpdateOnlineState() {
    const bool online = FOptions.IsOnline();
    // The caption changes only when the state flips, so repeated calls with the same state do
    // nothing.
    if (online == OnlineShown)
        return;
    SetCaption(online ? kAppTitle : L"Melodeck (Offline)");
    OnlineShown = online;
}

} // namespace melodeck
