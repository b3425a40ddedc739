// Every control of the toolkit on one form, drawn in the light and the dark theme for a person
// to look at, and operated by keyboard alone.
#include "tests/toolkit/DialogTestSupport.h"
#include "tests/toolkit/ImageTestPictures.h"
#include "tests/ui/UiTestSupport.h"
#include "toolkit/Lumo.Button.h"
#include "toolkit/Lumo.CheckBox.h"
#include "toolkit/Lumo.Dialogs.h"
#include "toolkit/Lumo.Forms.h"
#include "toolkit/Lumo.IconView.h"
#include "toolkit/Lumo.Layouts.h"
#include "toolkit/Lumo.Lists.h"
#include "toolkit/Lumo.Progress.h"
#include "toolkit/Lumo.Scrollbar.h"
#include "toolkit/Lumo.StandardIcons.h"
#include "toolkit/Lumo.TextBox.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "toolkit/Vex.Visual.Image.h"

#include <gtest/gtest.h>

using namespace lumo;
using uitest::PumpUntil;

namespace {

// A fixed-size form holding one of each toolkit control at hard-coded positions. Each control is
// created with the form as owner and parent, and the public pointers let tests reach and operate
// them.
class TGallery : public FXForm {
public:
    TGallery() : FXForm(nullptr) {
        SetCaption(L"Toolkit gallery");
        BorderIcons = {true, true, false};
        SetBorderStyle(ui::TFormBorderStyle::bsSingle);
        SetBounds(60, 40, 780, 560);
        // The title bar is taken as 32 pixels high, plus a 16-pixel margin; every row on the left
        // and the card on the right are placed from this value.
        const int top = 32 + 16; // below the title bar

        Heading = Text(L"Remove Melodeck", 24, top, 400, 34);
        Heading->SetTextFont(ui::FontWith(Heading->TextFont(), 22, ui::clBlack));
        Body = Text(L"Choose what to keep. The program's files are removed; your settings and downloaded "
                    L"extensions stay unless you tick the box below.",
                    24, top + 40, 420, 72);
        Body->SetWordWrap(true);
        Body->SetLayoutVertical(types::FXLayout::Beginning);

        Check = new FXCheckBox(this);
        Check->SetText(L"Also remove my settings");
        Check->SetBounds(24, top + 118, 300, 32);
        Check->SetParent(this);

        Progress = new FXProgress(this);
        Progress->SetBounds(24, top + 166, 420, 20);
        Progress->SetValue(60);
        Progress->SetParent(this);

        Continue = Button(L"Continue", 24, top + 206, true);
        Cancel = Button(L"Cancel", 154, top + 206, false);
        Toggle = Button(L"Toggle", 284, top + 206, false);
        Toggle->SetButtonKind(FXButtonKind::Toggle);

        Icon = new FXIconView(this);
        Icon->SetBounds(24, top + 262, 48, 48);
        Icon->SetParent(this);
        const FXStandardIconType kinds[] = {FXStandardIconType::Checkmark, FXStandardIconType::Error,
                                            FXStandardIconType::Information, FXStandardIconType::Warning,
                                            FXStandardIconType::Star};
        // One icon per kind, 58 pixels apart (48 wide plus a 10-pixel gap) from x 88, so the last
        // starts at 88 + 4 * 58 = 320.
        for (int i = 0; i < 5; ++i) {
            auto* status = new FXStandardIcon(this);
            status->SetSelectedIcon(kinds[i]);
            status->SetBounds(88 + i * 58, top + 262, 48, 48);
            status->SetParent(this);
        }

        // The list and scrollbar are parented to the card, so their bounds are relative to it: the
        // scrollbar at 262 starts just right of the list's edge at 8 + 250 = 258.
        Card = new FXLayout(this);
        Card->SetBackgroundColor(FXBackgroundColor::Content);
        Card->SetBounds(470, top, 286, 300);
        Card->SetParent(this);
        List = new FXLinearStringsList(Card);
        List->SetItems(
            {L"Program files", L"Shortcuts", L"Settings", L"Browser data", L"Extensions", L"Notifications"});
        List->SetItemHeight(34);
        List->SetFullLine(true);
        List->SetBounds(8, 8, 250, 284);
        List->SetParent(Card);
        Scroll = new FXScrollbar(Card);
        Scroll->SetBounds(262, 8, 16, 284);
        Scroll->SetMax(100);
        Scroll->SetPageSize(40);
        Scroll->SetParent(Card);

        // The scene is written as a PNG at the picture's size, 286 x 150, and loaded back from the
        // file, so the picture control shows real image content.
        const std::wstring scene = uitest::ScreenshotPath(L"gallery-scene.png");
        imagetest::WriteScenePng(scene, 286, 150);
        ui::TPicture picture;
        picture.LoadFromFile(scene);
        Picture = new CImage(this);
        Picture->SetBounds(470, top + 316, 286, 150);
        Picture->SetPicture(picture);
        Picture->SetParent(this);
    }

