// The toolkit's dialogs as a screen reader in another process reads them, a dialog whose parent
// goes while it runs, names of bars and icons from their group, and list items used by keys.
#include "common/Utf.h"
#include "tests/common/TestSupport.h"
#include "tests/toolkit/ControlsTestSupport.h"
#include "tests/toolkit/DialogTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "toolkit/Lumo.Dialogs.h"
#include "toolkit/Lumo.IconView.h"
#include "toolkit/Lumo.Layouts.h"
#include "toolkit/Lumo.Lists.h"
#include "toolkit/Lumo.Progress.h"
#include "toolkit/Lumo.QuickDialogs.h"
#include "toolkit/Lumo.TextBox.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Graphics.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lumo;
using namespace dialogtest;
using uitest::PumpUntil;

namespace {

// SetUp prepares the GUI thread. TearDown puts the theme back to Auto, because a test forces light
// and then dark.
class DialogWindowTest : public testing::Test {
protected:
    void SetUp() override { ui::InitializeGuiThread(); }
    void TearDown() override { ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto); }
};

// One line of the reader's output: nesting depth, role, name and description.
struct ReadObject {
    int Depth = 0;
    long Role = 0;
    std::string Name, Description;
};

std::string Utf8(const std::wstring& text) {
    return vex::text::ToUtf8(text);
}

// What msaa_reader, a second process, reads of the window; this thread answers its requests
// meanwhile.
std::vector<ReadObject> ReadFromAnotherProcess(HWND window) {
    // A unique file name keeps one run's output apart from another's.
    const std::wstring output = testsupport::HelperPath(testsupport::UniqueName(L"msaa") + L".txt");
    // The reader gets the window handle as a decimal number and the output path in quotes.
    const vex::UniqueKernelHandle reader = testsupport::StartProcess(
        L"\"" + testsupport::HelperPath(L"msaa_reader.exe") + L"\" " +
        std::to_wstring(reinterpret_cast<ULONG_PTR>(window)) + L" \"" + output + L"\"");
    EXPECT_TRUE(reader);
    if (!reader)
        return {};
    // Pumps while waiting so this thread keeps answering the reader's accessibility requests. A
    // blocking wait would leave them unanswered. Gives up after 30 s.
    EXPECT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(reader.get(), 0) == WAIT_OBJECT_0; }, 30000));
    std::istringstream lines(testsupport::ReadFileBytes(output));
    ::DeleteFileW(output.c_str());
    std::vector<ReadObject> objects;
    // Each line reads "<depth> role=<n> name=<text> description=<text>". Lines missing any key are
    // skipped. The offsets 6 and 13 are the lengths of " role=" or " name=" and of "
    // description=".
    for (std::string line; std::getline(lines, line);) {
        ReadObject object;
        const auto role = line.find(" role="), name = line.find(" name="), text = line.find(" description=");
        if (role == std::string::npos || name == std::string::npos || text == std::string::npos)
            continue;
        object.Depth = std::stoi(line.substr(0, role));
        object.Role = std::stol(line.substr(role + 6, name - role - 6));
        // The name is the text between " name=" and " description=".
        object.Name = line.substr(name + 6, text - name - 6);
        object.Description = line.substr(text + 13);
        objects.push_back(object);
    }
    return objects;
}

bool HasObject(const std::vector<ReadObject>& objects, long role, const std::string& name) {
    for (const ReadObject& o : objects)
        if (o.Role == role && o.Name == name)
            return true;
    return false;
}

void ShootScreen(const std::wstring& name) {
    // The whole desktop is captured, so the picture shows what is on screen and not only the
    // dialog.
    EXPECT_TRUE(ui::SaveWindowImage(::GetDesktopWindow(), uitest::ScreenshotPath(name)));
}

// A message dialog that pictures the screen when its form is built and again once it is shown.
class TPicturedDialog : public FXModalDialog {
protected:
    // Asking for the form's Handle creates its window before it is shown, so the first picture
    // should not yet show the dialog.
    ui::TModalResult ShowForm() override {
        FForm->Handle(); // built, with its window
        ShootScreen(L"dialog-created.png");
        return FXModalDialog::ShowForm();
    }
};

} // namespace

