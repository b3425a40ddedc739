// The settings dialog against the main window with its real browser: opening from the stored
// settings, changes written through, the start-at-logon shortcut, the resets.
#include "ShellTestSupport.h"

#include "shell/SettingsForm.h"
#include "shell/ShortcutLink.h"
#include "ui/Graphics.h"

#include <commctrl.h>
#include <objbase.h>
#include <shobjidl.h>

#include <filesystem>

using shelltest::ShellFixture;
using uitest::PumpUntil;

namespace {

// Opens the settings dialog over the fixture's main window; COM is initialised for reading shell
// links, and any start-at-logon shortcut is deleted before and after each test so that none is
// already present to tick "Open at logon".
class SettingsDialog : public ShellFixture {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ::DeleteFileW(melodeck::StartupShortcutPath().c_str());
    }
    // The dialog is destroyed before ShellFixture::TearDown closes the main window it was built
    // on.
    void TearDown() override {
        Dialog.reset();
        ::DeleteFileW(melodeck::StartupShortcutPath().c_str());
        ShellFixture::TearDown();
    }
    // Any earlier dialog is destroyed first, so each Open reads the stored settings afresh.
    melodeck::TSettingsForm& Open() {
        Dialog.reset();
        Dialog = std::make_unique<melodeck::TSettingsForm>(*Form);
        Dialog->Show();
        return *Dialog;
    }
    // A change as the user makes it: a click on the control.
    static void Click(ui::TWinControl* control) { ::SendMessageW(control->Handle(), BM_CLICK, 0, 0); }
    // TBM_SETPOS moves the thumb without notifying the parent, so WM_HSCROLL is sent to the dialog
    // as the trackbar's own notification to run its handler.
    void Slide(int position) {
        ::SendMessageW(Dialog->TrackBar1->Handle(), TBM_SETPOS, TRUE, position);
        ::SendMessageW(Dialog->Handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                       reinterpret_cast<LPARAM>(Dialog->TrackBar1->Handle()));
    }
    // Reads settings.ini directly, so the result shows what the dialog wrote; a missing key reads
    // as true.
    bool Ticked(const wchar_t* name, const wchar_t* section) {
        return vex::TSettingsManager(Data.File(L"settings.ini")).ReadValue(name, section, true);
    }
    // The arguments of the start-at-logon shortcut; nullopt when there is none.
    std::optional<std::wstring> ShortcutArguments() {
        const std::wstring path = melodeck::StartupShortcutPath();
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return std::nullopt;
        browser::TComPtr<IShellLinkW> link;
        browser::TComPtr<IPersistFile> file;
        wchar_t arguments[256]{};
        // If any COM step fails, the result is "<unreadable>", which matches neither nullopt nor
        // any expected argument string.
        if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(link.put()))) ||
            FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()))) ||
            FAILED(file->Load(path.c_str(), STGM_READ)) || FAILED(link->GetArguments(arguments, 256)))
            return std::wstring(L"<unreadable>");
        return std::wstring(arguments);
    }

    std::unique_ptr<melodeck::TSettingsForm> Dialog;
};

} // namespace

