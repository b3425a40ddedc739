/*
 * Supplies the drawing layer: colour resolution, a cached GDI font, pictures held as GDI+ bitmaps,
 * a canvas that uses plain GDI on its DC alongside a GDI+ Graphics created when first needed, and
 * an off-screen bitmap with its own canvas. GDI+ is started once per process by EnsureGdiplus,
 * which picture loading and each TCanvas constructor call first. Pictures are loaded from a file,
 * stream or resource, copied free of their source by Detached, and saved as PNG with the encoder
 * PngEncoder finds; TBitmap and SaveWindowImage use the same PNG path.
 */
#include "Graphics.h"

#include "common/PaintScope.h"

#include "Gdiplus.h"
#include "common/ComPtr.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace ui {
namespace {

Gdiplus::Color ToGdiplus(TColor color, BYTE alpha = 255) {
    const TColor c = ResolveColor(color);
    return Gdiplus::Color(alpha, GetRValue(c), GetGValue(c), GetBValue(c));
}

// Asks twice: first for the count and byte size, then for the codec array. The buffer is sized in
// bytes because the strings that the codec entries point to are stored in the same block.
bool PngEncoder(CLSID& clsid) {
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return false;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

bool SaveBitmapPng(Gdiplus::Bitmap& bitmap, const std::wstring& path) {
    CLSID png{};
    return PngEncoder(png) && bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

// A picture whose pixels no longer depend on the stream or file it came from.
std::unique_ptr<Gdiplus::Bitmap> Detached(Gdiplus::Bitmap* source) {
    // GDI+ keeps a bitmap loaded from a file or stream tied to that source, so the pixels are
    // drawn into a new 32-bit ARGB bitmap. The original is freed when this function returns.
    std::unique_ptr<Gdiplus::Bitmap> loaded(source);
    if (!loaded || loaded->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    auto copy =
        std::make_unique<Gdiplus::Bitmap>(loaded->GetWidth(), loaded->GetHeight(), PixelFormat32bppARGB);
    Gdiplus::Graphics g(copy.get());
    g.DrawImage(loaded.get(), 0, 0, loaded->GetWidth(), loaded->GetHeight());
    return copy;
}

} // namespace

TColor ResolveColor(TColor color) {
    // When bit 0x20000000 is set, the low byte is used as a GetSysColor index, so the colour
    // follows the system colours; otherwise the top byte is cleared, leaving the red, green and
    // blue bytes that GetRValue and the related macros read.
    if (color & 0x20000000)
        return ::GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0x00FFFFFF;
}

void EnsureGdiplus() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The token is static so it outlives the lambda.
        static ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
}

struct TFont::Cache {
    TFont Key;
    vex::UniqueFont Font;
};

HFONT TFont::Handle() const {
    // The font is rebuilt only when the stored copy of Name, Size, Color and Bold no longer
    // compares equal to the current fields.
    if (!FCache || !(FCache->Key == *this)) {
        auto cache = std::make_shared<Cache>();
        cache->Key.Name = Name;
        cache->Key.Size = Size;
        cache->Key.Color = Color;
        cache->Key.Bold = Bold;
        // A negative height asks for a character height of Size pixels: Size 12 becomes -12.
        cache->Font.reset(::CreateFontW(-Size, 0, 0, 0, Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                        CLEARTYPE_QUALITY, DEFAULT_PITCH, Name.c_str()));
        FCache = std::move(cache);
    }
    return FCache->Font.get();
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;
TPicture::TPicture(TPicture&&) noexcept = default;
TPicture& TPicture::operator=(TPicture&&) noexcept = default;

// On failure the current picture is kept.
bool TPicture::LoadFromFile(const std::wstring& path) {
    EnsureGdiplus();
    auto bitmap = Detached(Gdiplus::Bitmap::FromFile(path.c_str()));
    if (!bitmap)
        return false;
    FBitmap = std::move(bitmap);
    return true;
}

bool TPicture::LoadFromStream(IStream* stream) {
    EnsureGdiplus();
    auto bitmap = Detached(Gdiplus::Bitmap::FromStream(stream));
    if (!bitmap)
        return false;
    FBitmap = std::move(bitmap);
    return true;
}

bool TPicture::LoadFromResource(HINSTANCE instance, const wchar_t* name, const wchar_t* type) {
    HRSRC found = ::FindResourceW(instance, name, type);
    HGLOBAL loaded = found ? ::LoadResource(instance, found) : nullptr;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    const DWORD size = found ? ::SizeofResource(instance, found) : 0;
    if (!data || size == 0)
        return false;
    // CreateStreamOnHGlobal needs movable global memory, so the resource bytes are copied into it.
    // With TRUE the stream frees that memory when it is released, so only the failure path frees
    // it here.
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return false;
    std::memcpy(::GlobalLock(copy), data, size);
    ::GlobalUnlock(copy);
    vex::TComPtr<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(copy, TRUE, stream.put()))) {
        ::GlobalFree(copy);
        return false;
    }
    // LoadFromStream copies the pixels through Detached, so the stream can be released when this
    // function returns.
    return LoadFromStream(stream.get());
}

// Writes PNG whatever the extension of the path, and fails when no picture is held.
bool TPicture::SaveToFile(const std::wstring& path) const {
    return FBitmap && SaveBitmapPng(*FBitmap, path);
}
int TPicture::Width() const {
    return FBitmap ? static_cast<int>(FBitmap->GetWidth()) : 0;
}
int TPicture::Height() const {
    return FBitmap ? static_cast<int>(FBitmap->GetHeight()) : 0;
}
void TPicture::Assign(std::unique_ptr<Gdiplus::Bitmap> bitmap) {
    FBitmap = std::move(bitmap);
}

TCanvas::TCanvas(HDC dc) : FDC(dc) {
    EnsureGdiplus();
}
TCanvas::~TCanvas() = default;

// Created on first use with antialiasing, bicubic scaling and half-pixel offsets. Calls that use
// only GDI, such as FillRect and TextRect, never create it.
Gdiplus::Graphics& TCanvas::Graphics() {
    if (!FGraphics) {
        FGraphics = std::make_unique<Gdiplus::Graphics>(FDC);
        FGraphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        FGraphics->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        FGraphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    }
    return *FGraphics;
}

void TCanvas::FillRect(const TRect& r, TColor color) {
    // clNone draws nothing.
    if (color == clNone)
        return;
    const vex::UniqueBrush brush(::CreateSolidBrush(ResolveColor(color)));
    const RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    ::FillRect(FDC, &rc, brush.get());
}

void TCanvas::FrameRect(const TRect& r, TColor color, float width) {
    Gdiplus::Pen pen(ToGdiplus(color), width);
    // Subtracting 1 keeps the outline inside the rectangle: for 0,0–10,10 the call draws a 9×9
    // rectangle from 0,0.
    Graphics().DrawRectangle(&pen, r.Left, r.Top, r.Width() - 1, r.Height() - 1);
}

void TCanvas::Line(int x1, int y1, int x2, int y2, TColor color, float width) {
    Gdiplus::Pen pen(ToGdiplus(color), width);
    Graphics().DrawLine(&pen, x1, y1, x2, y2);
}

int TCanvas::TextRect(TRect r, const std::wstring& text, UINT flags) {
    const vex::TSelectScope selected(FDC, Font.Handle());
    ::SetTextColor(FDC, ResolveColor(Font.Color));
    ::SetBkMode(FDC, TRANSPARENT);
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    return ::DrawTextW(FDC, text.c_str(), static_cast<int>(text.size()), &rc, flags);
}

void TCanvas::Draw(const TPicture& picture, const TRect& target) {
    if (picture.Empty())
        return;
    Graphics().DrawImage(picture.Bitmap(), target.Left, target.Top, target.Width(), target.Height());
}

// Being compatible with the screen, the bitmap uses the display's pixel format. The bitmap that
// was selected in the DC before is kept in FOld so it can be put back.
TBitmap::TBitmap(int width, int height) : FWidth(width), FHeight(height) {
    const vex::UniqueScreenDC screen(::GetDC(nullptr));
    FDC.reset(::CreateCompatibleDC(screen.get()));
    FBitmap.reset(::CreateCompatibleBitmap(screen.get(), width, height));
    FOld = ::SelectObject(FDC.get(), FBitmap.get());
    FCanvas = std::make_unique<TCanvas>(FDC.get());
}

TBitmap::~TBitmap() {
    // The canvas, and its GDI+ Graphics, are released first, while the DC still exists.
    FCanvas.reset();
    // The bitmap leaves the DC before either is freed.
    ::SelectObject(FDC.get(), FOld);
}

bool TBitmap::SaveToFile(const std::wstring& path) {
    // Pending GDI+ drawing has to reach the DC's bitmap before the bitmap is read.
    FCanvas->Graphics().Flush(Gdiplus::FlushIntentionSync);
    Gdiplus::Bitmap bitmap(FBitmap.get(), nullptr);
    return SaveBitmapPng(bitmap, path);
}

bool SaveWindowImage(HWND window, const std::wstring& path) {
    RECT r{};
    if (!::GetWindowRect(window, &r))
        return false;
    TBitmap image(r.right - r.left, r.bottom - r.top);
    const vex::UniqueScreenDC screen(::GetDC(nullptr));
    // Copies the screen pixels inside the window's rectangle at the time of the call.
    const BOOL copied = ::BitBlt(image.Canvas().Handle(), 0, 0, image.Width(), image.Height(), screen.get(),
                                 r.left, r.top, SRCCOPY);
    return copied && image.SaveToFile(path);
}

} // namespace ui
