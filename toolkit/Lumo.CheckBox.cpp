/*
 * Draws and runs the three-state check box declared in the header. Setters that change text or
 * geometry go through Relayout, which recomputes FRects with LayoutCheckBox and repaints, and
 * UpdateColors fills the draw colours and the glyph accent colours that PaintBuffer picks by
 * interaction state. Every state change passes SetState, which either restarts FAnimationStatus at
 * 0 for the timer to step up in AnimateTick or jumps straight to complete; DrawBox then draws the
 * box glyphs and as much of the check mark as that status allows. Click, the press key and the
 * accessible default action all end in Toggle.
 */
#include "toolkit/Lumo.CheckBox.h"

#include "toolkit/IconFont.h"
#include "toolkit/Lumo.Button.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "toolkit/TextBoxRules.h"

#include <oleacc.h>

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

constexpr wchar_t BoxOutline[] = L"\uE003";
constexpr wchar_t BoxFilled[] = L"\uE73B";
constexpr wchar_t BoxGrayed[] = L"\uE73C";
constexpr wchar_t BoxChecked[] = L"\uE005";
// Only its height is used: UpdateRects measures it in the text font to size the optional icon.
constexpr wchar_t TextHeightSample[] = L"ABC...";
// 16 points at 96 dots per inch.
constexpr int IconFontPixels = 21;

