/*
 * Provides FXBuffer and the drawing helpers built on it. FXBuffer keeps one memory DC, created on
 * first use, and selects a 32-bit top-down DIB into it; the canvas on that DC is dropped and made
 * again on every Resize. Fill and Pixel flush pending GDI+ work before they touch the DC or the
 * raw bits, so the two APIs see the same picture. The free functions blend with one constant
 * opacity, fill or frame anti-aliased rounded rectangles with GDI+, and measure and draw text with
 * GDI, placed by the TextLayout helpers.
 */
#include "toolkit/Lumo.Graphics.h"

#include "common/PaintScope.h"

#include <algorithm>
#include <cmath>

namespace lumo {

// ---- FXBuffer ----

FXBuffer::FXBuffer() = default;

// The canvas goes first because it draws on the DC. The original bitmap is then put back, so the
// DIB is no longer selected when the members release the bitmap and then the DC.
FXBuffer::~FXBuffer() {
    FCanvas.reset();
    if (FOld)
        ::SelectObject(FDC.get(), FOld);
}

bool FXBuffer::Resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    // FDC is part of the test, so a new buffer still gets its DC and surface the first time, even
    // at 0 x 0. For example, Resize(0, 0) on a fresh buffer builds a 1 x 1 DIB and returns true.
    if (width == FWidth && height == FHeight && FDC)
        return false;
    // Teardown order: the canvas is dropped, the old bitmap is reselected, then the DIB is freed,
    // so a bitmap is never deleted while it is still selected into the DC.
    FCanvas.reset();
    if (FOld)
        ::SelectObject(FDC.get(), FOld);
    FOld = nullptr;
    FBitmap.reset();
    FBits = nullptr;
    // The DC is made once, compatible with the screen, and reused across every resize; only the
    // bitmap is replaced.
    if (!FDC)
        FDC.reset(::CreateCompatibleDC(nullptr));
    FWidth = width;
    FHeight = height;
    // A zero-size control still gets a 1 x 1 surface, so every DC operation has a target.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = std::max(1, width);
    // A negative height makes the DIB top-down, so row 0 is the top line. Pixel's row arithmetic
    // depends on this.
    info.bmiHeader.biHeight = -std::max(1, height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    FBitmap.reset(::CreateDIBSection(FDC.get(), &info, DIB_RGB_COLORS, &FBits, nullptr, 0));
    // When the DIB cannot be made, FOld stays null, so later teardowns select nothing back.
    if (FBitmap)
        FOld = ::SelectObject(FDC.get(), FBitmap.get());
    return true;
}

ui::TCanvas& FXBuffer::Canvas() {
    // Before any resize, the DC and surface are built at the stored size (0 x 0 gives a 1 x 1
    // surface).
    if (!FDC)
        Resize(FWidth, FHeight);
    if (!FCanvas)
        FCanvas = std::make_unique<ui::TCanvas>(FDC.get());
    return *FCanvas;
}

void FXBuffer::Flush() {
    if (FCanvas)
        FCanvas->Graphics().Flush(Gdiplus::FlushIntentionSync);
    ::GdiFlush();
}

void FXBuffer::Fill(TColor color) {
    if (!FDC)
        Resize(FWidth, FHeight);
    // Pending GDI+ drawing is finished first; otherwise it could land on top of the fill
    // afterwards.
    Flush();
    const vex::UniqueBrush brush(::CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(color))));
    // The rectangle has at least 1 x 1, matching the smallest surface Resize makes.
    const RECT r{0, 0, std::max(1, FWidth), std::max(1, FHeight)};
    ::FillRect(FDC.get(), &r, brush.get());
}

