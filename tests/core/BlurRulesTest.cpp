/*
 * Tests the blur helpers: the Gaussian kernel, blurring a padded 24-bit pixel buffer, and the
 * checks around a blur, namely the working size, when a screenshot is due, and the wallpaper file
 * paths to try.
 */
#include "toolkit/BlurRules.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

using namespace lumo;

// Only half of the kernel is stored: k[0] is the centre, and every later entry is used on both
// sides, so it is counted twice in the sum. The weights fall strictly away from the centre, and
// the list never holds more than the centre plus 50 entries.
TEST(BlurRules, KernelIsNormalisedCutAndBounded) {
    for (const double radius : {0.5, 3.0, 8.0, 40.0}) {
        SCOPED_TRACE(radius);
        const std::vector<double> k = GaussianKernel(radius);
        double sum = k[0];
        for (std::size_t i = 1; i < k.size(); ++i)
            sum += 2 * k[i];
        EXPECT_NEAR(sum, 1.0, 1e-9);
        EXPECT_LE(k.size(), 51u);
        for (std::size_t i = 1; i < k.size(); ++i)
            EXPECT_LT(k[i], k[i - 1]);
    }
    EXPECT_EQ(GaussianKernel(0).size(), 1u);
    EXPECT_EQ(GaussianKernel(40.0).size(), 51u); // capped at 50 taps
    EXPECT_LT(GaussianKernel(3.0).size(), 12u);  // cut long before the cap
}

TEST(BlurRules, BlurSpreadsAnEdgeAndKeepsFlatAreas) {
    // Each row holds 60 bytes of pixels in a stride of 64. The 4 padding bytes keep the fill value
    // 7, so any write past a row shows up.
    const int width = 20, height = 3, stride = 64; // padded rows
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * height, 7);
    // The left 10 columns are black and the rest are 200 in all three channels, which makes one
    // sharp vertical edge.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                pixels[static_cast<std::size_t>(y * stride + x * 3 + c)] = x < 10 ? 0 : 200;
    GaussianBlur(pixels, width, height, stride, 24, 3.0);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * stride + x * 3)]; };
    EXPECT_EQ(at(0, 1), 0); // edge pixels repeated: the dark side stays dark at the border
    EXPECT_EQ(at(19, 1), 200);
    EXPECT_GT(at(9, 1), 0); // the edge is softened on both sides
    EXPECT_LT(at(10, 1), 200);
    EXPECT_EQ(at(9, 0), at(9, 2));                             // rows alike stay alike
    EXPECT_EQ(pixels[static_cast<std::size_t>(width * 3)], 7); // row padding untouched
}

// GaussianBlur throws std::invalid_argument for a depth other than 24 bits, and for a stride and
// height that do not fit the 64-byte buffer. A picture of zero size is accepted.
TEST(BlurRules, OnlyTwentyFourBitPicturesAreBlurred) {
    std::vector<std::uint8_t> pixels(64);
    try {
        GaussianBlur(pixels, 4, 4, 16, 32, 3);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "GaussianBlur only works for 24-bit bitmaps");
    }
    EXPECT_THROW(GaussianBlur(pixels, 10, 10, 30, 24, 3), std::invalid_argument);
    EXPECT_NO_THROW(GaussianBlur(pixels, 0, 0, 0, 24, 3));
}

TEST(BlurRules, WorkingSizeScreenshotTimingAndWallpaperFiles) {
    // The working size is the picture divided by the factor, but never below 4 in either
    // direction: 30 / 8 and 10 / 8 both become 4. A factor of 0 keeps the full size.
    EXPECT_EQ(BlurWorkingSize(1920, 1080, 10), (FXScaledSize{192, 108}));
    EXPECT_EQ(BlurWorkingSize(30, 10, 8), (FXScaledSize{4, 4}));
    EXPECT_EQ(BlurWorkingSize(30, 10, 0), (FXScaledSize{30, 10}));
    // With no earlier capture a screenshot is always due. After one, the next is due only once
    // 2000 ms have passed.
    EXPECT_TRUE(ScreenshotDue(false, 0, 0));
    EXPECT_FALSE(ScreenshotDue(true, 10'000, 10'900)); // twice within one second: one capture
    EXPECT_FALSE(ScreenshotDue(true, 10'000, 11'999));
    EXPECT_TRUE(ScreenshotDue(true, 10'000, 12'000));
    // The version number picks which wallpaper files to try under the given folder. Below it a
    // single .jpg path is returned, and for 10.0 two names are returned in this order.
    EXPECT_EQ(WallpaperCandidates(L"C:\\A", 6.1f),
              (std::vector<std::wstring>{L"C:\\A\\Microsoft\\Windows\\Themes\\TranscodedWallpaper.jpg"}));
    EXPECT_EQ(WallpaperCandidates(L"C:\\A", 10.0f),
              (std::vector<std::wstring>{L"C:\\A\\Microsoft\\Windows\\Themes\\Transcoded_999",
                                         L"C:\\A\\Microsoft\\Windows\\Themes\\TranscodedWallpaper"}));
}