TEST_F(SettingsDialog, OpensWithTheStoredSettings) {
    vex::TSettingsManager settings(Data.File(L"settings.ini"));
    settings.WriteValue(L"start-minimized", L"startup", false);
    settings.WriteValue(L"minimize-to-tray", L"general", false);
    settings.WriteValue(L"app", L"check-updates", false);
    Start();
    const struct {
        double Zoom;
        int Position;
        const wchar_t* Label;
    } zooms[] = {{1.25, 125, L"125%"}, {0.5, 50, L"50%"}, {2.125, 212, L"212%"}, {9.0, 400, L"400%"}};
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.Zoom);
        // Written while the window is running; each Open reads the value again.
        settings.WriteValue(L"zoom", L"accessibility", z.Zoom);
        auto& dialog = Open();
        EXPECT_EQ(dialog.TrackBar1->Position(), z.Position);
        EXPECT_EQ(dialog.Label19->Caption(), z.Label);
    }
    auto& dialog = *Dialog;
    EXPECT_FALSE(dialog.CheckBox1->Checked());
    EXPECT_FALSE(dialog.CheckBox2->Checked());
    EXPECT_FALSE(dialog.CheckBox3->Checked());
    // CheckBox4 follows continue-playback, which this test never writes, so it shows that
    // setting's default as ticked.
    EXPECT_TRUE(dialog.CheckBox4->Checked());
    EXPECT_FALSE(dialog.CheckBox5->Checked());
    EXPECT_EQ(dialog.Label12->Caption(), L"Version 1.2.1");
    EXPECT_EQ(dialog.ListBox1->Items().front(), L"uBlock Origin");
    EXPECT_EQ(ShortcutArguments(), std::nullopt) << "opening writes nothing";
    EXPECT_TRUE(ui::SaveWindowImage(dialog.Handle(), uitest::ScreenshotPath(L"shell-settings-dialog.png")));

    // An existing shortcut ticks "Open at logon" and is left as it is.
    melodeck::CreateShortcutLink(L"C:\\x\\Melodeck.exe", melodeck::StartupShortcutPath(), L"Melodeck", L"");
    // Opening with a shortcut present reads it but does not rewrite it, so its empty arguments
    // stay empty.
    EXPECT_TRUE(Open().CheckBox1->Checked());
    EXPECT_EQ(ShortcutArguments(), L"");
}

// Each click is written to settings.ini at once, so the reads between clicks see it without the
// dialog closing.
TEST_F(SettingsDialog, ChangesAreWrittenAtOnceAndTheZoomIsApplied) {
    Start();
    auto& dialog = Open();
    Click(dialog.CheckBox3);
    EXPECT_FALSE(Ticked(L"minimize-to-tray", L"general"));
    Click(dialog.CheckBox4);
    EXPECT_FALSE(Ticked(L"general", L"continue-playback"));
    Click(dialog.CheckBox5);
    EXPECT_FALSE(Ticked(L"app", L"check-updates"));
    // A second click turns the setting back on, so the box is written in both directions.
    Click(dialog.CheckBox5);
    EXPECT_TRUE(Ticked(L"app", L"check-updates"));

    // Position 400 is stored as 4.0, passed to the browser as its zoom factor, and seen by the
    // page as a devicePixelRatio of 4; ScriptBecomes waits because the page sees the new zoom a
    // little later.
    Slide(400);
    EXPECT_EQ(dialog.Label19->Caption(), L"400%");
    EXPECT_EQ(vex::TSettingsManager(Data.File(L"settings.ini")).ReadValue(L"zoom", L"accessibility", 0.0),
              4.0);
    EXPECT_DOUBLE_EQ(Form->Browser->ZoomFactor(), 4.0);
    EXPECT_TRUE(ScriptBecomes(L"Math.round(devicePixelRatio * 100)", L"400"));
}

// The shortcut exists only while CheckBox1 is ticked, and its arguments are "-tray" while
// CheckBox2 is ticked and empty otherwise.
TEST_F(SettingsDialog, TheStartAtLogonShortcutFollowsBothBoxes) {
    Start();
    auto& dialog = Open();
    ASSERT_TRUE(dialog.CheckBox2->Checked()); // "Start minimized" by default
    Click(dialog.CheckBox1);
    EXPECT_EQ(ShortcutArguments(), L"-tray");
    Click(dialog.CheckBox2);
    EXPECT_FALSE(Ticked(L"start-minimized", L"startup"));
    EXPECT_EQ(ShortcutArguments(), L"");
    Click(dialog.CheckBox1);
    EXPECT_EQ(ShortcutArguments(), std::nullopt);
    Click(dialog.CheckBox2); // "Open at logon" is off: still no shortcut
    EXPECT_EQ(ShortcutArguments(), std::nullopt);
    Click(dialog.CheckBox1);
    EXPECT_EQ(ShortcutArguments(), L"-tray");
}