TEST_F(DialogWindowTest, MessageDialogIsNotOnScreenBeforeItIsShownAndHasNoMaximiseOrSizeFrame) {
    FXForm parent(nullptr);
    parent.SetBounds(120, 90, 700, 480);
    parent.SetCaption(L"Parent");
    parent.Show();
    TPicturedDialog dialog;
    dialog.Parent = &parent;
    dialog.Title = L"Remove the data?";
    dialog.Text = L"Your playlists stay on this computer.";
    dialog.Buttons = {FXMsgButton::mbYes, FXMsgButton::mbNo};
    WhenOpen open([&](FXDialogComponentForm& form) {
        ::RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ShootScreen(L"dialog-shown.png");
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(form.Handle(), GWL_STYLE));
        // None of the thick frame, maximise box, system menu or caption style bits may be set.
        EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_SYSMENU | WS_CAPTION), 0u);
        // The dialog's window is owned by the parent form's window.
        EXPECT_EQ(::GetWindow(form.Handle(), GW_OWNER), parent.Handle());
        RECT before{};
        ::GetWindowRect(form.Handle(), &before);
        // A double click on its title bar, as a user tries.
        ::SendMessageW(form.Handle(), WM_NCLBUTTONDBLCLK, HTCAPTION,
                       MAKELPARAM(before.left + 40, before.top + 10));
        // The double click must not maximise the dialog.
        EXPECT_FALSE(::IsZoomed(form.Handle()));
        // Setting ModalResult ends the modal loop, so Execute returns.
        form.ModalResult = ui::mrCancel;
    });
    dialog.Execute();
    // Shows that the action really ran inside the loop.
    EXPECT_TRUE(open.Done());
}

TEST_F(DialogWindowTest, ScreenReaderInAnotherProcessHearsTheDialogsTitleTextAndButtons) {
    struct Case {
        const char* Name;
        std::function<void()> Run;
        std::string Caption, Text, Button;
    } cases[] = {
        {"quick dialog",
         [] {
             QuickDialog(L"Remove the data?", L"Your playlists stay on this computer.", {FXMsgButton::mbYes});
         },
         "Remove the data?", "Your playlists stay on this computer.", "Yes"},
        {"message dialog with a title bar text",
         [] {
             // The expected description joins Title and Text with the line break written as a
             // backslash and n, as the reader's file gives it.
             FXModalDialog dialog;
             dialog.TitlebarText = L"Sweepkit";
             dialog.Title = L"Could not remove";
             dialog.Text = L"A file is in use.";
             dialog.Execute();
         },
         "Sweepkit", "Could not remove\\nA file is in use.", "Ok"},
        {"exception dialog",
         [] {
             // An exception passed to HandleException comes up as a dialog captioned "Application
             // error" with the exception's message as its text.
             ThemeManager().HandleException(std::make_exception_ptr(std::runtime_error("The disk is full.")));
         },
         "Application error", "The disk is full.", "Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<ReadObject> objects;
        std::wstring windowText;
        WhenOpen open([&](FXDialogComponentForm& form) {
            wchar_t text[200]{};
            ::GetWindowTextW(form.Handle(), text, 200);
            windowText = text;
            objects = ReadFromAnotherProcess(form.Handle());
            form.ModalResult = ui::mrCancel;
        });
        // Run blocks in the modal loop. The WhenOpen timer reads the dialog and closes it from
        // inside that loop.
        c.Run();
        ASSERT_TRUE(open.Done());
        EXPECT_EQ(Utf8(windowText), c.Caption);
        ASSERT_FALSE(objects.empty());
        // The first object read is the dialog itself.
        EXPECT_EQ(objects[0].Role, ROLE_SYSTEM_DIALOG);
        EXPECT_EQ(objects[0].Name, c.Caption);
        EXPECT_EQ(objects[0].Description, c.Text);
        EXPECT_TRUE(HasObject(objects, ROLE_SYSTEM_PUSHBUTTON, c.Button));
    }
}

TEST_F(DialogWindowTest, ParentFreedWhileItsDialogRunsEndsTheDialogOnceAndThemesReachItOnce) {
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceLight);
    auto* parent = new FXForm(nullptr);
    parent->SetBounds(150, 120, 640, 420);
    parent->Show();
    FXModalDialog dialog(parent);
    dialog.Title = L"Working";
    dialog.Text = L"The window behind this goes away.";
    dialog.Flags = {FXDialogFlag::ParentCenter, FXDialogFlag::ParentSmoke};
    int themeChanges = 0;
    WhenOpen open([&](FXDialogComponentForm& form) {
        EXPECT_EQ(::GetWindow(form.Handle(), GW_OWNER), parent->Handle());
        // Counts the theme changes that reach the form. The handler is removed before the parent
        // is deleted, so only the one switch to dark is counted.
        form.OnThemeChange = [&](ui::TComponent*, FXThemeType, bool, TColor) { ++themeChanges; };
        ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
        form.OnThemeChange = nullptr;
        // Deleting the parent while the dialog runs must end the dialog by itself, because the
        // action never sets ModalResult.
        delete parent;
        parent = nullptr;
    });
    EXPECT_EQ(dialog.Execute(), 2);
    EXPECT_TRUE(open.Done());
    EXPECT_EQ(themeChanges, 1);
    // Once it has ended, the dialog no longer holds a form.
    EXPECT_EQ(dialog.Form(), nullptr);
}

