/*
 * Builds a sample form with a dark header holding an image and a title, a padded body with a
 * word-wrapped label, a command-link button, an edit, a check box, a track bar, a list box and an
 * OK button. It paints the form, checks a few control states and that the label grew to fit its
 * text, then saves an image of the window to a PNG. The PNG is loaded back and its width compared
 * with the form's. MakeLogo draws the header image in memory with GDI+.
 */
#include "ui/Forms.h"
#include "ui/Gdiplus.h"
#include "ui/StdCtrls.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// A small picture made here: a rounded note on a coloured disc.
TPicture MakeLogo() {
    // GDI+ must be started before any Bitmap or Graphics object is made.
    EnsureGdiplus();
    // A 32-bit ARGB bitmap keeps the transparent background that Clear sets.
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(96, 96, PixelFormat32bppARGB);
    Gdiplus::Graphics g(bitmap.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Alpha 0 makes everything outside the disc transparent.
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    Gdiplus::SolidBrush disc(Gdiplus::Color(255, 0, 120, 215));
    g.FillEllipse(&disc, 4, 4, 88, 88);
    Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    // The white ellipse and the two rectangles form the head, stem and flag of the note.
    g.FillEllipse(&white, 30, 56, 22, 18);
    g.FillRectangle(&white, 46, 22, 6, 44);
    g.FillRectangle(&white, 46, 22, 20, 6);
    TPicture picture;
    // The bitmap is moved into the picture, which holds it from then on.
    picture.Assign(std::move(bitmap));
    return picture;
}

} // namespace

TEST(UiSample, AFormWithTheStandardControlsRendersAndIsSaved) {
    TForm form(nullptr);
    form.SetCaption(L"Sample form");
    form.SetClientSize(520, 420);
    form.Position = TPosition::poScreenCenter;
    form.SetColor(RGB(243, 243, 243));

    auto* header = new TPanel(&form);
    // Only the height of 72 counts, because alTop stretches the width across the form.
    header->SetBounds(0, 0, 10, 72);
    header->SetAlign(TAlign::alTop);
    header->SetColor(RGB(32, 32, 32));
    header->SetParent(&form);
    auto* logo = new TImage(&form);
    logo->SetPicture(MakeLogo());
    logo->Proportional = true;
    logo->Center = true;
    logo->SetBounds(8, 8, 56, 56);
    logo->SetParent(header);
    auto* title = new TLabel(&form);
    // The font is copied, changed and set back, so the label gets a 24-point white font.
    TFont big = title->Font();
    big.Size = 24;
    big.Color = clWhite;
    title->SetFont(big);
    title->SetCaption(L"Melodeck");
    title->SetLeft(76);
    title->SetTop(20);
    title->SetParent(header);

    auto* body = new TPanel(&form);
    body->SetAlign(TAlign::alClient);
    body->SetPadding({16, 12, 16, 12});
    body->SetParent(&form);
    auto* text = new TLabel(&form);
    text->SetWordWrap(true);
    // Starts 10 pixels high; with word wrap and alTop the height then comes from the text.
    text->SetBounds(0, 0, 10, 10);
    text->SetAlign(TAlign::alTop);
    text->SetCaption(L"Hang on, something didn't work quite right... We're sorry, but something went wrong "
                     L"displaying this page to you. This label wraps its words across lines.");
    text->SetParent(body);
    auto* link = new TButton(&form);
    link->SetStyle(TButtonStyle::bsCommandLink);
    link->SetCaption(L"Refresh the page");
    link->SetCommandLinkHint(L"Refresh the currently shown page");
    link->SetBounds(0, 40, 10, 50);
    // The top margin of 10 separates the command link from the label above it.
    link->SetMargins({0, 10, 0, 0});
    link->SetAlignWithMargins(true);
    link->SetAlign(TAlign::alTop);
    link->SetParent(body);
    auto* edit = new TEdit(&form);
    edit->SetTextHint(L"URL");
    edit->SetBounds(16, 120, 240, 24);
    edit->SetParent(body);
    auto* check = new TCheckBox(&form);
    check->SetCaption(L"Minimize to tray");
    check->SetChecked(true);
    check->SetBounds(16, 155, 200, 22);
    check->SetParent(body);
    auto* track = new TTrackBar(&form);
    track->SetRange(50, 400);
    track->SetFrequency(25);
    track->SetPosition(100);
    track->SetBounds(16, 185, 240, 40);
    track->SetParent(body);
    auto* list = new TListBox(&form);
    list->AddItem(L"sample-extension");
    list->AddItem(L"another-extension");
    list->SetItemIndex(0);
    list->SetBounds(272, 120, 216, 105);
    list->SetParent(body);
    auto* ok = new TButton(&form);
    ok->SetCaption(L"OK");
    ok->SetBounds(408, 300, 80, 28);
    ok->SetParent(body);

    form.Show();
    ::RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The redraw paints the form and all its children at once, and ProcessMessages handles
    // whatever is still queued, so the saved image shows the controls fully drawn.
    Application().ProcessMessages();
    EXPECT_EQ(track->Position(), 100);
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(list->ItemIndex(), 0);
    // The body is 520-32 = 488 wide inside its padding, so a height above 20 shows that the long
    // caption wrapped.
    EXPECT_GT(text->Height(), 20);
    const std::wstring path = uitest::ScreenshotPath(L"ui-sample-form.png");
    ASSERT_TRUE(SaveWindowImage(form.Handle(), path));
    TPicture saved;
    ASSERT_TRUE(saved.LoadFromFile(path));
    // The saved image covers the whole window, frame included, so its width equals the form's
    // Width.
    EXPECT_EQ(saved.Width(), form.Width());
}