TColor FXBuffer::Pixel(int x, int y) {
    if (!FBits || x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return 0;
    Flush();
    // A 32-bit row needs no padding, so the stride is width * 4. Example: (2, 1) in a 10-wide
    // buffer starts at byte 1 * 40 + 2 * 4 = 48.
    const auto* row = static_cast<const std::uint8_t*>(FBits) + static_cast<std::size_t>(y) * FWidth * 4;
    const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4; // B, G, R, A
    return ColorFromRGB(p[2], p[1], p[0]);
}

// ---- Blending and shapes ----

Gdiplus::Color GdiColor(TColor color, BYTE alpha) {
    // Colours such as system or theme colours are resolved to plain RGB before they are split into
    // channels.
    const TColor rgb = ColorToRGB(color);
    return Gdiplus::Color(alpha, static_cast<BYTE>(RedOf(rgb)), static_cast<BYTE>(GreenOf(rgb)),
                          static_cast<BYTE>(BlueOf(rgb)));
}

void BlendRect(HDC target, int dx, int dy, int width, int height, HDC source, int sx, int sy, BYTE opacity) {
    if (width <= 0 || height <= 0)
        return;
    // Full opacity takes the exact BitBlt path and zero draws nothing. Only values in between
    // reach AlphaBlend.
    if (opacity == 255) {
        ::BitBlt(target, dx, dy, width, height, source, sx, sy, SRCCOPY);
        return;
    }
    if (opacity == 0)
        return;
    // AlphaFormat is 0, so any per-pixel alpha in the source is ignored and only the constant
    // opacity counts.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, 0};
    ::AlphaBlend(target, dx, dy, width, height, source, sx, sy, width, height, blend);
}

Gdiplus::RectF ToRectF(const ui::TRect& rect) {
    return Gdiplus::RectF(static_cast<float>(rect.Left), static_cast<float>(rect.Top),
                          static_cast<float>(rect.Width()), static_cast<float>(rect.Height()));
}

int FontSizeFromHeight(int height) {
    // Negative heights are taken as they are; positive heights are scaled by three quarters and
    // rounded. Examples: -12 gives 12; 16 gives (48 + 2) / 4 = 12; 0 gives 0, which is raised to
    // 1.
    const int size = height < 0 ? -height : (height * 3 + 2) / 4;
    return std::max(1, size);
}

namespace {

void RoundRectPath(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r, float radius) {
    // The corner diameter is capped by the shorter side, so opposite arcs never overlap. Example:
    // radius 10 on a 15 x 40 rectangle gives d = 15.
    const float d = std::min({radius * 2, r.Width, r.Height});
    // Corners too small to matter become a plain rectangle.
    if (d <= 0.5f) {
        path.AddRectangle(r);
        return;
    }
    // The arcs go clockwise from the top-left corner; CloseFigure adds the straight edges between
    // them.
    path.AddArc(r.X, r.Y, d, d, 180, 90);
    path.AddArc(r.X + r.Width - d, r.Y, d, d, 270, 90);
    path.AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0, 90);
    path.AddArc(r.X, r.Y + r.Height - d, d, d, 90, 90);
    path.CloseFigure();
}

} // namespace

void FillRoundRect(ui::TCanvas& canvas, const Gdiplus::RectF& rect, float radius, TColor color, BYTE alpha) {
    // Empty or negative rectangles draw nothing. The anti-alias mode is set on the canvas's shared
    // Graphics and stays set afterwards.
    if (rect.Width <= 0 || rect.Height <= 0)
        return;
    Gdiplus::GraphicsPath path;
    RoundRectPath(path, rect, radius);
    Gdiplus::SolidBrush brush(GdiColor(color, alpha));
    Gdiplus::Graphics& g = canvas.Graphics();
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.FillPath(&brush, &path);
}

void FrameRoundRect(ui::TCanvas& canvas, const Gdiplus::RectF& rect, float radius, TColor color,
                    float penWidth, BYTE alpha) {
    // Same guard as the fill. The pen is centred on the path, so half of penWidth falls outside
    // the rectangle.
    if (rect.Width <= 0 || rect.Height <= 0)
        return;
    Gdiplus::GraphicsPath path;
    RoundRectPath(path, rect, radius);
    Gdiplus::Pen pen(GdiColor(color, alpha), penWidth);
    Gdiplus::Graphics& g = canvas.Graphics();
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.DrawPath(&pen, &path);
}

