#pragma once
// Colours, fonts, a canvas over a device context with GDI+ for shapes and pictures, and PNG
// pictures and bitmaps.
#include <windows.h>
#include <objidl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Layout.h"
#include "common/WinHandles.h"

namespace Gdiplus {
class Bitmap;
class Graphics;
} // namespace Gdiplus

namespace ui {

using TColor = std::uint32_t; // COLORREF: 0x00BBGGRR
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clWhite = RGB(255, 255, 255);
inline constexpr TColor clGray = RGB(128, 128, 128);
inline constexpr TColor clBtnFace = 0x2000000F; // resolved through GetSysColor
TColor ResolveColor(TColor color);

// GDI+ for the life of the process (started on first use).
void EnsureGdiplus();

class TFont {
public:
    std::wstring Name = L"Segoe UI";
    int Size = 12; // pixels
    TColor Color = clBlack;
    bool Bold = false;

    HFONT Handle() const; // cached until a property changes
    bool operator==(const TFont& other) const {
        return Name == other.Name && Size == other.Size && Color == other.Color && Bold == other.Bold;
    }

private:
    struct Cache;
    mutable std::shared_ptr<Cache> FCache;
};

// The font in another size and colour.
inline TFont FontWith(TFont font, int size, TColor color) {
    font.Size = size;
    font.Color = color;
    return font;
}

class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(TPicture&&) noexcept;
    TPicture& operator=(TPicture&&) noexcept;

    bool LoadFromFile(const std::wstring& path);
    bool LoadFromStream(IStream* stream);
    // A resource of the given type ("PNG" or RT_RCDATA) holding PNG bytes.
    bool LoadFromResource(HINSTANCE instance, const wchar_t* name, const wchar_t* type);
    bool SaveToFile(const std::wstring& path) const; // PNG
    bool Empty() const { return !FBitmap; }
    int Width() const;
    int Height() const;
    Gdiplus::Bitmap* Bitmap() const { return FBitmap.get(); }
    void Assign(std::unique_ptr<Gdiplus::Bitmap> bitmap);

private:
    std::unique_ptr<Gdiplus::Bitmap> FBitmap;
};

class TCanvas {
public:
    explicit TCanvas(HDC dc);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Handle() const { return FDC; }
    TFont Font;

    void FillRect(const TRect& r, TColor color);
    void FrameRect(const TRect& r, TColor color, float width = 1);
    void Line(int x1, int y1, int x2, int y2, TColor color, float width = 1);
    // DrawTextW flags (DT_*); returns the height drawn.
    int TextRect(TRect r, const std::wstring& text, UINT flags);
    // Scaled with high-quality interpolation.
    void Draw(const TPicture& picture, const TRect& target);
    Gdiplus::Graphics& Graphics();

private:
    HDC FDC;
    std::unique_ptr<Gdiplus::Graphics> FGraphics;
};

// An off-screen picture with a canvas to draw on.
class TBitmap {
public:
    TBitmap(int width, int height);
    ~TBitmap();
    TCanvas& Canvas() { return *FCanvas; }
    bool SaveToFile(const std::wstring& path);
    HBITMAP Handle() const { return FBitmap.get(); }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

private:
    int FWidth, FHeight;
    // Declared in this order so the bitmap is freed before its DC.
    vex::UniqueMemoryDC FDC;
    vex::UniqueBitmap FBitmap;
    HGDIOBJ FOld = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
};

// What is on screen inside the window (as a person sees it), saved as PNG.
bool SaveWindowImage(HWND window, const std::wstring& path);

} // namespace ui