TEST_F(SettingsDialog, RemovingAllExtensionsEmptiesTheKnownList) {
    Start();
    testsupport::WriteFileBytes(Data.File(L"known-extensions.txt"), "abc\r\n");
    auto& dialog = Open();
    {
        // Answering No leaves the list as it was; this answers object ends with the block, before
        // the one that answers Yes.
        uitest::MessageBoxAnswers answers({IDNO});
        dialog.Button5->Click();
        EXPECT_EQ(testsupport::ReadFileBytes(Data.File(L"known-extensions.txt")), "abc\r\n");
    }
    uitest::MessageBoxAnswers answers({IDYES});
    dialog.Button5->Click();
    // Answering Yes empties the file to zero bytes rather than deleting it.
    EXPECT_EQ(testsupport::ReadFileBytes(Data.File(L"known-extensions.txt")), "");
    ASSERT_EQ(answers.Texts.size(), 1u);
    EXPECT_EQ(answers.Texts[0].rfind(L"Are you sure you want to remove all", 0), 0u);
}

TEST_F(SettingsDialog, ResetDropsTheBrowserDeletesTheDataAndEnds) {
    Start();
    auto& dialog = Open();
    bool ended = false;
    // EndProcess is replaced so that the reset does not end the test process.
    dialog.EndProcess = [&] { ended = true; };
    // Yes confirms the reset, and OK dismisses the closing notice.
    uitest::MessageBoxAnswers answers({IDYES, IDOK});
    dialog.Button6->Click();
    EXPECT_TRUE(ended);
    EXPECT_EQ(Form->Browser, nullptr);
    EXPECT_FALSE(testsupport::PathExists(Data.Path()));
    // Lists whatever was left behind, to help explain a failed check above.
    if (testsupport::PathExists(Data.Path()))
        for (const auto& e :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(Data.Path())))
            printf("left: %ls\n", e.path().c_str());
    ASSERT_EQ(answers.Texts.size(), 2u);
    EXPECT_EQ(answers.Texts[1], L"The application will now close to finalize the deletion process.");
    // The window's timers stay quiet with the browser gone.
    const ULONGLONG until = ::GetTickCount64() + 2500;
    // Waits 2.5 s while the window's timers fire with Browser null.
    PumpUntil([&] { return ::GetTickCount64() > until; }, 3000);
    Dialog.reset();
    Form.reset();
    ::CreateDirectoryW(Data.Path().c_str(), nullptr); // for the scratch folder's own clean-up
}

TEST_F(SettingsDialog, BrowsingAMissingExtensionsFolderSaysWhere) {
    Start();
    auto& dialog = Open();
    uitest::MessageBoxAnswers answers({IDOK});
    dialog.Button7->Click();
    ASSERT_EQ(answers.Texts.size(), 1u);
    EXPECT_EQ(answers.Texts[0],
              L"The extensions directroy does not exist.\r" + Program.Path() + L"\\Extensions\\");
}

TEST_F(SettingsDialog, AHandEditedZoomIsLimitedBeforeTheSliderTakesIt) {
    vex::TSettingsManager settings(Data.File(L"settings.ini"));
    settings.WriteValue(L"zoom", L"accessibility", std::wstring(L"1e300"));
    Start();
    EXPECT_DOUBLE_EQ(Form->Browser->ZoomFactor(), 4.0);
    // What the settings layer cannot read as a number (too large, not finite) reads as 0.
    const struct {
        const wchar_t* Stored;
        int Position;
    } zooms[] = {{L"1e300", 400}, {L"1.7976931348623157E308", 400},
                 {L"-1e300", 50}, {L"1e400", 50},
                 {L"nan", 50},    {L"inf", 50}};
    // A very large stored value is held at 400, while text the settings layer cannot read as a
    // number reads as 0 and is raised to the minimum of 50, as is -1e300.
    for (const auto& z : zooms) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(z.Stored)));
        settings.WriteValue(L"zoom", L"accessibility", std::wstring(z.Stored));
        auto& dialog = Open();
        EXPECT_EQ(dialog.TrackBar1->Position(), z.Position);
        EXPECT_EQ(dialog.Label19->Caption(), std::to_wstring(z.Position) + L"%");
    }
}
