/*
 * Shows one picture in a control through three forms of it: FPicture as loaded, FDrawSource as its
 * premultiplied copy, and FScaled as a resampled copy for one rectangle size. Every change of the
 * picture goes through PictureChanged, which rebuilds FDrawSource and drops FScaled. Property
 * setters store their value and repaint. PaintBuffer computes the rectangles with PictureRects and
 * draws them into the control buffer and, when it is enabled, into the draw cache. FDrawing marks
 * the span of a paint, so picture changes made during it do not ask for another repaint.
 */
#include "Vex.Visual.Image.h"

#include "ui/Gdiplus.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>
#include <utility>

namespace lumo {
namespace {

// The picture as premultiplied ARGB, which GDI+ blends without converting on every draw.
std::unique_ptr<Gdiplus::Bitmap> Premultiplied(const ui::TPicture& picture) {
    // A null result leaves the control with nothing to draw, because DrawInto returns early
    // without a source.
    if (picture.Empty() || picture.Width() <= 0 || picture.Height() <= 0)
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> copy(
        picture.Bitmap()->Clone(0, 0, picture.Width(), picture.Height(), PixelFormat32bppPARGB));
    // A clone that fails or reports an error status counts as no picture.
    if (!copy || copy->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return copy;
}

// Edge pixels are taken from the picture itself, not from a transparent border around it.
void TakeEdgesFromPicture(Gdiplus::ImageAttributes& attributes) {
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
}

// The picture resampled to width x height once, so that repaints at an unchanged size copy
// pixels instead of filtering the picture again.
std::unique_ptr<Gdiplus::Bitmap> Resampled(Gdiplus::Bitmap& image, int width, int height, bool smooth) {
    auto scaled = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    if (scaled->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    Gdiplus::Graphics g(scaled.get());
    // Source-copy replaces the new bitmap's pixels instead of blending into them, so its initial
    // contents never show.
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
    // Smooth selects bilinear filtering; otherwise InterpolationModeHighQuality is used.
    g.SetInterpolationMode(smooth ? Gdiplus::InterpolationModeHighQualityBilinear
                                  : Gdiplus::InterpolationModeHighQuality);
    Gdiplus::ImageAttributes attributes;
    TakeEdgesFromPicture(attributes);
    g.DrawImage(&image, Gdiplus::Rect(0, 0, width, height), 0, 0, static_cast<int>(image.GetWidth()),
                static_cast<int>(image.GetHeight()), Gdiplus::UnitPixel, &attributes);
    return scaled;
}

// The picture drawing routine: image (already at the rectangle's size, or scaled here) into
// rect, mirrored when rect's edges are swapped, through a colour matrix that scales alpha when
// opacity is below 255.
void DrawPicture(Gdiplus::Graphics& g, Gdiplus::Bitmap& image, const ui::TRect& rect, BYTE opacity,
                 bool smooth) {
    // Absolute sizes, because a mirrored rectangle has a negative width or height. At exactly 1:1
    // nearest-neighbour sampling copies pixels without blurring them.
    const bool exact = static_cast<int>(image.GetWidth()) == std::abs(rect.Width()) &&
                       static_cast<int>(image.GetHeight()) == std::abs(rect.Height());
    g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
    g.SetInterpolationMode(exact    ? Gdiplus::InterpolationModeNearestNeighbor
                           : smooth ? Gdiplus::InterpolationModeHighQualityBilinear
                                    : Gdiplus::InterpolationModeHighQuality);
    // Upper-left, upper-right and lower-left corners: swapped edges draw the picture mirrored.
    const Gdiplus::Point corners[3] = {
        {rect.Left, rect.Top}, {rect.Right, rect.Top}, {rect.Left, rect.Bottom}};
    Gdiplus::ImageAttributes attributes;
    TakeEdgesFromPicture(attributes);
    // At full opacity no matrix is set. Otherwise the matrix is identity except for the alpha
    // factor: opacity 128 scales alpha by about 0.502.
    if (opacity < 255) {
        Gdiplus::ColorMatrix matrix{};
        for (int i = 0; i < 5; ++i)
            matrix.m[i][i] = 1.0f;
        matrix.m[3][3] = opacity / 255.0f;
        attributes.SetColorMatrix(&matrix);
    }
    g.DrawImage(&image, corners, 3, 0, 0, static_cast<int>(image.GetWidth()),
                static_cast<int>(image.GetHeight()), Gdiplus::UnitPixel, &attributes);
}

} // namespace

CImageGif::CImageGif(CImage* owner) : FXPersistent(owner) {}

CImage::CImage(ui::TComponent* owner)
    : FXWindowsControl(owner), FGifSettings(std::make_unique<CImageGif>(this)) {
    // A new control starts at 150 by 100 pixels.
    SetBounds(0, 0, 150, 100);
}

CImage::~CImage() = default;

const ui::TPropertyList& CImage::Published() const {
    // The static list is built once, on the first call, and is then shared by every CImage.
    static const ui::TPropertyList properties = [this] {
        ui::TPropertyList list(&FXWindowsControl::Published());
        list.Integer(L"DrawMode", &CImage::DrawMode, &CImage::SetDrawMode)
            .Integer(L"PictureOpacity", &CImage::PictureOpacity, &CImage::SetPictureOpacity)
            .Boolean(L"Smooth", &CImage::Smooth, &CImage::SetSmooth)
            .Boolean(L"FlipX", &CImage::FlipX, &CImage::SetFlipX)
            .Boolean(L"FlipY", &CImage::FlipY, &CImage::SetFlipY)
            .Integer(L"InflationValue", &CImage::InflationValue, &CImage::SetInflationValue)
            .Integer(L"RotationAngle", &CImage::RotationAngle, &CImage::SetRotationAngle)
            .Boolean(L"TransparentGraphic", &CImage::TransparentGraphic, &CImage::SetTransparentGraphic)
            .Boolean(L"DrawCache", &CImage::DrawCache, &CImage::SetDrawCache)
            .Boolean(L"IncrementalDisplay", &CImage::IncrementalDisplay, &CImage::SetIncrementalDisplay)
            .Boolean(L"AutoSize", &CImage::AutoSize, &CImage::SetAutoSize);
        return list;
    }();
    return properties;
}

// ---- The picture ----

void CImage::SetPicture(const ui::TPicture& value) {
    std::unique_ptr<Gdiplus::Bitmap> copy;
    if (!value.Empty())
        copy.reset(value.Bitmap()->Clone(0, 0, value.Width(), value.Height(), PixelFormat32bppARGB));
    FPicture.Assign(std::move(copy));
    PictureChanged();
}

bool CImage::LoadFromFile(const std::wstring& path) {
    // PictureChanged runs only after a successful load, so on failure FDrawSource and FScaled are
    // left as they were.
    const bool loaded = FPicture.LoadFromFile(path);
    if (loaded)
        PictureChanged();
    return loaded;
}

bool CImage::LoadFromStream(IStream* stream) {
    const bool loaded = FPicture.LoadFromStream(stream);
    if (loaded)
        PictureChanged();
    return loaded;
}

bool CImage::LoadFromResource(HINSTANCE instance, const wchar_t* name, const wchar_t* type) {
    const bool loaded = FPicture.LoadFromResource(instance, name, type);
    if (loaded)
        PictureChanged();
    return loaded;
}

void CImage::Clear() {
    FPicture.Assign(nullptr);
    PictureChanged();
}

void CImage::PictureChanged() {
    FDrawSource = Premultiplied(FPicture);
    // FScaled is keyed only by size and smoothing, not by which picture it came from, so it must
    // be dropped whenever the picture changes.
    FScaled = {};
    if (FAutoSize && FPicture.Width() > 0 && FPicture.Height() > 0) {
        // An aligned control keeps the extent its alignment gives it.
        const ui::TAlign align = Align();
        // alNone takes both extents from the picture, alLeft and alRight only the width, alTop and
        // alBottom only the height. Any other alignment keeps both extents, and SetBounds is still
        // called with the current size.
        const bool width =
            align == ui::TAlign::alNone || align == ui::TAlign::alLeft || align == ui::TAlign::alRight;
        const bool height =
            align == ui::TAlign::alNone || align == ui::TAlign::alTop || align == ui::TAlign::alBottom;
        SetBounds(Left(), Top(), width ? FPicture.Width() : Width(), height ? FPicture.Height() : Height());
    }
    // While PaintBuffer runs, FDrawing suppresses the repaint request.
    if (!FDrawing)
        Redraw();
}

// ---- Properties ----

void CImage::SetDrawMode(TDrawMode value) {
    // The setters do not compare with the old value, so setting an unchanged value still repaints.
    FDrawMode = value;
    Redraw();
}

void CImage::SetPictureOpacity(std::uint8_t value) {
    FPictureOpacity = value;
    Redraw();
}

void CImage::SetSmooth(bool value) {
    FSmoothPicure = value;
    Redraw();
}

void CImage::SetFlipX(bool value) {
    FFlipX = value;
    Redraw();
}

void CImage::SetFlipY(bool value) {
    FFlipY = value;
    Redraw();
}

void CImage::SetInflationValue(int value) {
    FInflationValue = value;
    Redraw();
}

void CImage::SetRotationAngle(int value) {
    FRotationAngle = value;
    Redraw();
}

void CImage::SetTransparentGraphic(bool value) {
    FTransparentGraphic = value;
    PictureChanged();
}

void CImage::SetDrawCache(bool value) {
    // Returning early keeps an existing cache and its contents.
    if (value == FDrawCache)
        return;
    FDrawCache = value;
    if (value) {
        // The cache starts at the control's size, and Sized keeps it in step afterwards. Turning
        // the cache off frees it, and CachedCanvas then throws.
        FCache = std::make_unique<FXBuffer>();
        FCache->Resize(Width(), Height());
        Redraw();
    } else {
        FCache.reset();
    }
}

void CImage::SetAutoSize(bool value) {
    FAutoSize = value;
    // Turning AutoSize off leaves the current bounds as they are.
    if (value)
        PictureChanged();
}

// ---- Operations ----

void CImage::Inflate(int Up, int Right, int Down, int Left) {
    // The parameter Left hides the member function, hence this->Left(). Example: Inflate(1, 2, 3,
    // 4) moves the left edge 4 pixels left and the top edge 1 pixel up, and grows the width by 6
    // and the height by 4.
    SetBounds(this->Left() - Left, Top() - Up, Width() + Right + Left, Height() + Up + Down);
}

void CImage::InvalidateControl() {
    Redraw();
    // UpdateWindow is called only when a window handle exists.
    if (HandleAllocated())
        ::UpdateWindow(FWindow);
}

ui::TCanvas& CImage::CachedCanvas() {
    if (!FCache)
        throw std::logic_error("Cannot draw on the picture without a draw cache.");
    return FCache->Canvas();
}

std::vector<ui::TRect> CImage::PictureRects() const {
    // Mirrored here rather than by the layout, so that a rectangle a negative inflation turned
    // inside out is dropped instead of drawn mirrored.
    std::vector<ui::TRect> rects = lumo::PictureRects(FPicture.Width(), FPicture.Height(), Width(), Height(),
                                                      FDrawMode, FInflationValue);
    // Filtering happens before mirroring. After the swaps a kept rectangle may have a negative
    // width or height, which is why DrawInto tests for != 0 rather than > 0.
    std::erase_if(rects, [](const ui::TRect& r) { return r.Width() <= 0 || r.Height() <= 0; });
    for (ui::TRect& r : rects) {
        if (FFlipX)
            std::swap(r.Left, r.Right);
        if (FFlipY)
            std::swap(r.Top, r.Bottom);
    }
    return rects;
}

// ---- Painting ----

void CImage::Sized() {
    // The cache is resized before the base class handles the new size.
    if (FCache)
        FCache->Resize(Width(), Height());
    FXWindowsControl::Sized();
}

Gdiplus::Bitmap* CImage::SourceFor(const ui::TRect& rect) {
    const int width = std::abs(rect.Width()), height = std::abs(rect.Height());
    // At the picture's own size, FDrawSource is used directly and no resampling is needed.
    if (width == FPicture.Width() && height == FPicture.Height())
        return FDrawSource.get();
    const bool cached = FScaled.Bitmap && FScaled.Width == width && FScaled.Height == height &&
                        FScaled.Smooth == FSmoothPicure;
    if (!cached) {
        FScaled = {};
        // A rectangle far larger than the control (a sliver of a picture covering it) is scaled
        // while drawn rather than kept whole.
        const long long area = static_cast<long long>(width) * height;
        // Example: for a 100 by 100 control the limit is 40000 pixels, so a 300 by 300 rectangle
        // (90000 pixels) is scaled while drawing. The cache was already cleared above, so such a
        // rectangle also discards any earlier copy.
        if (area > 4LL * std::max(1, Width()) * std::max(1, Height()))
            return FDrawSource.get();
        // Resampled may return null; the fallback below then draws from FDrawSource.
        FScaled = {Resampled(*FDrawSource, width, height, FSmoothPicure), width, height, FSmoothPicure};
    }
    return FScaled.Bitmap ? FScaled.Bitmap.get() : FDrawSource.get();
}

void CImage::DrawInto(ui::TCanvas& canvas, const std::vector<ui::TRect>& rects) {
    if (!FDrawSource)
        return;
    Gdiplus::Graphics& g = canvas.Graphics();
    // DrawPicture changes the smoothing, offset and interpolation modes, so the canvas state is
    // saved and restored around the loop.
    const auto saved = g.Save();
    for (const ui::TRect& rect : rects)
        if (rect.Width() != 0 && rect.Height() != 0 && FPictureOpacity > 0)
            DrawPicture(g, *SourceFor(rect), rect, FPictureOpacity, FSmoothPicure);
    g.Restore(saved);
}

void CImage::PaintBuffer() {
    // Order matters: background first, then the picture over it, then the base class, which
    // presumably presents the buffer.
    DrawBackgroundToBuffer();
    FDrawing = true;
    const std::vector<ui::TRect> rects = PictureRects();
    DrawInto(Buffer(), rects);
    // An empty cache, such as one sized to zero, is skipped.
    if (FCache && !FCache->Empty()) {
        // What the control shows: the picture over what lies behind it, so the picture's
        // transparent parts and the area around it are not black.
        DrawBackground(FCache->Canvas(), false);
        DrawInto(FCache->Canvas(), rects);
        FCache->Flush();
    }
    FDrawing = false;
    FXWindowsControl::PaintBuffer();
}

} // namespace lumo