    // AutoSize is turned off before the text is set, so the given width and height hold regardless
    // of the text's length.
    FXTextBox* Text(const std::wstring& text, int left, int top, int width, int height) {
        auto* box = new FXTextBox(this);
        box->SetAutoSize(false);
        box->SetText(text);
        box->SetBounds(left, top, width, height);
        box->SetParent(this);
        return box;
    }
    // Every button is 120 x 35. Only the accent flag sets a kind here, and a caller may change the
    // kind afterwards, as is done for Toggle.
    FXButton* Button(const std::wstring& text, int left, int top, bool accent) {
        auto* button = new FXButton(this);
        button->SetText(text);
        if (accent)
            button->SetButtonKind(FXButtonKind::Accent);
        button->SetBounds(left, top, 120, 35);
        button->SetParent(this);
        return button;
    }

    FXTextBox *Heading, *Body;
    FXCheckBox* Check;
    FXProgress* Progress;
    FXButton *Continue, *Cancel, *Toggle;
    FXIconView* Icon;
    FXLayout* Card;
    FXLinearStringsList* List;
    FXScrollbar* Scroll;
    CImage* Picture;
};

class GalleryTest : public testing::Test {
protected:
    void SetUp() override { ui::InitializeGuiThread(); }
    // The theme mode is global, so each test leaves it on Auto whatever it forced.
    void TearDown() override { ThemeManager().SetDarkThemeMode(FXDarkSetting::Auto); }
};

} // namespace

// For each theme, the test waits until the background shows at (12, 200), lets animations run,
// forces a full repaint of every child and saves the window as an image.
TEST_F(GalleryTest, EveryControlInBothThemes) {
    struct Case {
        FXDarkSetting Mode;
        const wchar_t* File;
        COLORREF Background;
    } cases[] = {{FXDarkSetting::ForceLight, L"gallery-light.png", 0xF3F3F3},
                 {FXDarkSetting::ForceDark, L"gallery-dark.png", 0x202020}};
    for (const Case& c : cases) {
        ThemeManager().SetDarkThemeMode(c.Mode);
        TGallery gallery;
        gallery.Show();
        ASSERT_TRUE(PumpUntil([&] { return uitest::PixelAt(gallery.Handle(), 12, 200) == c.Background; }));
        // A condition that never becomes true turns PumpUntil into a fixed 600 ms wait during
        // which messages are still processed.
        PumpUntil([] { return false; }, 600); // the check mark and fades settle
        ::RedrawWindow(gallery.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(ui::SaveWindowImage(gallery.Handle(), uitest::ScreenshotPath(c.File)));
    }
}

TEST_F(GalleryTest, OperatedByKeyboardAlone) {
    TGallery gallery;
    gallery.Show();
    ::SetForegroundWindow(gallery.Handle());
    int pressed = 0;
    int dialogResult = -1;
    // The click opens a modal dialog nested inside the handler. WhenOpen presses Esc once the
    // dialog form appears, so Execute returns without any button being chosen.
    gallery.Continue->OnClick = [&] {
        ++pressed;
        FXModalDialog dialog(&gallery);
        dialog.Title = L"Continue?";
        dialog.Text = L"Esc closes this without an answer.";
        dialog.Buttons = {FXMsgButton::mbYes, FXMsgButton::mbNo};
        dialogtest::WhenOpen esc([](FXDialogComponentForm&) { dialogtest::Key(VK_ESCAPE); });
        dialogResult = dialog.Execute();
    };
    gallery.Heading->SetFocus();
    // Presses Tab at most 12 times, waiting up to 2 s after each press for the focus to move, then
    // reports whether the target has focus. The cap ends the loop if the target is never reached.
    const auto tabTo = [&](ui::TWinControl* target) {
        for (int i = 0; i < 12 && ::GetFocus() != target->Handle(); ++i) {
            const HWND before = ::GetFocus();
            dialogtest::Key(VK_TAB);
            PumpUntil([&] { return ::GetFocus() != before; }, 2000);
        }
        return ::GetFocus() == target->Handle();
    };
    ASSERT_TRUE(tabTo(gallery.Check));
    EXPECT_TRUE(gallery.Check->HasEnteredTab()); // the focus ring is due
    const bool before = gallery.Check->Checked();
    dialogtest::Key(VK_SPACE);
    // Space must flip the check box, whichever state it started in.
    ASSERT_TRUE(PumpUntil([&] { return gallery.Check->Checked() != before; }));

    ASSERT_TRUE(tabTo(gallery.Continue));
    dialogtest::Key(VK_RETURN);
    // The 15 s timeout covers the dialog opening, the Esc key and the close, all inside the nested
    // message loop.
    ASSERT_TRUE(PumpUntil([&] { return dialogResult != -1; }, 15000));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(dialogResult, 2); // closed by Esc: no button
    // Focus comes back to the gallery.
    EXPECT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == gallery.Handle(); }));
}
