/*
 * Implements the standard icon control: a filled disc in a colour chosen by icon type, with a
 * glyph drawn over it. The glyph is lines (check mark, cross), a bold character (question,
 * information, warning) or a filled star. Setters store the value and repaint. Proportional mode
 * keeps the bounds square through BoundsChanged, which compares against the size remembered from
 * the previous change. Colours come from the theme, overridden by the custom sets when those are
 * enabled.
 */
#include "Lumo.StandardIcons.h"

#include "toolkit/Lumo.Graphics.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Gdiplus.h"

#include <oleacc.h>

#include <cmath>

namespace lumo {

FXStandardIcon::FXStandardIcon(ui::TComponent* owner)
    : FXWindowsControl(owner), FCustomColors(std::make_unique<FXColorSets>(this)),
      FDrawColors(std::make_unique<FXColorSet>(this)) {
    SetBounds(Left(), Top(), 60, 60);
    // Remembered so that BoundsChanged can tell which side a later resize changed.
    FLastWidth = Width();
    FLastHeight = Height();
    SetTabStop(false);
    UpdateColors();
    UpdateRects();
}

FXStandardIcon::~FXStandardIcon() = default;

void FXStandardIcon::SetSelectedIcon(FXStandardIconType value) {
    if (value == FIcon)
        return;
    FIcon = value;
    Redraw();
}

void FXStandardIcon::SetUseAccentColor(bool value) {
    if (value == FUseAccentColor)
        return;
    FUseAccentColor = value;
    Redraw();
}

void FXStandardIcon::SetPenWidth(int value) {
    if (value == FPenWidth)
        return;
    FPenWidth = value;
    Redraw();
}

void FXStandardIcon::SetProportional(bool value) {
    if (value == FProportional)
        return;
    FProportional = value;
    // Turning it on squares the control to its current width.
    if (value && Width() != Height())
        SetBounds(Left(), Top(), Width(), Width());
    UpdateRects();
    Redraw();
}

void FXStandardIcon::BoundsChanged() {
    // A proportional icon stays square: the side that changed decides.
    if (FProportional && !FSquaring && Width() != Height()) {
        const ui::TRect square =
            ProportionalBounds(ui::Bounds(Left(), Top(), FLastWidth, FLastHeight), BoundsRect(), true);
        // SetBounds may re-enter BoundsChanged, and FSquaring makes that nested call skip the
        // squaring.
        FSquaring = true;
        SetBounds(square.Left, square.Top, square.Width(), square.Height());
        FSquaring = false;
    }
    // Recorded after squaring, so the next comparison starts from the square size.
    FLastWidth = Width();
    FLastHeight = Height();
    FXWindowsControl::BoundsChanged();
}

void FXStandardIcon::UpdateRects() {
    // The disc fills the whole client area, while glyphs are laid out in the content rectangle.
    FDrawRect = ClientRect();
    FMainRect = ContentRect();
}

void FXStandardIcon::UpdateColors() {
    ThemeManager().LoadColorSet(*FDrawColors);
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager().DarkTheme());
}

TColor FXStandardIcon::Background() {
    return FDrawColors->BackGround();
}

void FXStandardIcon::PaintBuffer() {
    SetControlColor(FDrawColors->BackGround());
    DrawBackgroundToBuffer();
    const std::optional<TColor> disc = StandardIconDiscColor(FIcon, FUseAccentColor, FDrawColors->Accent());
    // Types without a disc colour show only the background, and nothing further is drawn.
    if (!disc)
        return;
    ui::TCanvas& canvas = Buffer();
    Gdiplus::Graphics& g = canvas.Graphics();
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::SolidBrush fill(GdiColor(*disc));
    g.FillEllipse(&fill, ToRectF(FDrawRect));
    PaintGlyph(canvas);
    FXWindowsControl::PaintBuffer();
}

void FXStandardIcon::PaintGlyph(ui::TCanvas& canvas) {
    const int w = FMainRect.Width(), h = FMainRect.Height();
    const TColor fore = FDrawColors->ForeGround();
    Gdiplus::Graphics& g = canvas.Graphics();
    Gdiplus::Pen pen(GdiColor(fore),
                     static_cast<Gdiplus::REAL>(std::max(1, StandardIconPenWidth(w, FPenWidth))));
    pen.SetStartCap(Gdiplus::LineCapRound);
    pen.SetEndCap(Gdiplus::LineCapRound);
    pen.SetLineJoin(Gdiplus::LineJoinRound);
    // Converts the layout helpers' points to GDI+ points.
    const auto point = [](FXIconPoint p) { return Gdiplus::Point(p.X, p.Y); };
    switch (FIcon) {
    case FXStandardIconType::Checkmark: {
        const auto p = CheckmarkPoints(FMainRect);
        const Gdiplus::Point points[] = {point(p[0]), point(p[1]), point(p[2])};
        g.DrawLines(&pen, points, 3);
        break;
    }
    case FXStandardIconType::Error: {
        const auto p = ErrorCrossPoints(FMainRect);
        g.DrawLine(&pen, point(p[0]), point(p[1]));
        g.DrawLine(&pen, point(p[2]), point(p[3]));
        break;
    }
    case FXStandardIconType::Question:
    case FXStandardIconType::Information:
    case FXStandardIconType::Warning: {
        const wchar_t* text = FIcon == FXStandardIconType::Question      ? L"?"
                              : FIcon == FXStandardIconType::Information ? L"i"
                                                                         : L"!";
        ui::TFont font;
        font.Name = L"Calibri";
        font.Bold = true;
        // Points at 96 dots per inch.
        font.Size = std::max(1, StandardIconFontSize(w, h) * 4 / 3);
        font.Color = static_cast<ui::TColor>(fore);
        canvas.Font = font;
        // Measured with the font just set, so the centring below uses the glyph's actual size.
        const FXTextExtent extent = TextExtent(canvas, text);
        // Sized by the content rectangle but placed in control coordinates, like the star.
        canvas.TextRect(
            ui::Bounds(w / 2 - extent.Width / 2, h / 2 - extent.Height / 2, extent.Width + 2, extent.Height),
            text, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        break;
    }
    case FXStandardIconType::Star: {
        const auto p = StarPath(w, h);
        Gdiplus::Point points[5];
        for (int i = 0; i < 5; ++i)
            points[i] = Gdiplus::Point(p[static_cast<std::size_t>(i)].X, p[static_cast<std::size_t>(i)].Y);
        Gdiplus::SolidBrush brush(GdiColor(fore));
        // Winding fill mode fills every region the outline encloses, including any centre where
        // the outline crosses itself.
        g.FillPolygon(&brush, points, 5, Gdiplus::FillModeWinding);
        break;
    }
    default:
        break;
    }
}

std::wstring FXStandardIcon::AccessibleName() const {
    switch (FIcon) {
    case FXStandardIconType::Checkmark:
        return L"Success";
    case FXStandardIconType::Error:
        return L"Error";
    case FXStandardIconType::Question:
        return L"Question";
    case FXStandardIconType::Information:
        return L"Information";
    case FXStandardIconType::Warning:
        return L"Warning";
    case FXStandardIconType::Star:
        return L"Star";
    default:
        // Types with no case here have no accessible name.
        return {};
    }
}

long FXStandardIcon::AccessibleRole() const {
    return ROLE_SYSTEM_GRAPHIC;
}

} // namespace lumo
