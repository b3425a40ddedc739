/*
 * Implements the drawn text label. Each setter ignores an unchanged value, stores the new one and
 * calls Changed. Changed refits the size first when the setting can alter the text's extent, then
 * resets the text rectangle and redraws. Auto-sizing measures the text on a scratch bitmap, adds
 * the inner margin and the control's own frame, and asks AutoSizeFor for the new bounds; the size,
 * font, margin and padding hooks run it again. Colours come from the theme manager's system set,
 * overridden by the custom sets when those are enabled. Painting draws the text into the control's
 * buffer with the same flags used for measuring.
 */
#include "toolkit/Lumo.TextBox.h"

#include "toolkit/Lumo.ThemeManager.h"

#include <oleacc.h>

namespace lumo {

// Both colour sets exist before the body runs, so the hooks it triggers through SetBounds can
// already use them.
FXTextBox::FXTextBox(ui::TComponent* owner)
    : FXWindowsControl(owner), FCustomColors(std::make_unique<FXColorSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)) {
    // A label takes no keyboard focus, which AccessibleState also reports by clearing the
    // focusable bit.
    SetTabStop(false);
    FAutoFocusLine = true;
    // The default size is 180×30 at the current position; with AutoSize on, a later fit can
    // replace it.
    SetBounds(Left(), Top(), 180, 30);
}

FXTextBox::~FXTextBox() = default;

// autoSize is true for changes that can alter the text's extent. The fit also waits for Ready, so
// nothing is measured before the control can be.
void FXTextBox::Changed(bool autoSize) {
    if (autoSize && FAutoSize && Ready())
        UpdateAutoSize();
    UpdateRects();
    Redraw();
}

void FXTextBox::SetUseAccentAsForeground(bool value) {
    if (value == FUseAccentAsForeground)
        return;
    FUseAccentAsForeground = value;
    Redraw();
}

void FXTextBox::SetText(const std::wstring& value) {
    if (value == FText)
        return;
    FText = value;
    // Screen readers are told the name changed, since AccessibleName is derived from the text.
    Changed(true);
    AccessibleChanged(EVENT_OBJECT_NAMECHANGE);
}

void FXTextBox::SetLayoutVertical(types::FXLayout value) {
    if (value == FVertLayout)
        return;
    FVertLayout = value;
    // Alignment only moves the text inside the box and does not change its extent, so no refit.
    Changed(false);
}

void FXTextBox::SetLayoutHorizontal(types::FXLayout value) {
    if (value == FHorzLayout)
        return;
    FHorzLayout = value;
    Changed(false);
}

void FXTextBox::SetInnerMargin(int value) {
    if (value == FInnerMargin)
        return;
    FInnerMargin = value;
    Changed(true);
}

void FXTextBox::SetAutoSize(bool value) {
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    // Switching on refits at once; switching off keeps the current size and only redraws.
    Changed(value);
}

void FXTextBox::SetWordWrap(bool value) {
    if (value == FWordWrap)
        return;
    FWordWrap = value;
    Changed(true);
}

void FXTextBox::SetShowAccelChar(bool value) {
    if (value == FShowAccelChar)
        return;
    FShowAccelChar = value;
    Changed(true);
}

void FXTextBox::SetElipsis(bool value) {
    if (value == FElipsis)
        return;
    FElipsis = value;
    Changed(false);
}

// Copies the current text font so that only its size changes, converted from the height by
// FontSizeFromHeight.
void FXTextBox::SetFontHeight(int height) {
    ui::TFont font = FTextFont;
    font.Size = FontSizeFromHeight(height);
    SetTextFont(font);
}

FXTextFlags FXTextBox::TextFlags() const {
    return TextBoxFlags({FWordWrap, FElipsis, FShowAccelChar, FHorzLayout, FVertLayout});
}

