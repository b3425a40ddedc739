/*
 * Checks FXTextBox auto-sizing: size following the text, top alignment with word wrap, inner
 * margin, and font height. It also checks how FXIconView places its icon square in its box and
 * where wrapped text begins in a box that does not auto-size. Each test builds its controls on a
 * FormFixture form.
 */
#include "toolkit/Lumo.IconView.h"
#include "toolkit/Lumo.TextBox.h"
#include "tests/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

using namespace lumo;
using controlstest::FormFixture;

TEST(TextBox, AutoSizeFollowsTheText) {
    FormFixture f(400, 300);
    auto* label = new FXTextBox(&f.Form);
    label->SetParent(&f.Form);
    label->SetText(L"Short");
    const int shortWidth = label->Width();
    EXPECT_GT(shortWidth, 0);
    label->SetText(L"A considerably longer text than before");
    EXPECT_GT(label->Width(), shortWidth);
    const int oneLine = label->Height();

    // Aligned to the top: the width is the form's; only the height follows the wrapped text.
    label->SetAlign(ui::TAlign::alTop);
    label->SetWordWrap(true);
    const int width = label->Width();
    EXPECT_EQ(width, f.Form.ClientWidth());
    // Three 40-character words with spaces between them give the wrap break points, so the text
    // must take at least two lines.
    label->SetText(std::wstring(40, L'w') + L" " + std::wstring(40, L'w') + L" " + std::wstring(40, L'w'));
    EXPECT_EQ(label->Width(), width);
    EXPECT_GE(label->Height(), 2 * oneLine);

    // The inner margin is kept around the text, and asking again changes nothing.
    const int before = label->Height();
    label->SetInnerMargin(6);
    // A margin of 6 on each side adds 12 to the height.
    EXPECT_EQ(label->Height(), before + 12);
    label->UpdateAutoSize();
    // Recomputing without any change must keep both sizes.
    EXPECT_EQ(label->Height(), before + 12);
    EXPECT_EQ(label->Width(), width);
}

TEST(TextBox, FontHeightResizes) {
    FormFixture f;
    auto* label = new FXTextBox(&f.Form);
    label->SetParent(&f.Form);
    const int small = label->Height();
    // A negative height gives a font size of its absolute value, as the Size check shows.
    label->SetFontHeight(-32);
    EXPECT_GT(label->Height(), small);
    EXPECT_EQ(label->TextFont().Size, 32);
}

TEST(IconView, SquareIconPlacedInItsBox) {
    FormFixture f;
    auto* icon = new FXIconView(&f.Form);
    icon->SetBounds(10, 10, 45, 50);
    icon->SetParent(&f.Form);
    // A 45x50 box gets a 45x45 square centred vertically: (50 - 45) / 2 rounds down to 2, so the
    // square spans rows 2 to 47.
    EXPECT_EQ(icon->IconRect(), (ui::TRect{0, 2, 45, 47}));
    EXPECT_EQ(icon->Image().SelectSegoe(), L"\uE734");
    EXPECT_TRUE(icon->Image().Enabled());
    icon->SetEnabled(false);
    EXPECT_EQ(icon->DrawColors().ForeGround(), 0x808080);
    // With a zero-size box, the icon rectangle is empty.
    icon->SetBounds(10, 10, 0, 0);
    EXPECT_EQ(icon->IconRect().Width(), 0);
}

TEST(TextBox, WrappedTextStartsAtTheTopInnerEdge) {
    FormFixture f;
    auto* label = new FXTextBox(&f.Form);
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 200, 120);
    label->SetParent(&f.Form);
    label->SetWordWrap(true);
    label->SetLayoutVertical(types::FXLayout::Beginning);
    label->SetInnerMargin(4);
    label->SetText(L"Wrapped words over two lines here");
    FXBuffer& frame = label->FinishedBuffer();
    // The top-left pixel is taken as the background, because the inner margin keeps text off it.
    const TColor background = frame.Pixel(0, 0);
    // The rows that hold ink: from just below the inner margin, none in the lower half.
    int first = -1, last = -1;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            if (frame.Pixel(x, y) != background) {
                if (first < 0)
                    first = y;
                last = y;
                // Stops at the first ink pixel of a row, since only whether the row holds ink
                // matters.
                break;
            }
    ASSERT_GE(first, 4);
    EXPECT_LT(first, 4 + 8);
    // The last ink row stays in the upper half of the 120-pixel box.
    EXPECT_LT(last, 60);
}
