#pragma once
// Drawing helpers of the toolkit: the off-screen buffers controls paint into, constant-alpha
// blending between them, anti-aliased rounded shapes and text laid out by TextLayout.
#include "toolkit/Lumo.Colors.h"
#include "toolkit/TextLayout.h"
#include "ui/Gdiplus.h"
#include "ui/Graphics.h"
#include "common/WinHandles.h"

#include <memory>
#include <string>
#include <string_view>

namespace lumo {

// A 32-bit top-down DIB with its own memory DC and a canvas on it (GDI and GDI+ both draw there).
// The canvas is made anew when the size changes, so nobody keeps it across a Resize.
class FXBuffer {
public:
    FXBuffer();
    ~FXBuffer();
    FXBuffer(const FXBuffer&) = delete;
    FXBuffer& operator=(const FXBuffer&) = delete;

    // Negative sizes count as 0. False (and nothing done) when the size is unchanged.
    bool Resize(int width, int height);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
    HDC DC() const { return FDC.get(); }
    ui::TCanvas& Canvas();
    // Pending GDI+ work is finished, so GDI may read the pixels.
    void Flush();
    void Fill(TColor color);
    // The pixel as a colour (0x00BBGGRR); black outside.
    TColor Pixel(int x, int y);

private:
    int FWidth = 0, FHeight = 0;
    vex::UniqueMemoryDC FDC;
    vex::UniqueBitmap FBitmap;
    HGDIOBJ FOld = nullptr;
    void* FBits = nullptr;
    std::unique_ptr<ui::TCanvas> FCanvas;
};

Gdiplus::Color GdiColor(TColor color, BYTE alpha = 255);

// Copies source's width x height area at (sx, sy) onto target at (dx, dy) with one opacity for
// every pixel (255: a plain copy).
void BlendRect(HDC target, int dx, int dy, int width, int height, HDC source, int sx, int sy, BYTE opacity);

// Anti-aliased rounded rectangles; radius is the corner's radius (0: square corners).
void FillRoundRect(ui::TCanvas& canvas, const Gdiplus::RectF& rect, float radius, TColor color,
                   BYTE alpha = 255);
void FrameRoundRect(ui::TCanvas& canvas, const Gdiplus::RectF& rect, float radius, TColor color,
                    float penWidth, BYTE alpha = 255);
Gdiplus::RectF ToRectF(const ui::TRect& rect);

// A font height as the toolkit gives it (negative: character height; positive: cell height,
// about four thirds of the character height) as a TFont size in pixels; at least 1.
int FontSizeFromHeight(int height);

// Width and height of text in the canvas font.
FXTextExtent TextExtent(ui::TCanvas& canvas, std::wstring_view text);
// Draws text in the canvas font and colour, laid out as TextLayout says.
void DrawTextRect(ui::TCanvas& canvas, const ui::TRect& rect, const std::wstring& text, FXTextFlags flags,
                  int innerMargin = 0);
ui::TRect MeasureTextRect(ui::TCanvas& canvas, const ui::TRect& rect, const std::wstring& text,
                          FXTextFlags flags, int innerMargin = 0);

} // namespace lumo
