/*
 * Drives the toolkit's modal, icon and exception dialogs with real keyboard and mouse input, and
 * checks what each one shows and returns. Most tests register a WhenOpen callback before a
 * blocking Execute or HandleException call. The callback inspects the open dialog form, may save a
 * screenshot through Shoot, and then closes the dialog with a click, a key or a ModalResult; the
 * call's return value is checked afterwards. RowButtons yields the buttons in left-to-right screen
 * order, which is the reverse of the order in which they were listed or added. The fixture resets
 * the dark-theme setting to Auto after every test.
 */
#include "tests/toolkit/DialogTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "toolkit/Lumo.Dialogs.h"
#include "toolkit/Lumo.Panels.h"
#include "toolkit/Lumo.QuickDialogs.h"
#include "toolkit/Lumo.StandardIcons.h"
#include "toolkit/Lumo.TextBox.h"
#include "toolkit/Lumo.ThemeManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumo;
using namespace dialogtest;

namespace {

class DialogsTest : public testing::Test {
protected:
    // Every test creates windows, so the GUI thread is set up before each one.
    void SetUp() override { ui::InitializeGuiThread(); }
    // A test that forced a theme and stopped half-way must not leave it to the next one.
    void TearDown() override { ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto); }
};

// Reads the button's caption so that the order check compares plain strings.
std::wstring Caption(FXButton* button) {
    return button->Text();
}

// Forces the form and all its children to repaint synchronously, then pumps messages so that
// painting finishes before the image is saved. A failed save is recorded as a failure, but the
// test keeps running.
void Shoot(ui::TForm& form, const wchar_t* name) {
    ::RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::SaveWindowImage(form.Handle(), uitest::ScreenshotPath(name)));
}

} // namespace

// The first button listed ends up rightmost: {Yes, No} shows as No, Yes. Only the highlighted
// button has the Accent kind, and no button takes the Default or Cancel role. Result is what
// Execute returns for the caption that gets pressed.
TEST_F(DialogsTest, MessageDialogButtonsOrderHighlightAndResults) {
    struct Case {
        const char* Name;
        FXMsgButtons Buttons;
        std::vector<std::wstring> LeftToRight;
        // With an empty string, no caption matches, so every button must be non-Accent.
        std::wstring Highlighted; // empty: none
        std::wstring Press;
        int Result;
    } cases[] = {
        {"yes no", {FXMsgButton::mbYes, FXMsgButton::mbNo}, {L"No", L"Yes"}, L"Yes", L"No", 7},
        {"ok cancel", {FXMsgButton::mbOK, FXMsgButton::mbCancel}, {L"Cancel", L"Ok"}, L"Ok", L"Cancel", 2},
        {"no cancel", {FXMsgButton::mbNo, FXMsgButton::mbCancel}, {L"Cancel", L"No"}, L"", L"No", 7},
        {"retry",
         {FXMsgButton::mbAbort, FXMsgButton::mbRetry, FXMsgButton::mbIgnore},
         {L"Ignore", L"Retry", L"Abort"},
         L"Retry",
         L"Ignore",
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FXModalDialog dialog;
        dialog.Title = L"Question";
        dialog.Text = L"Do you want to go on?";
        dialog.Buttons = c.Buttons;
        // The callback runs while Execute below is blocked on the open dialog. Its clicks are what
        // let Execute return.
        WhenOpen driver([&](FXDialogComponentForm& form) {
            const std::vector<FXButton*> buttons = RowButtons(form);
            // ASSERT ends only this callback; Execute still needs the dialog to be closed another
            // way.
            ASSERT_EQ(buttons.size(), c.LeftToRight.size());
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_EQ(Caption(buttons[i]), c.LeftToRight[i]);
                // Covers both directions: the highlighted caption must be Accent, and every other
                // caption must not be.
                EXPECT_EQ(buttons[i]->ButtonKind() == FXButtonKind::Accent,
                          buttons[i]->Text() == c.Highlighted);
                EXPECT_FALSE(buttons[i]->Default());
                EXPECT_FALSE(buttons[i]->Cancel());
            }
            // The rightmost button ends one spacing from the edge.
            EXPECT_EQ(buttons.back()->Left() + buttons.back()->Width(), form.Width() - 10);
            // Only one case is photographed, so the loop does not overwrite the same file.
            if (std::string(c.Name) == "yes no")
                Shoot(form, L"dialog-question.png");
            for (FXButton* b : buttons)
                if (b->Text() == c.Press)
                    Click(b->Handle());
        });
        // Done confirms the callback actually ran, so a dialog that closed by itself cannot pass
        // silently.
        EXPECT_EQ(dialog.Execute(), c.Result);
        EXPECT_TRUE(driver.Done());
    }
}