// Glyphs are given by their Segoe code point and drawn as the icon font in use has them.
void DrawGlyph(ui::TCanvas& canvas, const ui::TRect& rect, const wchar_t* glyph) {
    // DT_NOCLIP lets a glyph larger than the box still show whole, and DT_NOPREFIX keeps an
    // ampersand from becoming a mnemonic.
    canvas.TextRect(rect, IconGlyphs(glyph),
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

// Draws one segment of the check mark or the grayed dash, converting the integer end points to the
// REAL that GDI+ takes.
void DrawStroke(Gdiplus::Graphics& graphics, const Gdiplus::Pen& pen, const FXStroke& stroke) {
    graphics.DrawLine(&pen, static_cast<Gdiplus::REAL>(stroke.From.X),
                      static_cast<Gdiplus::REAL>(stroke.From.Y), static_cast<Gdiplus::REAL>(stroke.To.X),
                      static_cast<Gdiplus::REAL>(stroke.To.Y));
}

} // namespace

// The image selector is created with the control's owner as its owner, while its change callback
// points back at this control; the timer has no owner and lives in the unique_ptr.
FXCheckBox::FXCheckBox(ui::TComponent* owner)
    : FXWindowsControl(owner), FCustomColors(std::make_unique<FXColorSets>(this)),
      FDrawColors(std::make_unique<FXColorSet>(this)), FImage(std::make_unique<FXIconSelect>(owner)),
      FAnimateTimer(std::make_unique<ui::TTimer>(nullptr)) {
    // Lets the base draw its focus ring in PresentBufferTo after focus arrives, until the next
    // left mouse press clears it.
    FAutoFocusLine = true;
    SetBounds(Left(), Top(), 180, 30);
    FIconFont.Name = ThemeManager().IconFont;
    FIconFont.Size = IconFontPixels;
    FImage->OnChange = [this] { Relayout(); };
    // The timer starts idle and only SetState turns it on; the pace of the mark is then set by the
    // step NextCheckMarkStatus takes per tick.
    FAnimateTimer->SetEnabled(false);
    FAnimateTimer->SetInterval(1);
    FAnimateTimer->OnTimer = [this] { AnimateTick(); };
}

FXCheckBox::~FXCheckBox() {
    // Stopping the timer first keeps a late tick from reaching AnimateTick while members are being
    // destroyed.
    FAnimateTimer->SetEnabled(false);
}

void FXCheckBox::Relayout() {
    // The rectangles must be current before the redraw, because PaintBuffer and DrawBox read
    // FRects.
    UpdateRects();
    Redraw();
}

// ---- State ----

void FXCheckBox::SetState(FXCheckBoxState value) {
    // An equal state returns here: no animation restart, no OnChangeValue and no accessibility
    // event.
    if (value == FState)
        return;
    const FXCheckBoxState previous = FState;
    FState = value;
    // Per the header, only Unchecked to Checked outside loading animates; in every other case the
    // status is set to complete so DrawBox draws the whole mark at once.
    if (AnimatesCheckMark(previous, value, AnimationEnabled, Loading())) {
        FAnimationStatus = 0;
        FAnimateTimer->SetEnabled(true);
    } else {
        FAnimateTimer->SetEnabled(false);
        FAnimationStatus = CheckMarkComplete;
    }
    // Runs for programmatic and user changes alike, before the repaint.
    if (OnChangeValue)
        OnChangeValue();
    Redraw();
    AccessibleChanged(EVENT_OBJECT_STATECHANGE);
}

void FXCheckBox::SetChecked(bool value) {
    SetState(value ? FXCheckBoxState::Checked : FXCheckBoxState::Unchecked);
}

void FXCheckBox::SetAllowGrayed(bool value) {
    // Stored even when unchanged; switching it off while Grayed goes through SetState, so
    // OnChangeValue fires but OnChange does not.
    FAllowGrayed = value;
    if (!value && FState == FXCheckBoxState::Grayed)
        SetState(FXCheckBoxState::Unchecked);
}

void FXCheckBox::Toggle() {
    // NextCheckBoxState picks the successor in the cycle from the current state and AllowGrayed;
    // OnChange is called after SetState whether or not SetState changed anything.
    SetState(NextCheckBoxState(FState, FAllowGrayed));
    if (OnChange)
        OnChange();
}

void FXCheckBox::AnimateTick() {
    // Each tick advances the status and repaints; once it reaches CheckMarkComplete or more the
    // timer stops, so the last frame shows the full mark.
    FAnimationStatus = NextCheckMarkStatus(FAnimationStatus);
    if (FAnimationStatus >= CheckMarkComplete)
        FAnimateTimer->SetEnabled(false);
    Redraw();
}

void FXCheckBox::SetText(const std::wstring& value) {
    if (value == FText)
        return;
    FText = value;
    Relayout();
    // AccessibleName falls back to FText, so a new text is a new accessible name.
    AccessibleChanged(EVENT_OBJECT_NAMECHANGE);
}

void FXCheckBox::SetWordWrap(bool value) {
    if (value == FWordWrap)
        return;
    FWordWrap = value;
    Relayout();
}

void FXCheckBox::SetTextSpacing(int value) {
    if (value == FTextSpacing)
        return;
    FTextSpacing = value;
    Relayout();
}

void FXCheckBox::SetImageScale(double value) {
    if (value == FImageScale)
        return;
    // The icon is the text height times this scale, rounded: text 20 px high at 1.5 gives a 30 px
    // icon.
    FImageScale = value;
    Relayout();
}

void FXCheckBox::SetLayout(FXDrawLayout value) {
    if (value == FLayout)
        return;
    FLayout = value;
    Relayout();
}

// ---- Colours and layout ----

void FXCheckBox::UpdateColors() {
    // The custom set is layered over the theme colours only when enabled, for the current light or
    // dark theme; the glyph colours come from the accent before a disabled box has its foreground
    // forced to CheckBoxDisabledColor.
    FDrawColors->Assign(ThemeManager().SystemColor());
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager().DarkTheme());
    FIconAccentColors = CheckBoxGlyphColors(FDrawColors->Accent(), Enabled());
    if (!Enabled())
        FDrawColors->SetForeGround(CheckBoxDisabledColor);
}

void FXCheckBox::UpdateRects() {
    // The box width is the outline glyph as rendered in the icon font, so it follows the icon font
    // size after scaling.
    const int boxWidth = MeasureFontText(FIconFont, IconGlyphs(BoxOutline)).Width;
    const int textHeight = MeasureFontText(FTextFont, TextHeightSample).Height;
    const int imageSize = static_cast<int>(std::nearbyint(textHeight * FImageScale));
    FRects = LayoutCheckBox(ContentRect(), FLayout, boxWidth, FTextSpacing, FImage->Enabled(), imageSize);
}

