/*
 * Builds the settings dialog in three columns over a bottom bar and ties each control to the main
 * form's settings store or actions. The constructor lays out the controls with fixed pixel bounds.
 * FormCreate then loads the stored values into them and only afterwards attaches the handlers, so
 * loading writes nothing back. Check boxes and the zoom slider write their setting as soon as the
 * user changes them. The buttons call into the main form for update checks, extension resets and
 * the browser shutdown before a full data reset, which ends the process through EndProcess.
 */
#include "SettingsForm.h"

#include "DarkFrame.h"
#include "MainForm.h"
#include "ShellRules.h"
#include "ShortcutLink.h"

#include "common/FolderRemoval.h"
#include "common/ScopeExit.h"
#include "common/Vex.Windows.h"
#include "common/WinError.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

namespace melodeck {
namespace {

constexpr ui::TColor kBarColor = RGB(21, 21, 21);
constexpr int kColumnWidth = 313;

} // namespace

TSettingsForm::TSettingsForm(TMainForm& mainForm) : ui::TForm(&mainForm), FMain(mainForm) {
    // Default end for a full reset: ExitProcess stops the process at once with code 0, skipping
    // the usual window teardown; as a member it can be replaced before Button6Click runs.
    EndProcess = [] { ::ExitProcess(0); };
    // Layout must come first, because FormCreate sets values and captions on the controls created
    // here.
    BuildLayout();
    FormCreate();
}

void TSettingsForm::BuildLayout() {
    SetCaption(L"Settings");
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    SetColor(ui::clBlack);
    SetFont(ui::FontWith(ui::TFont(), 12, ui::clWhite)); // "Segoe UI"
    // 944 by 611 fits the columns (313 + 2 + 313 + 2 + 314 pixels) and the 551-pixel body plus the
    // 60-pixel bottom bar.
    SetClientSize(944, 611);
    Position = ui::TPosition::poOwnerFormCenter;

    const auto panel = [this](int left, int top, int width, int height, ui::TColor color) {
        auto* p = new ui::TPanel(this);
        p->SetParent(this);
        p->SetBounds(left, top, width, height);
        p->SetColor(color);
        return p;
    };
    // Two-pixel dividers: the second starts at 2 * 313 + 2 = 628, one column after the first
    // divider's right edge.
    panel(kColumnWidth, 0, 2, 551, kBarColor);
    panel(2 * kColumnWidth + 2, 0, 2, 551, kBarColor);
    auto* bottom = panel(0, 551, 944, 60, kBarColor);

    // Height is size + 10, so a 16-point heading gets 26 pixels; size 11 gives gray note text,
    // every other size white.
    const auto label = [this](int left, int top, const std::wstring& text, int size = 12, int width = 260) {
        auto* l = new ui::TLabel(this);
        l->SetParent(this);
        l->SetFont(ui::FontWith(Font(), size, size == 11 ? ui::clGray : ui::clWhite));
        l->SetBounds(left, top, width, size + 10);
        l->SetCaption(text);
        return l;
    };
    // An 18-pixel box whose caption is a separate label 24 pixels to its right; the returned box
    // itself carries no text.
    const auto check = [this, &label](int left, int top, const std::wstring& text) {
        auto* box = new ui::TCheckBox(this);
        box->SetParent(this);
        box->SetBounds(left, top, 18, 18);
        label(left + 24, top, text, 12, 260);
        return box;
    };
    // Command-link button on the given parent, 40 pixels high without a note and 58 with one;
    // longer notes need a later resize, as Button6 gets.
    const auto link = [this](ui::TWinControl* parent, int left, int top, int width,
                             const std::wstring& caption, const std::wstring& note) {
        auto* b = new ui::TButton(this);
        b->SetParent(parent);
        b->SetStyle(ui::TButtonStyle::bsCommandLink);
        b->SetCaption(caption);
        b->SetCommandLinkHint(note);
        b->SetBounds(left, top, width, note.empty() ? 40 : 58);
        return b;
    };

    // Left column.
    int x = 24;
    label(x, 20, L"Startup", 16);
    CheckBox1 = check(x, 52, L"Open at logon");
    CheckBox2 = check(x + 24, 80, L"Start minimized");
    CheckBox2->SetChecked(true);
    label(x, 124, L"General", 16);
    CheckBox3 = check(x, 156, L"Minimize to tray when closed");
    CheckBox3->SetChecked(true);
    CheckBox4 = check(x, 184, L"Continue playback after re-opening the app");
    CheckBox4->SetChecked(true);
    label(x, 228, L"Accessibility", 16);
    label(x, 260, L"Zoom");
    TrackBar1 = new ui::TTrackBar(this);
    TrackBar1->SetParent(this);
    TrackBar1->SetBounds(x + 50, 254, 190, 30);
    // 50 to 400 percent; the position divided by 100 is the zoom, matching ApplyZoom's 0.5 to 4
    // limit.
    TrackBar1->SetRange(50, 400);
    TrackBar1->SetFrequency(50);
    TrackBar1->SetPosition(100);
    Label19 = label(x + 244, 260, L"100%", 12, 50);
    label(x, 304, L"Application", 16);
    CheckBox5 = check(x, 336, L"Check for updates once every day");
    CheckBox5->SetChecked(true);
    Button4 = link(this, x - 8, 368, 280, L"Check for updates now", L"");

    // Middle column.
    x = kColumnWidth + 26;
    label(x, 20, L"Browser extensions", 16);
    ListBox1 = new ui::TListBox(this);
    ListBox1->SetParent(this);
    ListBox1->SetBounds(x, 52, 262, 140);
    for (const wchar_t* line : {L"uBlock Origin", L"Adblocker", L"", L"DuzedEviv for Melodeck\u2122",
                                L"Zezozozo Rideruz", L"by the Zezozozo Rideruz authors"})
        ListBox1->AddItem(line);
    ListBox1->SetEnabled(false); // fixed text, nothing to select
    label(x, 212, L"Troubleshooting", 16);
    Button5 = link(this, x - 8, 244, 280, L"Remove all extensions",
                   L"Uninstall all extensions added to the web view");
    Button6 =
        link(this, x - 8, 308, 280, L"Reset settings to default",
             L"Reset the application's settings to default and delete all data. This will log you out and "
             L"clear any preferences");
    Button6->SetHeight(76);
    Button7 =
        link(this, x - 8, 390, 280, L"Browse extensions...", L"Open the directory of extensions to install");

    // Right column.
    x = 2 * kColumnWidth + 28;
    label(x, 20, L"About", 16);
    label(x, 52, L"Melodeck", 19);
    label(x, 82, L"Made by Vantrel Software");
    Label12 = label(x, 104, L"Version x,x");
    auto* disclaimer = label(x, 134, L"", 11, 270);
    disclaimer->SetAutoSize(false);
    disclaimer->SetWordWrap(true);
    disclaimer->SetBounds(x, 134, 270, 64);
    disclaimer->SetCaption(L"Melodeck is an unofficial program. It is not made, endorsed or supported by the "
                           L"music service whose web application it shows, nor affiliated with its owner.");
    Button2 = link(this, x - 8, 210, 280, L"Official site", L"Visit the official site");
    Button3 = link(this, x - 8, 274, 280, L"Give feedback", L"Leave feeedback on the repository");

    // Placed on the bottom bar at 944 - 150 = 794, which leaves 20 pixels to the right edge.
    Button1 = link(bottom, 944 - 150, 10, 130, L"Done", L"");
    Button1->Default = true;
    Button1->ModalResult = ui::mrOk;
    // Shown modally, the mrOk result closes the dialog; shown modeless, it has to be closed
    // explicitly.
    Button1->OnClick = [this] {
        if (!Modal())
            Close();
    };
}

void TSettingsForm::FormCreate() {
    Label12->SetCaption(L"Version " + AppVersion().ToString());
    UseDarkWindowFrame(Handle(), true);
    auto& settings = FMain.Settings();
    // The logon box shows whether the shortcut file exists, not a stored value.
    CheckBox1->SetChecked(::GetFileAttributesW(StartupShortcutPath().c_str()) != INVALID_FILE_ATTRIBUTES);
    CheckBox2->SetChecked(settings.ReadValue(L"start-minimized", L"startup", true));
    CheckBox3->SetChecked(settings.ReadValue(L"minimize-to-tray", L"general", true));
    CheckBox4->SetChecked(settings.ReadValue(L"general", L"continue-playback", true));
    CheckBox5->SetChecked(settings.ReadValue(L"app", L"check-updates", true));
    TrackBar1->SetPosition(ZoomSliderPosition(settings.ReadValue(L"zoom", L"accessibility", 1.0)));
    Label19->SetCaption(std::to_wstring(TrackBar1->Position()) + L"%");

    // Setting the controls above sent no notifications: what follows reacts to the user only.
    CheckBox1->OnClick = [this] { ApplyStartupShortcut(); };
    CheckBox2->OnClick = [this] {
        FMain.Settings().WriteValue(L"start-minimized", L"startup", CheckBox2->Checked());
        ApplyStartupShortcut();
    };
    CheckBox3->OnClick = [this] {
        FMain.Settings().WriteValue(L"minimize-to-tray", L"general", CheckBox3->Checked());
    };
    CheckBox4->OnClick = [this] {
        FMain.Settings().WriteValue(L"general", L"continue-playback", CheckBox4->Checked());
    };
    CheckBox5->OnClick = [this] {
        FMain.Settings().WriteValue(L"app", L"check-updates", CheckBox5->Checked());
    };
    // Each move writes and applies the zoom at once: position 150 stores 1.5 and zooms the page to
    // 150%.
    TrackBar1->OnChange = [this] {
        const int position = TrackBar1->Position();
        Label19->SetCaption(std::to_wstring(position) + L"%");
        FMain.Settings().WriteValue(L"zoom", L"accessibility", position / 100.0);
        FMain.ApplyZoom(position / 100.0);
    };
    Button2->OnClick = [this] { vex::ExecuteProgram(FMain.Options().WebsiteURL, true, L"", false, L""); };
    Button3->OnClick = [this] { vex::ExecuteProgram(FMain.Options().FeedbackURL, true, L"", false, L""); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button7->OnClick = [this] { Button7Click(); };
}

// Recreates the shortcut on each call, so its arguments follow the start-minimized box (checked
// gives -tray). Removal checks for the file first, so a missing shortcut is no error; a failed
// delete raises the OS error.
void TSettingsForm::ApplyStartupShortcut() {
    const std::wstring path = StartupShortcutPath();
    if (CheckBox1->Checked()) {
        CreateShortcutLink(vex::RunningExecutablePath(), path, L"Melodeck",
                           CheckBox2->Checked() ? L"-tray" : L"");
    } else if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (!::DeleteFileW(path.c_str()))
            vex::RaiseLastOSError();
    }
}

void TSettingsForm::Button4Click() {
    Button4->SetEnabled(false);
    // Lets the disabled state paint before DoUpdateCheck runs within this call; the scope guard
    // re-enables the button even if the check throws.
    ui::Application().ProcessMessages();
    const auto enable = vex::ScopeExit([button = Button4] { button->SetEnabled(true); });
    FMain.DoUpdateCheck(true);
}

void TSettingsForm::Button5Click() {
    if (ui::MessageDlg(
            L"Are you sure you want to remove all of the installed extensions of the web view? They will be "
            L"re-installed from the Extensions folder in the apps directory",
            ui::TMsgDlgType::mtWarning, ui::TMsgDlgButtons::mbYesNo) == ui::mrYes)
        FMain.ResetExtensions();
}

void TSettingsForm::Button6Click() {
    if (ui::MessageDlg(
            L"Are you sure you want to delete all your settings, preferences and reset the web view to "
            L"default? This action once executed cannot be undone",
            ui::TMsgDlgType::mtWarning, ui::TMsgDlgButtons::mbYesNo) != ui::mrYes)
        return;
    // Nothing may call into the browser while the closing message shows.
    FMain.ShutDownBrowser();
    try {
        // Drops AppData's last character, its closing separator, so the call names the folder
        // itself.
        vex::DeleteFolderTree(FMain.Options().AppData.substr(0, FMain.Options().AppData.size() - 1));
    } catch (const std::exception&) {
        // What is in use stays; the program closes all the same.
    }
    ui::MessageDlg(L"The application will now close to finalize the deletion process.",
                   ui::TMsgDlgType::mtInformation, ui::TMsgDlgButtons::mbOK);
    // Ends the process instead of returning, since the browser is shut down and its data folder
    // removed.
    EndProcess();
}

void TSettingsForm::Button7Click() {
    const std::wstring folder = FMain.Options().AppFolder + L"Extensions\\";
    // Opens the folder in the shell when it exists; otherwise the warning shows the expected path
    // on its own line.
    if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        vex::ExecuteProgram(folder, true, L"", false, L"");
    else
        ui::MessageDlg(L"The extensions directroy does not exist.\r" + folder, ui::TMsgDlgType::mtWarning,
                       ui::TMsgDlgButtons::mbOK);
}

} // namespace melodeck