// ---- Text ----

FXTextExtent TextExtent(ui::TCanvas& canvas, std::wstring_view text) {
    // The canvas font is selected into the DC for the measurement and put back when the scope
    // ends.
    const vex::TSelectScope font(canvas.Handle(), canvas.Font.Handle());
    SIZE size{};
    // Empty text has width 0 but keeps the height of a "|", so an empty line still has a line's
    // height.
    if (text.empty()) {
        ::GetTextExtentPoint32W(canvas.Handle(), L"|", 1, &size);
        return {0, size.cy};
    }
    ::GetTextExtentPoint32W(canvas.Handle(), text.data(), static_cast<int>(text.size()), &size);
    return {size.cx, size.cy};
}

namespace {

UINT CommonFormat(FXTextFlags flags) {
    // By default "&" is drawn literally; ShowAccelChar turns the underlined-prefix handling back
    // on.
    UINT format = DT_NOPREFIX;
    if (flags.Contains(FXTextFlag::ShowAccelChar))
        format &= ~UINT(DT_NOPREFIX);
    if (flags.Contains(FXTextFlag::NoClip))
        format |= DT_NOCLIP;
    if (flags.Contains(FXTextFlag::TrimPath))
        format |= DT_PATH_ELLIPSIS;
    if (flags.Contains(FXTextFlag::TrimCutoff))
        format |= DT_END_ELLIPSIS;
    if (flags.Contains(FXTextFlag::TrimWord))
        format |= DT_WORD_ELLIPSIS;
    return format;
}

UINT HorizontalFormat(FXTextFlags flags) {
    // Center wins over Right when both flags are set.
    if (flags.Contains(FXTextFlag::Center))
        return DT_CENTER;
    if (flags.Contains(FXTextFlag::Right))
        return DT_RIGHT;
    return DT_LEFT;
}

} // namespace

void DrawTextRect(ui::TCanvas& canvas, const ui::TRect& rect, const std::wstring& text, FXTextFlags flags,
                  int innerMargin) {
    if (text.empty())
        return;
    const FXTextLayout layout = LayoutTextRect(
        rect, text, flags, innerMargin, [&canvas](std::wstring_view t) { return TextExtent(canvas, t); });
    // GDI+ work queued on the canvas is flushed first, so the GDI text lands above it in drawing
    // order.
    canvas.Graphics().Flush(Gdiplus::FlushIntentionSync);
    UINT format = CommonFormat(flags) | HorizontalFormat(flags) | DT_SINGLELINE;
    // Unwrapped text is one DrawText call over the layout area, with vertical alignment left to
    // GDI. Wrapped lines already carry their own rectangles, so they need no vertical flags, and
    // empty lines are skipped.
    if (!layout.Wrapped) {
        if (flags.Contains(FXTextFlag::VerticalCenter))
            format |= DT_VCENTER;
        else if (flags.Contains(FXTextFlag::Bottom))
            format |= DT_BOTTOM;
        canvas.TextRect(layout.Area, text, format);
        return;
    }
    for (const FXTextLine& line : layout.Lines)
        if (!line.Text.empty())
            canvas.TextRect(line.Rect, line.Text, format);
}

ui::TRect MeasureTextRect(ui::TCanvas& canvas, const ui::TRect& rect, const std::wstring& text,
                          FXTextFlags flags, int innerMargin) {
    // The same measuring callback as DrawTextRect is used, so the measured size matches what is
    // drawn.
    return lumo::MeasureTextRect(rect, text, flags, innerMargin,
                                 [&canvas](std::wstring_view t) { return TextExtent(canvas, t); });
}

} // namespace lumo
