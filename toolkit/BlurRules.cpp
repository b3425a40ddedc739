/*
 * Builds a truncated, normalised half-kernel and applies it separably, first along every row and
 * then along every column, through BlurLine, which reads each line from a copy so that pixels
 * already written do not feed later sums. The remaining functions are small rules for the
 * scaled-down working size, the screenshot interval and the wallpaper file names.
 */
#include "BlurRules.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lumo {
namespace {

constexpr int MaxTaps = 50;
constexpr double TailLimit = 1.0 / 510.0;

// One pass along lines of count pixels, each pixel step bytes from the next.
void BlurLine(std::uint8_t* first, int count, std::ptrdiff_t step, const std::vector<double>& kernel,
              std::vector<std::uint8_t>& scratch) {
    // The copy keeps the line's original three channels while the loop below writes blurred values
    // in place.
    scratch.resize(static_cast<std::size_t>(count) * 3);
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            scratch[static_cast<std::size_t>(i) * 3 + c] = first[i * step + c];
    const int taps = static_cast<int>(kernel.size()) - 1;
    for (int i = 0; i < count; ++i) {
        double sum[3] = {0, 0, 0};
        for (int k = -taps; k <= taps; ++k) {
            // Clamping the index repeats the edge pixel beyond either end.
            const int j = std::clamp(i + k, 0, count - 1);
            // The kernel stores one side only; both offsets ±k use weights[|k|].
            const double w = kernel[static_cast<std::size_t>(std::abs(k))];
            for (int c = 0; c < 3; ++c)
                sum[c] += w * scratch[static_cast<std::size_t>(j) * 3 + c];
        }
        for (int c = 0; c < 3; ++c)
            first[i * step + c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
    }
}

} // namespace

std::vector<double> GaussianKernel(double radius) {
    // The negated test also sends a not-a-number radius to the single weight.
    if (!(radius > 0))
        return {1.0};
    std::vector<double> weights(MaxTaps + 1);
    double total = 0;
    for (int i = 0; i <= MaxTaps; ++i) {
        weights[static_cast<std::size_t>(i)] = std::exp(-(i * i) / (2 * radius * radius));
        // The centre counts once and every other offset twice, once per side.
        total += i == 0 ? weights[0] : 2 * weights[static_cast<std::size_t>(i)];
    }
    // Cut where one side's remaining tail weighs less than the limit.
    int taps = MaxTaps;
    double tail = 0;
    // Walks inward from the farthest tap, adding one side's normalised tail; the first n where it
    // reaches the limit is kept. If it never does, taps ends at 0 and the kernel is {1}.
    for (int n = MaxTaps; n >= 1; --n) {
        tail += weights[static_cast<std::size_t>(n)] / total;
        if (tail >= TailLimit) {
            taps = std::min(n, MaxTaps);
            break;
        }
        taps = n - 1;
    }
    weights.resize(static_cast<std::size_t>(taps) + 1);
    double kept = weights[0];
    for (int i = 1; i <= taps; ++i)
        kept += 2 * weights[static_cast<std::size_t>(i)];
    // Renormalises over the kept taps so both sides and the centre sum to 1 and the picture keeps
    // its brightness.
    for (double& w : weights)
        w /= kept;
    return weights;
}

void GaussianBlur(std::span<std::uint8_t> pixels, int width, int height, int stride, int bitsPerPixel,
                  double radius) {
    if (bitsPerPixel != 24)
        throw std::invalid_argument("GaussianBlur only works for 24-bit bitmaps");
    if (width <= 0 || height <= 0)
        return;
    // Each row must hold width·3 bytes and the buffer height rows of stride bytes.
    if (stride < width * 3 ||
        pixels.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(height))
        throw std::invalid_argument("GaussianBlur: the pixel buffer is smaller than its size");
    const std::vector<double> kernel = GaussianKernel(radius);
    std::vector<std::uint8_t> scratch;
    // Horizontal pass: pixels 3 bytes apart within a row.
    for (int y = 0; y < height; ++y)
        BlurLine(pixels.data() + static_cast<std::ptrdiff_t>(y) * stride, width, 3, kernel, scratch);
    // Vertical pass: pixels stride bytes apart within a column; the scratch buffer is reused.
    for (int x = 0; x < width; ++x)
        BlurLine(pixels.data() + static_cast<std::ptrdiff_t>(x) * 3, height, stride, kernel, scratch);
}

FXScaledSize BlurWorkingSize(int width, int height, int scaleDown) noexcept {
    // A scale-down below 1 counts as 1.
    const int d = std::max(scaleDown, 1);
    // 1920×1080 with scale-down 10 gives 192×108; a 30-pixel width still gives 4.
    return {std::max(width / d, 4), std::max(height / d, 4)};
}

bool ScreenshotDue(bool haveImage, std::int64_t lastCaptureMs, std::int64_t nowMs) noexcept {
    // Whole seconds by integer division: 1999 ms later is not due, 2000 ms is.
    return !haveImage || (nowMs - lastCaptureMs) / 1000 >= 2;
}

std::vector<std::wstring> WallpaperCandidates(const std::wstring& appData, float windowsVersion) {
    const std::wstring themes = appData + L"\\Microsoft\\Windows\\Themes\\";
    // The tolerance lets a version of 6.1 held in a float compare as 6.1.
    if (windowsVersion <= 6.1f + 1e-4f)
        return {themes + L"TranscodedWallpaper.jpg"};
    return {themes + L"Transcoded_999", themes + L"TranscodedWallpaper"};
}

} // namespace lumo
