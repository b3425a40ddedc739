#pragma once
// The picture control: a PNG drawn with GDI+ at high quality, placed by its draw mode, mirrored,
// grown or shrunk on every side and faded by its own opacity over what lies behind it.
#include "toolkit/DrawModeLayout.h"
#include "toolkit/Lumo.Controls.h"
#include "ui/Graphics.h"

#include <objidl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumo {

class CImage;

// GIF animation settings. Pictures are PNGs here, so they are kept and reported, never applied.
class CImageGif : public FXPersistent {
public:
    explicit CImageGif(CImage* owner);
    bool Enable() const { return FEnable; }
    void SetEnable(bool value) { FEnable = value; }
    int AnimationSpeed() const { return FAnimationSpeed; }
    void SetAnimationSpeed(int value) { FAnimationSpeed = value; }

private:
    bool FEnable = false;
    int FAnimationSpeed = 100; // percent of the picture's own frame delays
};

class CImage : public FXWindowsControl {
public:
    explicit CImage(ui::TComponent* owner);
    ~CImage() override;

    // -- The picture --
    const ui::TPicture& Picture() const { return FPicture; }
    // Copies the picture's pixels into the control's own picture.
    void SetPicture(const ui::TPicture& value);
    bool LoadFromFile(const std::wstring& path);
    bool LoadFromStream(IStream* stream);
    // A resource of the given type ("PNG" or RT_RCDATA) holding PNG bytes.
    bool LoadFromResource(HINSTANCE instance, const wchar_t* name, const wchar_t* type);
    // Empties the picture.
    void Clear();

    // -- How it is drawn --
    TDrawMode DrawMode() const { return FDrawMode; }
    // Stores and paints at once.
    void SetDrawMode(TDrawMode value);
    // The picture's own opacity, 0..255 (the control's Opacity, in percent, applies on top).
    std::uint8_t PictureOpacity() const { return FPictureOpacity; }
    void SetPictureOpacity(std::uint8_t value);
    bool Smooth() const { return FSmoothPicure; }
    void SetSmooth(bool value);
    bool FlipX() const { return FFlipX; }
    void SetFlipX(bool value);
    bool FlipY() const { return FFlipY; }
    void SetFlipY(bool value);
    // Pixels added on every side of each picture rectangle (negative shrinks).
    int InflationValue() const { return FInflationValue; }
    void SetInflationValue(int value);
    // Stored and repaints; the drawing does not rotate.
    int RotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(int value);
    bool TransparentGraphic() const { return FTransparentGraphic; }
    void SetTransparentGraphic(bool value);
    // Also draws into a cache bitmap of the control's size.
    bool DrawCache() const { return FDrawCache; }
    void SetDrawCache(bool value);
    bool IncrementalDisplay() const { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool value) { FIncrementalDisplay = value; }
    // Sizes the control to the picture whenever the picture changes.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    CImageGif& GifSettings() { return *FGifSettings; }

    // Moves the top edge up by Up and the left edge left by Left; grows the width by Right + Left
    // and the height by Up + Down.
    void Inflate(int Up, int Right, int Down, int Left);
    // Invalidates, then paints at once.
    void InvalidateControl();
    // The cache bitmap's canvas; without the cache there is nothing to draw on (logic_error).
    ui::TCanvas& CachedCanvas();
    FXBuffer* Cache() { return FCache.get(); }

    // Where the picture goes in the control: its layout by DrawMode (the whole control for an
    // empty picture), grown by InflationValue and mirrored by FlipX / FlipY (left and right, top
    // and bottom swapped). A rectangle shrunk to nothing is left out.
    std::vector<ui::TRect> PictureRects() const;

    // Adds "DrawMode", "Smooth", "FlipX", "FlipY", "InflationValue", "RotationAngle",
    // "TransparentGraphic", "DrawCache", "IncrementalDisplay", "AutoSize", "PictureOpacity".
    const ui::TPropertyList& Published() const override;

protected:
    void PaintBuffer() override;
    void Sized() override;

private:
    // AutoSize, then invalidation unless drawing.
    void PictureChanged();
    void DrawInto(ui::TCanvas& canvas, const std::vector<ui::TRect>& rects);
    // The picture at the rectangle's size: the picture itself, or its resampled copy, kept
    // while the size and the smoothing stay the same.
    Gdiplus::Bitmap* SourceFor(const ui::TRect& rect);

    ui::TPicture FPicture;
    // The picture in premultiplied pixels, the form GDI+ draws fastest.
    std::unique_ptr<Gdiplus::Bitmap> FDrawSource;
    struct {
        std::unique_ptr<Gdiplus::Bitmap> Bitmap;
        int Width = 0, Height = 0;
        bool Smooth = true;
    } FScaled;
    TDrawMode FDrawMode = TDrawMode::CenterFit;
    std::uint8_t FPictureOpacity = 255;
    bool FSmoothPicure = true;
    bool FFlipX = false, FFlipY = false;
    int FInflationValue = 0;
    int FRotationAngle = 0;
    bool FTransparentGraphic = false;
    bool FDrawCache = false;
    bool FIncrementalDisplay = false;
    bool FAutoSize = false;
    bool FDrawing = false;
    std::unique_ptr<FXBuffer> FCache;
    std::unique_ptr<CImageGif> FGifSettings;
};

} // namespace lumo