TEST_F(DialogWindowTest, BarsAndIconsWithoutATextOfTheirOwnAreNamedByTheirGroup) {
    controlstest::FormFixture f(460, 260);
    auto* page = new FXLayout(&f.Form);
    page->AccessibleText = L"Uninstall page";
    page->SetBounds(0, 0, 460, 260);
    page->SetParent(&f.Form);
    auto* icon = new FXIconView(&f.Form);
    icon->SetBounds(10, 10, 40, 40);
    icon->SetParent(page);
    auto* text = new FXTextBox(&f.Form);
    text->SetText(L"Removing Melodeck");
    text->SetBounds(60, 10, 300, 30);
    text->SetParent(page);
    auto* bar = new FXProgress(&f.Form);
    bar->SetBounds(10, 200, 420, 20);
    bar->SetParent(page);
    // Created without a parent and placed in the row once the row exists. The row holds no text
    // box, so the bar's name has to come from the row's AccessibleText.
    auto* lone = new FXProgress(&f.Form);
    lone->SetBounds(10, 230, 420, 20);
    auto* row = new FXLayout(&f.Form);
    row->AccessibleText = L"Download";
    row->SetBounds(0, 0, 460, 30);
    row->SetParent(&f.Form);
    lone->SetParent(row);
    auto* named = new FXProgress(&f.Form);
    named->AccessibleText = L"Copying";
    named->SetBounds(10, 30, 420, 20);
    named->SetParent(page);
    const struct {
        const char* Name;
        HWND Window;
        std::wstring Expected;
    } cases[] = {{"icon", icon->Handle(), L"Removing Melodeck"},
                 {"bar", bar->Handle(), L"Removing Melodeck"},
                 {"bar alone in its group", lone->Handle(), L"Download"},
                 {"bar with its own text", named->Handle(), L"Copying"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(controlstest::ReadAccessible(c.Window).Name, c.Expected);
    }
}

TEST_F(DialogWindowTest, ListItemsAreActivatedByEnterAndSpaceAndMovedByHomeEndAndPages) {
    controlstest::FormFixture f(400, 220);
    auto* list = new FXLinearStringsList(&f.Form);
    list->SetBounds(0, 0, 400, 220);
    // Each item gets a 5-pixel margin on all sides, which is part of the item height the page size
    // is worked out from.
    list->ItemMargins().SetAround(5);
    list->SetParent(&f.Form);
    std::vector<std::wstring> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(L"Item " + std::to_wstring(i));
    list->SetItems(items);
    std::vector<int> activated;
    // Records the item index at the moment of activation, so moves alone leave the list empty.
    list->OnItemClick = [&](FXDrawList& sender) { activated.push_back(sender.ItemIndex()); };
    list->SetFocus();
    // Keys go to the focused window, so the test waits until the list has the focus.
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == list->Handle(); }));
    // A page is as many whole items as the list shows.
    const int page = list->ClientRect().Height() / list->GetItemRect(0).Height();
    ASSERT_GE(page, 3);
    const struct {
        WORD Key;
        int Index;
    } moves[] = {{VK_END, 19},        {VK_HOME, 0},     {VK_NEXT, page},
                 {VK_NEXT, 2 * page}, {VK_PRIOR, page}, {VK_DOWN, page + 1}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.Key);
        controlstest::PressKey(m.Key);
        EXPECT_EQ(list->ItemIndex(), m.Index);
    }
    EXPECT_TRUE(activated.empty());
    controlstest::PressKey(VK_RETURN);
    controlstest::PressKey(VK_SPACE);
    // Enter and Space each activate the current item, page + 1.
    EXPECT_EQ(activated, (std::vector<int>{page + 1, page + 1}));
}
