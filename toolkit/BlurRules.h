#pragma once
// The blur material's pure parts: the Gaussian kernel and the separable blur of a 24-bit
// picture, the size of the scaled-down copy, when a screenshot is due again and which file
// holds the wallpaper.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lumo {

enum class FXBlurVersion { WallpaperBlurred, Wallpaper, Screenshot, None };
enum class FXGlassRefreshMode { Automatic, Manual, Timer };

// Radius and scale-down of the two sources.
constexpr int WallpaperBlurRadius = 8, WallpaperScaleDown = 10;
constexpr int ScreenshotBlurRadius = 3, ScreenshotScaleDown = 8;

// Normalised weights for offsets 0..n (the kernel is symmetric): standard deviation radius, at
// most 50 taps on each side, cut where the remaining tail weighs less than 1/510. A radius of 0
// or less gives the single weight 1.
std::vector<double> GaussianKernel(double radius);

// Blurs a bottom-up or top-down 24-bit picture in place (rows of stride bytes): a horizontal and
// then a vertical pass, edge pixels repeated. Any other bit depth raises std::invalid_argument
// with "GaussianBlur only works for 24-bit bitmaps".
void GaussianBlur(std::span<std::uint8_t> pixels, int width, int height, int stride, int bitsPerPixel,
                  double radius);

struct FXScaledSize {
    int Width, Height;
    bool operator==(const FXScaledSize&) const = default;
};
// max(width div d, 4) x max(height div d, 4).
FXScaledSize BlurWorkingSize(int width, int height, int scaleDown) noexcept;

// A screenshot is retaken when there is none yet or two whole seconds have passed.
bool ScreenshotDue(bool haveImage, std::int64_t lastCaptureMs, std::int64_t nowMs) noexcept;

// Candidate wallpaper files under the roaming application-data folder, in the order to try:
// Windows 6.1 and older keep one .jpg; newer ones an indexed copy, then the plain name.
std::vector<std::wstring> WallpaperCandidates(const std::wstring& appData, float windowsVersion);

// The wallpaper's fingerprint: its directory entry's time and size, or -1 for both when absent.
struct FXWallpaperFingerprint {
    std::int64_t Time = -1;
    std::int64_t Size = -1;
    bool operator==(const FXWallpaperFingerprint&) const = default;
};

} // namespace lumo