// "Checked".
const ui::TPropertyList& FXCheckBox::Published() const {
    // The base's list is the same for every control; only the first call builds this one.
    static const ui::TPropertyList properties = [this] {
        ui::TPropertyList list(&FXWindowsControl::Published());
        // Stored through the bool accessors, so a Grayed box is written as checked and reads back
        // as Checked.
        list.Boolean(L"Checked", &FXCheckBox::Checked, &FXCheckBox::SetChecked);
        return list;
    }();
    return properties;
}

TColor FXCheckBox::Background() {
    // Children and transparent controls on this box take this colour through
    // GetParentBackgroundColor.
    return FDrawColors->BackGround();
}

// ---- Painting ----

void FXCheckBox::PaintBuffer() {
    // Makes ControlColor match the drawn background before composing whatever lies behind into the
    // buffer.
    SetControlColor(FDrawColors->BackGround());
    DrawBackgroundToBuffer();
    ui::TCanvas& canvas = Buffer();

    canvas.Font = FTextFont;
    canvas.Font.Color = static_cast<ui::TColor>(FDrawColors->ForeGround());
    FXTextFlags flags{FXTextFlag::VerticalCenter, HorizontalTextFlag(FRects.TextAlignment)};
    if (FWordWrap)
        flags.Include(FXTextFlag::WordWrap);
    DrawTextRect(canvas, FRects.TextRect, FText, flags);

    // Hover and Press have their own glyph colours; every other interaction state uses None.
    const TColor glyphColor = FInteraction == FXControlState::Hover   ? FIconAccentColors.Hover
                              : FInteraction == FXControlState::Press ? FIconAccentColors.Press
                                                                      : FIconAccentColors.None;
    if (FImage->Enabled()) {
        // An icon drawn from the icon font takes the glyph colour from the canvas font; pictures
        // ignore it.
        canvas.Font.Color = static_cast<ui::TColor>(glyphColor);
        FImage->DrawIcon(canvas, FRects.ImageRect);
    }
    DrawBox(canvas, glyphColor);
    // DrawBox leaves the icon font on the canvas, so the text font is put back for the base's
    // painting.
    canvas.Font = FTextFont;
    FXWindowsControl::PaintBuffer();
}

void FXCheckBox::DrawBox(ui::TCanvas& canvas, TColor glyphColor) {
    const ui::TRect& box = FRects.IconRect;
    // Pending GDI+ drawing is flushed before the GDI text calls, so the layers land in drawing
    // order.
    canvas.Graphics().Flush(Gdiplus::FlushIntentionSync);
    canvas.Font = FIconFont;
    const auto glyph = static_cast<ui::TColor>(glyphColor);
    const Gdiplus::Color background = GdiColor(FDrawColors->BackGround());
    switch (FState) {
    case FXCheckBoxState::Unchecked:
        canvas.Font.Color = static_cast<ui::TColor>(FDrawColors->ForeGround());
        DrawGlyph(canvas, box, BoxOutline);
        return;
    // The dash is cut out of the filled box in the background colour, as an anti-aliased
    // GrayedDash stroke when animation is on or as the BoxGrayed glyph otherwise.
    case FXCheckBoxState::Grayed:
        canvas.Font.Color = glyph;
        DrawGlyph(canvas, box, BoxOutline);
        DrawGlyph(canvas, box, BoxFilled);
        if (AnimationEnabled) {
            Gdiplus::Graphics& g = canvas.Graphics();
            g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            const Gdiplus::Pen pen(background, static_cast<Gdiplus::REAL>(CheckMarkPenWidth));
            DrawStroke(g, pen, GrayedDash(box));
            g.Flush(Gdiplus::FlushIntentionSync);
        } else {
            canvas.Font.Color = static_cast<ui::TColor>(FDrawColors->BackGround());
            DrawGlyph(canvas, box, BoxGrayed);
        }
        return;
    case FXCheckBoxState::Checked:
        canvas.Font.Color = glyph;
        if (!AnimationEnabled) {
            DrawGlyph(canvas, box, BoxChecked);
            return;
        }
        DrawGlyph(canvas, box, BoxOutline);
        canvas.Font.Size = FIconFont.Size + 1;
        DrawGlyph(canvas, box, BoxFilled);
        {
            // CheckMarkStrokes returns only the strokes the status reaches, so mid-animation the
            // mark is drawn partly, in the background colour over the fill.
            const FXCheckMark mark = CheckMarkStrokes(box, FAnimationStatus);
            Gdiplus::Graphics& g = canvas.Graphics();
            g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            const Gdiplus::Pen pen(background, static_cast<Gdiplus::REAL>(CheckMarkPenWidth));
            for (int i = 0; i < mark.StrokeCount; ++i)
                DrawStroke(g, pen, mark.Strokes[i]);
            g.Flush(Gdiplus::FlushIntentionSync);
        }
        return;
    }
}

