#include "Graphics.h"

#include "Gdiplus.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace ui {
namespace {

Gdiplus::Color ToGdiplus(TColor color, BYTE alpha = 255) {
    const TColor c = ResolveColor(color);
    return Gdiplus::Color(alpha, GetRValue(c), GetGValue(c), GetBValue(c));
}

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
    if (color & 0x20000000)
        return ::GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0x00FFFFFF;
}

void EnsureGdiplus() {
    static std::once_flag once;
    std::call_once(once, [] {
        static ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
}

struct TFont::Cache {
    TFont Key;
    HFONT Font = nullptr;
    ~Cache() {
        if (Font)
            ::DeleteObject(Font);
    }
};

HFONT TFont::Handle() const {
    if (!FCache || !(FCache->Key == *this)) {
        auto cache = std::make_shared<Cache>();
        cache->Key.Name = Name;
        cache->Key.Size = Size;
        cache->Key.Color = Color;
        cache->Key.Bold = Bold;
        cache->Font = ::CreateFontW(-Size, 0, 0, 0, Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    CLEARTYPE_QUALITY, DEFAULT_PITCH, Name.c_str());
        FCache = std::move(cache);
    }
    return FCache->Font;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;
TPicture::TPicture(TPicture&&) noexcept = default;
TPicture& TPicture::operator=(TPicture&&) noexcept = default;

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
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return false;
    std::memcpy(::GlobalLock(copy), data, size);
    ::GlobalUnlock(copy);
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(copy, TRUE, &stream))) {
        ::GlobalFree(copy);
        return false;
    }
    const bool ok = LoadFromStream(stream);
    stream->Release();
    return ok;
}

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

HICON TPicture::CreateIcon() const {
    HICON icon = nullptr;
    if (FBitmap)
        FBitmap->GetHICON(&icon);
    return icon;
}

TCanvas::TCanvas(HDC dc) : FDC(dc) {
    EnsureGdiplus();
}
TCanvas::~TCanvas() = default;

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
    if (color == clNone)
        return;
    HBRUSH brush = ::CreateSolidBrush(ResolveColor(color));
    const RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    ::FillRect(FDC, &rc, brush);
    ::DeleteObject(brush);
}

void TCanvas::FrameRect(const TRect& r, TColor color, float width) {
    Gdiplus::Pen pen(ToGdiplus(color), width);
    Graphics().DrawRectangle(&pen, r.Left, r.Top, r.Width() - 1, r.Height() - 1);
}

void TCanvas::Line(int x1, int y1, int x2, int y2, TColor color, float width) {
    Gdiplus::Pen pen(ToGdiplus(color), width);
    Graphics().DrawLine(&pen, x1, y1, x2, y2);
}

void TCanvas::TextOut(int x, int y, const std::wstring& text) {
    TextRect({x, y, x + 32000, y + 32000}, text, DT_LEFT | DT_TOP | DT_NOCLIP | DT_SINGLELINE);
}

int TCanvas::TextRect(TRect r, const std::wstring& text, UINT flags) {
    const HGDIOBJ old = ::SelectObject(FDC, Font.Handle());
    ::SetTextColor(FDC, ResolveColor(Font.Color));
    ::SetBkMode(FDC, TRANSPARENT);
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    const int height = ::DrawTextW(FDC, text.c_str(), static_cast<int>(text.size()), &rc, flags);
    ::SelectObject(FDC, old);
    return height;
}

SIZE TCanvas::TextExtent(const std::wstring& text) {
    const HGDIOBJ old = ::SelectObject(FDC, Font.Handle());
    SIZE size{};
    ::GetTextExtentPoint32W(FDC, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(FDC, old);
    return size;
}

void TCanvas::Draw(const TPicture& picture, const TRect& target) {
    if (picture.Empty())
        return;
    Graphics().DrawImage(picture.Bitmap(), target.Left, target.Top, target.Width(), target.Height());
}

TBitmap::TBitmap(int width, int height) : FWidth(width), FHeight(height) {
    HDC screen = ::GetDC(nullptr);
    FDC = ::CreateCompatibleDC(screen);
    FBitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    FOld = ::SelectObject(FDC, FBitmap);
    FCanvas = std::make_unique<TCanvas>(FDC);
}

TBitmap::~TBitmap() {
    FCanvas.reset();
    ::SelectObject(FDC, FOld);
    ::DeleteObject(FBitmap);
    ::DeleteDC(FDC);
}

bool TBitmap::SaveToFile(const std::wstring& path) {
    FCanvas->Graphics().Flush(Gdiplus::FlushIntentionSync);
    Gdiplus::Bitmap bitmap(FBitmap, nullptr);
    return SaveBitmapPng(bitmap, path);
}

bool SaveWindowImage(HWND window, const std::wstring& path) {
    RECT r{};
    if (!::GetWindowRect(window, &r))
        return false;
    TBitmap image(r.right - r.left, r.bottom - r.top);
    HDC screen = ::GetDC(nullptr);
    const BOOL copied = ::BitBlt(image.Canvas().Handle(), 0, 0, image.Width(), image.Height(), screen, r.left,
                                 r.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    return copied && image.SaveToFile(path);
}

} // namespace ui