// Each of the three ways of closing a dialog without a button must give 2 from a modal dialog and
// -1 from an icon dialog, which has no button index to return.
TEST_F(DialogsTest, ClosingWithoutAButtonGivesNoButton) {
    struct Case {
        const char* Name;
        std::function<void(FXDialogComponentForm&)> Close;
    } cases[] = {
        {"title-bar close",
         [](FXDialogComponentForm& form) {
             // ASSERT stops this lambda only; the closer's Done check below then reports the
             // missing close.
             TTitleBarPanel* bar = form.TitleBarControl();
             ASSERT_NE(bar, nullptr);
             ASSERT_TRUE(bar->ShowClose);
             // The close button is the title bar's right end.
             RECT r{};
             ::GetWindowRect(bar->Handle(), &r);
             ::SetCursorPos(r.right - 10, r.top + 10);
             // Two absolute moves to the same point: the first also presses the left button and
             // the second releases it.
             INPUT input[2]{};
             for (INPUT& i : input) {
                 i.type = INPUT_MOUSE;
                 // SendInput takes absolute coordinates normalised to 0..65535 across the screen.
                 // For example, x = 960 on a 1920-wide screen gives 960 * 65535 / 1919 = 32784.
                 i.mi.dx = (r.right - 10) * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
                 i.mi.dy = (r.top + 10) * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
                 i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
             }
             input[0].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
             input[1].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
             ::SendInput(2, input, sizeof(INPUT));
         }},
        {"Alt+F4", [](FXDialogComponentForm&) { Key(VK_F4, VK_MENU); }},
        {"Esc", [](FXDialogComponentForm&) { Key(VK_ESCAPE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FXModalDialog dialog;
        // The title-bar close button is shown only when TitlebarClose is set, which the first case
        // asserts.
        dialog.TitlebarClose = true;
        dialog.Text = L"Close me.";
        dialog.Buttons = {FXMsgButton::mbYes, FXMsgButton::mbNo};
        // A first run answered Yes (tag 0), so a stale tag would read as Yes.
        WhenOpen yes([](FXDialogComponentForm& form) { Click(RowButtons(form).back()->Handle()); });
        // Clicking the rightmost button, Yes, gives 6. The same dialog object is then run again,
        // so the next result cannot be left over from this run.
        ASSERT_EQ(dialog.Execute(), 6);
        WhenOpen closer(c.Close);
        // 2 is the no-button result, distinct from both Yes (6) and No.
        EXPECT_EQ(dialog.Execute(), 2);
        EXPECT_TRUE(closer.Done());

        FXIconDialog icon;
        icon.TitlebarClose = true;
        icon.Title = L"Closing";
        // A single highlighted button, so that pressing Esc or Enter cannot be mistaken for
        // pressing it.
        icon.AddButton(L"One", L"", true, 40);
        WhenOpen iconCloser(c.Close);
        // -1 means no button index was chosen.
        EXPECT_EQ(icon.Execute(), -1);
    }
}

// Buttons are added First, Second, Third and shown as Third, Second, First. Enter and Tab act on
// that shown row.
TEST_F(DialogsTest, EnterPressesTheHighlightedButtonAndTabWalksTheRow) {
    FXIconDialog dialog;
    dialog.Title = L"Keyboard";
    dialog.AddButton(L"First", L"", false, 100);
    // Second is the highlighted button, at row index 1.
    dialog.AddButton(L"Second", L"", true, 200);
    dialog.AddButton(L"Third", L"", false, 300);
    std::vector<HWND> visited;
    WhenOpen driver([&](FXDialogComponentForm& form) {
        // Focus starts on the highlighted button; Tab walks left to right (Third, Second, First).
        visited.push_back(::GetFocus());
        Key(VK_TAB);
        // Tab moves the focus asynchronously, so the test waits up to two seconds for the focus to
        // leave the last button seen.
        uitest::PumpUntil([&] { return ::GetFocus() != visited.back(); }, 2000);
        visited.push_back(::GetFocus());
        Key(VK_TAB, VK_SHIFT);
        uitest::PumpUntil([&] { return ::GetFocus() != visited.back(); }, 2000);
        visited.push_back(::GetFocus());
        const std::vector<FXButton*> buttons = RowButtons(form);
        // Focus starts on the highlighted button.
        EXPECT_EQ(visited[0], buttons[1]->Handle());
        EXPECT_EQ(visited[1], buttons[2]->Handle()); // the next one to the right: "First"
        EXPECT_EQ(visited[2], buttons[1]->Handle());
        // Enter with the focus on the highlighted button presses it.
        Key(VK_RETURN);
    });
    // Execute returns the index in AddButton order (Second is index 1), not the last AddButton
    // argument, which is 200 here.
    EXPECT_EQ(dialog.Execute(), 1);
}

// The content width is the form width minus 20 of padding on each side. A small set of buttons or
// short text keeps the minimum of 400, five fixed buttons force 610, and long text grows the width
// to a multiple of 50 no greater than 1000.
TEST_F(DialogsTest, WidthsFollowTheButtonsAndTheText) {
    struct Case {
        const char* Name;
        int Buttons;
        bool Dynamic;
        std::wstring Text;
        // Only whether Text is empty matters; its characters are never used.
        int ContentWidth; // -1: only bounds checked
    } cases[] = {
        {"three fixed buttons keep 400", 3, false, L"", 400},
        {"five fixed buttons widen the row", 5, false, L"", 610},
        {"dynamic short captions keep 400", 3, true, L"", 400},
        {"long text widens in steps up to 1000", 2, false, L"long", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FXIconDialog dialog;
        dialog.Kind = FXDialogKind::None;
        dialog.ButtonDynamicSizing = c.Dynamic;
        std::wstring text;
        // A non-empty Text in the case becomes 400 copies of "word ", which is 2000 characters.
        for (int i = 0; i < (c.Text.empty() ? 0 : 400); ++i)
            text += L"word ";
        dialog.Text = text;
        for (int i = 0; i < c.Buttons; ++i)
            dialog.AddButton(L"B" + std::to_wstring(i), L"", i == 0, i);
        WhenOpen driver([&](FXDialogComponentForm& form) {
            const int content = form.Width() - 2 * 20;
            if (c.ContentWidth >= 0)
                EXPECT_EQ(content, c.ContentWidth);
            else {
                EXPECT_GT(content, 400);
                EXPECT_LE(content, 1000);
                // Searched from the row's 250 in steps of 50.
                EXPECT_EQ(content % 50, 0);
            }
            // Closes the dialog without a click; the return value is not of interest here.
            form.ModalResult = ui::mrCancel;
        });
        dialog.Execute();
        EXPECT_TRUE(driver.Done());
    }
}

// With no buttons added, the dialog builds neither a panel nor any button, and only Esc can close
// it.
TEST_F(DialogsTest, DialogWithoutButtonsHasNoRow) {
    FXIconDialog dialog;
    dialog.Kind = FXDialogKind::Information;
    dialog.Title = L"Nothing to press";
    dialog.Text = L"Esc closes this.";
    WhenOpen driver([&](FXDialogComponentForm& form) {
        EXPECT_TRUE(ControlsOf<FXPanel>(form).empty());
        EXPECT_TRUE(ControlsOf<FXButton>(form).empty());
        // The window is its content, the padding and the title bar: no room for a row, and none used.
        const std::vector<FXTextBox*> boxes = ControlsOf<FXTextBox>(form);
        // Two text boxes, both of which must lie inside the form's height.
        ASSERT_EQ(boxes.size(), 2u);
        for (FXTextBox* box : boxes)
            EXPECT_LE(box->Top() + box->Height(), form.Height());
        Key(VK_ESCAPE);
    });
    // Esc with no buttons gives the same -1 as the other closes without a button.
    EXPECT_EQ(dialog.Execute(), -1);
}

// A Success kind shows a single 50 by 50 Checkmark icon, aligned with the top of the text. Every
// text box starts at least 10 past the icon's right edge.
TEST_F(DialogsTest, IconDialogReturnsTheIndexAndShowsItsIcon) {
    FXIconDialog dialog;
    dialog.Kind = FXDialogKind::Success;
    dialog.Title = L"Done";
    dialog.Text = L"Everything was removed.";
    // Added first, so index 0, but shown rightmost.
    dialog.AddButton(L"Close", L"", true, 77);
    dialog.AddButton(L"Details", L"", false, 88);
    WhenOpen driver([&](FXDialogComponentForm& form) {
        const std::vector<FXStandardIcon*> icons = ControlsOf<FXStandardIcon>(form);
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0]->SelectedIcon(), FXStandardIconType::Checkmark);
        EXPECT_EQ(icons[0]->Width(), 50);
        EXPECT_EQ(icons[0]->Height(), 50);
        const std::vector<FXTextBox*> boxes = ControlsOf<FXTextBox>(form);
        ASSERT_FALSE(boxes.empty());
        for (FXTextBox* box : boxes)
            EXPECT_GE(box->Left(), icons[0]->Left() + 50 + 10);
        EXPECT_EQ(icons[0]->Top(), boxes[0]->Top());
        Shoot(form, L"dialog-information.png");
        Click(RowButtons(form)[0]->Handle()); // "Details", left of "Close"
    });
    // Details was added second, so the result is 1, not its tag 88.
    EXPECT_EQ(dialog.Execute(), 1);
}

// An icon is 60 by 60 by default and stays square while proportional; any set width or height is
// copied to the other side. Painting is checked by polling for pixel colours, since repainting is
// asynchronous.
TEST_F(DialogsTest, StandardIconSizesAndColours) {
    ui::TForm host(nullptr);
    host.SetBounds(50, 50, 300, 200);
    // Owned by the host form and never deleted here.
    auto* icon = new FXStandardIcon(&host);
    icon->SetParent(&host);
    EXPECT_EQ(icon->Width(), 60);
    EXPECT_EQ(icon->Height(), 60);
    // Proportional: setting the width also sets the height.
    icon->SetWidth(80);
    EXPECT_EQ(icon->Height(), 80);
    icon->SetHeight(40);
    EXPECT_EQ(icon->Width(), 40);
    icon->SetProportional(false);
    // Non-proportional bounds are kept exactly as given, 70 by 50.
    icon->SetBounds(0, 0, 70, 50);
    EXPECT_EQ(icon->Height(), 50);
    icon->SetProportional(true);
    // Turning proportional back on makes the height follow the current width of 70.
    EXPECT_EQ(icon->Height(), 70);
    host.Show();
    icon->SetSelectedIcon(FXStandardIconType::Error);
    icon->Redraw();
    // Polls until the pixel at (8, 35) has the colour expected for the Error glyph.
    ASSERT_TRUE(uitest::PumpUntil([&] { return uitest::PixelAt(icon->Handle(), 8, 35) == 0xA499FF; }));
    icon->SetSelectedIcon(FXStandardIconType::None);
    // With no glyph and the accent colour enabled, the centre pixel must take the theme's accent
    // colour.
    icon->SetUseAccentColor(true);
    icon->Redraw();
    const COLORREF accent = static_cast<COLORREF>(ThemeManager().AccentColor());
    ASSERT_TRUE(uitest::PumpUntil([&] { return uitest::PixelAt(icon->Handle(), 35, 35) == accent; }));
}

// With 10 of padding all round, a 60 by 60 icon has 40 by 40 of content. The star is still drawn
// in the control's own coordinates, not shifted by the padding.
TEST_F(DialogsTest, StandardIconTextAndStarGlyphsSitAtTheControlsOrigin) {
    ui::TForm host(nullptr);
    host.SetBounds(50, 50, 300, 200);
    auto* icon = new FXStandardIcon(&host);
    icon->SetParent(&host);
    icon->PaddingFill().SetAround(10);
    icon->SetSelectedIcon(FXStandardIconType::Star);
    host.Show();
    icon->Redraw();
    // Content 40 x 40: the star's top point at (20, 5), its body around (20, 18), in the
    // control's own coordinates rather than moved by the padding.
    const COLORREF star = static_cast<COLORREF>(ThemeManager().SystemColor().ForeGround());
    ASSERT_TRUE(uitest::PumpUntil([&] { return uitest::PixelAt(icon->Handle(), 20, 18) == star; }));
    // (30, 28) is (20, 18) moved by the 10 of padding.
    EXPECT_NE(uitest::PixelAt(icon->Handle(), 30, 28), star); // where a moved star would be
}

// HandleException shows a three-button dialog with Halt, Copy and the accented Close, under the
// caption "Application error" and an Error icon. Pressing Copy must put exactly the exception's
// message on the clipboard.
TEST_F(DialogsTest, ExceptionDialogOffersCloseCopyAndHalt) {
    // Set only after the driver reaches its end, so an assertion that stopped the callback early
    // shows up as a failure here.
    bool copied = false;
    WhenOpen driver([&](FXDialogComponentForm& form) {
        const std::vector<FXButton*> buttons = RowButtons(form);
        ASSERT_EQ(buttons.size(), 3u);
        EXPECT_EQ(buttons[0]->Text(), L"Halt");
        EXPECT_EQ(buttons[1]->Text(), L"Copy");
        EXPECT_EQ(buttons[2]->Text(), L"Close");
        EXPECT_EQ(buttons[2]->ButtonKind(), FXButtonKind::Accent);
        EXPECT_EQ(buttons[1]->Image().SelectSegoe(), L"\uE8C8");
        EXPECT_EQ(buttons[0]->Image().SelectSegoe(), L"\uECE4");
        EXPECT_EQ(form.Caption(), L"Application error"); // named for screen readers and task switching
        const std::vector<FXStandardIcon*> icons = ControlsOf<FXStandardIcon>(form);
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_EQ(icons[0]->SelectedIcon(), FXStandardIconType::Error);
        Shoot(form, L"dialog-error.png");
        Click(buttons[1]->Handle());
        copied = true;
    });
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();
    // The clipboard was emptied just before, so text left over from earlier cannot satisfy the
    // check below.
    ThemeManager().HandleException(std::make_exception_ptr(std::runtime_error("The disk is on fire.")));
    EXPECT_TRUE(copied);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    // If no Unicode text is on the clipboard, text stays empty and the comparison fails.
    std::wstring text = data ? static_cast<const wchar_t*>(::GlobalLock(data)) : L"";
    if (data)
        ::GlobalUnlock(data);
    ::CloseClipboard();
    // The clipboard holds just the message, with no exception type or other decoration.
    EXPECT_EQ(text, L"The disk is on fire.");
}

// Halt first opens a confirmation dialog, and answering No lets HandleException return normally.
// Two dialogs open in turn, so a timer polls for whichever one is open and answers it.
TEST_F(DialogsTest, HaltAsksFirstAndNoKeepsRunning) {
    int stage = 0;
    std::wstring question;
    // Ticks every 40 ms while HandleException's modal loop runs.
    ui::TTimer timer(nullptr);
    timer.SetInterval(40);
    // The timer keeps firing, so stage makes sure each dialog is answered once. The button count
    // tells the three-button exception dialog apart from the two-button question.
    timer.OnTimer = [&] {
        FXDialogComponentForm* form = OpenDialog();
        if (!form)
            return;
        const std::vector<FXButton*> buttons = RowButtons(*form);
        if (stage == 0 && buttons.size() == 3) {
            stage = 1;
            Click(buttons[0]->Handle()); // Halt
        } else if (stage == 1 && buttons.size() == 2) {
            // Collects every text box, separated by "|", so that the title and the body can both
            // be searched for.
            stage = 2;
            for (FXTextBox* box : ControlsOf<FXTextBox>(*form))
                question += box->Text() + L"|";
            // Yes is rightmost, so No is at row index 0.
            EXPECT_EQ(buttons[1]->Text(), L"Yes");
            Click(buttons[0]->Handle()); // No
        }
    };
    timer.SetEnabled(true);
    ThemeManager().HandleException(std::make_exception_ptr(std::runtime_error("Halt test")));
    // Stopped so that no tick reaches a dialog opened later.
    timer.SetEnabled(false);
    // 2 shows that both dialogs appeared and were answered in order.
    EXPECT_EQ(stage, 2);
    EXPECT_NE(question.find(L"Are you sure?|"), std::wstring::npos);
    EXPECT_NE(question.find(L"Are you sure you want to halt the application? Data may be lost or corrupted."),
              std::wstring::npos);
}

// Text repeated to several lines must wrap inside the form's width rather than run past its right
// edge.
TEST_F(DialogsTest, LongTextDialogScreenshot) {
    FXModalDialog dialog;
    dialog.Title = L"Melodeck could not be removed completely";
    std::wstring text = L"Some files are still in use by another program. ";
    for (int i = 0; i < 6; ++i)
        text +=
            L"Close every window of the program, then try again; files that stay behind are removed the next "
            L"time the computer starts. ";
    dialog.Text = text;
    dialog.Buttons = {FXMsgButton::mbRetry, FXMsgButton::mbCancel};
    WhenOpen driver([&](FXDialogComponentForm& form) {
        for (FXTextBox* box : ControlsOf<FXTextBox>(form))
            EXPECT_LE(box->Left() + box->Width(), form.Width());
        Shoot(form, L"dialog-long-text.png");
        Key(VK_RETURN);
    });
    // Enter presses the highlighted button, and 4 is the result expected for it.
    EXPECT_EQ(dialog.Execute(), 4);
}

// Photographs an icon dialog and the exception dialog in the dark theme, then a light-theme
// question over a shown parent, which must be dimmed while the question is open.
TEST_F(DialogsTest, DialogKindsInTheDarkThemeAndOverADimmedParent) {
    // Forced so that the screenshots do not depend on the system setting.
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceDark);
    {
        FXIconDialog info;
        info.Kind = FXDialogKind::Information;
        info.Title = L"Melodeck was removed";
        info.Text = L"Your settings were kept. You can close this window.";
        info.AddButton(L"Ok", L"", true, 0);
        WhenOpen driver([](FXDialogComponentForm& form) {
            // A fixed colour expected in the forced dark theme.
            EXPECT_EQ(static_cast<TColor>(form.Color()), 0x2B2B2B); // the interior background
            Shoot(form, L"dialog-information-dark.png");
            Key(VK_RETURN);
        });
        // Enter presses Ok, which is index 0.
        EXPECT_EQ(info.Execute(), 0);
    }
    {
        WhenOpen driver([](FXDialogComponentForm& form) {
            Shoot(form, L"dialog-error-dark.png");
            Key(VK_ESCAPE);
        });
        // Esc closes the exception dialog, and HandleException returns without halting.
        ThemeManager().HandleException(std::make_exception_ptr(std::runtime_error("Access is denied.")));
        EXPECT_TRUE(driver.Done());
    }
    // The parent and the question are photographed in the light theme.
    ThemeManager().SetDarkThemeMode(FXDarkSetting::ForceLight);
    FXForm parent(nullptr);
    parent.SetCaption(L"Sweepkit");
    parent.SetBounds(150, 100, 700, 480);
    parent.Show();
    // Giving the parent to the dialog is what makes the parent show its dim overlay.
    FXModalDialog question(&parent);
    question.Title = L"Remove Melodeck?";
    question.Text = L"The program and its shortcuts are removed from this computer.";
    question.Buttons = {FXMsgButton::mbYes, FXMsgButton::mbNo};
    WhenOpen driver([&](FXDialogComponentForm&) {
        // The dim overlay must be visible while the modal question is open.
        EXPECT_TRUE(parent.SmokeVisible());
        ::RedrawWindow(parent.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ui::Application().ProcessMessages();
        // The parent window is captured rather than the dialog, so the image shows the dimmed
        // parent.
        EXPECT_TRUE(ui::SaveWindowImage(parent.Handle(), uitest::ScreenshotPath(L"dialog-over-parent.png")));
        Key(VK_ESCAPE);
    });
    // Esc gives 2, the same no-button result as in the closing test.
    EXPECT_EQ(question.Execute(), 2);
    // Also done by TearDown; restored here so that the test leaves Auto even if it ends normally.
    ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto);
}