// ---- Input ----

void FXCheckBox::Click() {
    // The base runs first, so OnClick sees the state before the toggle; a disabled box still runs
    // OnClick if Click is called, but keeps its state.
    FXWindowsControl::Click();
    if (Enabled())
        Toggle();
}

void FXCheckBox::HandleKeyDown(bool& CanHandle, WORD& Key, FXShiftState Shift) {
    FXWindowsControl::HandleKeyDown(CanHandle, Key, Shift);
    // Enter toggles the focused box instead of pressing the form's default button.
    if (IsPressKey(Key))
        CanHandle = false;
}

void FXCheckBox::KeyPress(wchar_t& Key) {
    // OnKeyPress sees the key before the toggle and may change it.
    FXWindowsControl::KeyPress(Key);
    if (IsPressKey(static_cast<unsigned>(Key)) && Enabled())
        Toggle();
}

void FXCheckBox::FontChanged() {
    // The base redraws, so the rectangles are measured with the new font first.
    UpdateRects();
    FXWindowsControl::FontChanged();
}

void FXCheckBox::ScaleChanged(float Scaling) {
    // The icon font never drops below 1; for example 21 at 1.5 is 31.5, which nearbyint rounds to
    // 32. The base call comes last because its UpdateRects needs these new sizes.
    FIconFont.Size = std::max(1, static_cast<int>(std::nearbyint(FIconFont.Size * Scaling)));
    FTextSpacing = static_cast<int>(std::nearbyint(FTextSpacing * Scaling));
    FImageScale *= Scaling;
    FXWindowsControl::ScaleChanged(Scaling);
}

LRESULT FXCheckBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_SETCURSOR carries no coordinates, so the pointer position is read and mapped to client
    // space; returning TRUE keeps the default cursor from replacing the one set here.
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT && AutomaticCursorPointer &&
        HandleAllocated()) {
        POINT p{};
        ::GetCursorPos(&p);
        ::ScreenToClient(Handle(), &p);
        const ui::TRect& box = FRects.IconRect;
        const bool overBox = p.x >= box.Left && p.x < box.Right && p.y >= box.Top && p.y < box.Bottom;
        ::SetCursor(::LoadCursorW(nullptr, overBox ? IDC_HAND : IDC_ARROW));
        return TRUE;
    }
    return FXWindowsControl::WndProc(message, wParam, lParam);
}

// ---- Accessibility ----

std::wstring FXCheckBox::AccessibleName() const {
    return AccessibleText.empty() ? FText : AccessibleText;
}

long FXCheckBox::AccessibleRole() const {
    return ROLE_SYSTEM_CHECKBUTTON;
}

long FXCheckBox::AccessibleState() const {
    // A check box reports checked or mixed instead of the base's pressed bit; Grayed maps to
    // mixed.
    long state = FXWindowsControl::AccessibleState() & ~long(STATE_SYSTEM_PRESSED);
    if (FState == FXCheckBoxState::Checked)
        state |= STATE_SYSTEM_CHECKED;
    else if (FState == FXCheckBoxState::Grayed)
        state |= STATE_SYSTEM_MIXED;
    return state;
}

std::wstring FXCheckBox::AccessibleDefaultAction() const {
    // Both Checked and Grayed offer "Uncheck".
    return FState == FXCheckBoxState::Unchecked ? L"Check" : L"Uncheck";
}

bool FXCheckBox::AccessibleDoDefaultAction() {
    if (!Enabled())
        return false;
    Toggle();
    return true;
}

} // namespace lumo