void FXTextBox::UpdateAutoSize() {
    // FSizing is set while this call applies new bounds. Sized calls back here, and the guard
    // stops that call from measuring again.
    if (FSizing || !Ready())
        return;
    // The 1×1 bitmap only supplies a canvas carrying the text font for measuring; nothing drawn on
    // it is kept.
    ui::TBitmap scratch(1, 1);
    ui::TCanvas& canvas = scratch.Canvas();
    canvas.Font = FTextFont;
    FXSize text;
    if (FWordWrap) {
        // Wrapped text is measured as a block within the current client width, so its height grows
        // with the line count. Unwrapped text is one line's extent.
        const ui::TRect block = MeasureTextRect(canvas, ClientRect(), FText, TextFlags(), FInnerMargin);
        text = {block.Width(), block.Height()};
    } else {
        const FXTextExtent extent = TextExtent(canvas, FText);
        text = {extent.Width, extent.Height};
    }
    // The inner margin is kept on both sides, so the text neither clips nor shrinks the box.
    text.Width += 2 * FInnerMargin;
    // E.g. a 50×16 extent with an inner margin of 4 becomes 58×24.
    text.Height += 2 * FInnerMargin;
    const ui::TRect content = ContentRect();
    // chrome is what the control adds around its content. E.g. a 180×30 control with a 170×24
    // content rect adds 10×6.
    const FXSize chrome{Width() - content.Width(), Height() - content.Height()};
    const FXSize wanted = AutoSizeFor(Align(), {Width(), Height()}, text, chrome);
    // An equal size returns here, so no SetBounds and no Sized pass follows.
    if (wanted.Width == Width() && wanted.Height == Height())
        return;
    FSizing = true;
    SetBounds(Left(), Top(), wanted.Width, wanted.Height);
    FSizing = false;
}

void FXTextBox::UpdateColors() {
    // Starts from the theme's system colours each time, so disabling the custom sets falls back to
    // them. Enabled custom sets override them for the current dark or light mode.
    FDrawColors->Assign(ThemeManager().SystemColor());
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager().DarkTheme());
}

void FXTextBox::UpdateRects() {
    FTextRect = ClientRect();
    // The text fills the whole client area. PaintBuffer shifts it by FDrawOffset, which is reset
    // to zero here.
    FDrawOffset = {0, 0};
}

TColor FXTextBox::Background() {
    return FDrawColors->BackGround();
}

void FXTextBox::Sized() {
    if (FAutoSize && Ready())
        UpdateAutoSize();
    FXWindowsControl::Sized();
}

void FXTextBox::FontChanged() {
    if (FAutoSize && Ready())
        UpdateAutoSize();
    UpdateRects();
    FXWindowsControl::FontChanged();
}

void FXTextBox::InnerMarginsChanged() {
    if (FAutoSize && Ready())
        UpdateAutoSize();
    FXWindowsControl::InnerMarginsChanged();
}

void FXTextBox::PaddingChanged() {
    if (FAutoSize && Ready())
        UpdateAutoSize();
    FXWindowsControl::PaddingChanged();
}

void FXTextBox::PaintBuffer() {
    // The control colour is set before the background is drawn, so the buffer is filled with the
    // draw set's background.
    SetControlColor(FDrawColors->BackGround());
    DrawBackgroundToBuffer();
    ui::TCanvas& canvas = Buffer();
    canvas.Font = FTextFont;
    canvas.Font.Color =
        static_cast<ui::TColor>(FUseAccentAsForeground ? FDrawColors->Accent() : FDrawColors->ForeGround());
    ui::TRect rect = FTextRect;
    rect.Left += FDrawOffset.x;
    rect.Right += FDrawOffset.x;
    rect.Top += FDrawOffset.y;
    rect.Bottom += FDrawOffset.y;
    DrawTextRect(canvas, rect, FText, TextFlags(), FInnerMargin);
    // The base step runs last, after the text is already in the buffer.
    FXWindowsControl::PaintBuffer();
}

std::wstring FXTextBox::AccessibleName() const {
    if (!AccessibleText.empty())
        return AccessibleText;
    if (!FShowAccelChar)
        return FText;
    // "&&" is a literal ampersand; a single one only marks the accelerator.
    std::wstring name;
    // An & with a following character is dropped and that next character kept, even when it is
    // another &. A trailing & is dropped. E.g. "Save && E&xit" gives "Save & Exit".
    for (size_t i = 0; i < FText.size(); ++i) {
        if (FText[i] == L'&' && i + 1 < FText.size())
            ++i;
        else if (FText[i] == L'&')
            continue;
        name += FText[i];
    }
    return name;
}

long FXTextBox::AccessibleRole() const {
    return ROLE_SYSTEM_STATICTEXT;
}

long FXTextBox::AccessibleState() const {
    // Clears the focusable bit from the base state and adds read-only.
    return (FXWindowsControl::AccessibleState() & ~long(STATE_SYSTEM_FOCUSABLE)) | STATE_SYSTEM_READONLY;
}

} // namespace lumo
