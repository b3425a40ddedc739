/*
 * Draws test pictures with GDI+ into 32-bit ARGB bitmaps and saves them as PNG files. Each writer
 * calls ui::EnsureGdiplus, paints its bitmap through a Graphics object, and passes it to SavePng.
 * SavePng finds the PNG encoder among the installed ones and saves through it. It reports problems
 * with gtest assertions, so it must run inside a test.
 */
#include "ImageTestPictures.h"

#include "ui/Gdiplus.h"
#include "ui/Graphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace imagetest {
namespace {

// Finds the encoder by its MIME type rather than a fixed class id. A failed ASSERT or FAIL only
// returns from this helper, so the calling test carries on after a failed save.
void SavePng(Gdiplus::Bitmap& bitmap, const std::wstring& path) {
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    // The reported size covers the ImageCodecInfo array and the strings it points into, so a byte
    // buffer of that size is allocated rather than count structs.
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            ASSERT_EQ(bitmap.Save(path.c_str(), &codecs[i].Clsid, nullptr), Gdiplus::Ok);
            return;
        }
    FAIL() << "no PNG encoder";
}

} // namespace

void WriteHalvesPng(const std::wstring& path, int width, int height, bool greenFirst) {
    ui::EnsureGdiplus();
    Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
    Gdiplus::Graphics g(&bitmap);
    Gdiplus::SolidBrush red(Gdiplus::Color(255, 220, 0, 0)), green(Gdiplus::Color(255, 0, 180, 0));
    // The right half starts at width / 2 and takes the rest, so an odd width leaves no gap: width
    // 5 gives 2 columns and then 3.
    g.FillRectangle(greenFirst ? &green : &red, 0, 0, width / 2, height);
    g.FillRectangle(greenFirst ? &red : &green, width / 2, 0, width - width / 2, height);
    SavePng(bitmap, path);
}

void WriteScenePng(const std::wstring& path, int width, int height) {
    ui::EnsureGdiplus();
    Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
    Gdiplus::Graphics g(&bitmap);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Clearing to zero alpha first keeps the corners outside the clip transparent.
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    Gdiplus::GraphicsPath frame;
    // Each arc sits in an r by r square, so r is the corner's diameter, e.g. 20 for width 120. w
    // and h are the last pixel's coordinates, which keeps the frame inside the bitmap.
    const float r = width / 6.0f;
    const float w = static_cast<float>(width - 1), h = static_cast<float>(height - 1);
    frame.AddArc(0.0f, 0.0f, r, r, 180, 90);
    frame.AddArc(w - r, 0.0f, r, r, 270, 90);
    frame.AddArc(w - r, h - r, r, r, 0, 90);
    frame.AddArc(0.0f, h - r, r, r, 90, 90);
    frame.CloseFigure();
    g.SetClip(&frame);
    Gdiplus::LinearGradientBrush sky(Gdiplus::Point(0, 0), Gdiplus::Point(0, height),
                                     Gdiplus::Color(255, 40, 110, 200), Gdiplus::Color(255, 250, 190, 120));
    g.FillRectangle(&sky, 0, 0, width, height);
    Gdiplus::SolidBrush sun(Gdiplus::Color(255, 255, 220, 60));
    g.FillEllipse(&sun, width * 0.6f, height * 0.15f, width * 0.22f, width * 0.22f);
    Gdiplus::SolidBrush hillBack(Gdiplus::Color(255, 60, 120, 80)),
        hillFront(Gdiplus::Color(255, 30, 80, 40));
    // Both hills reach past the left or bottom edge, and the clip trims them to the rounded frame.
    g.FillEllipse(&hillBack, -width * 0.2f, height * 0.55f, width * 0.9f, height * 0.8f);
    g.FillEllipse(&hillFront, width * 0.35f, height * 0.65f, width * 0.9f, height * 0.8f);
    SavePng(bitmap, path);
}

} // namespace imagetest
