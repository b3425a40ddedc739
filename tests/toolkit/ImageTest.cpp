/*
 * Tests CImage, a picture control that draws into a finished buffer according to its draw mode,
 * flips, inflation, opacity and an optional draw cache. Most tests use a 100 x 100 control on
 * white inside a 200 x 200 form. It shows a 40 x 20 picture, red on the left half and green on the
 * right, which SetUp writes to a scratch folder. Pixels are read from FinishedBuffer and sorted by
 * Classify into red, green or background, so the expected placement in each mode comes down to a
 * few probe points.
 */
#include "toolkit/Vex.Visual.Image.h"

#include "ImageTestPictures.h"
#include "common/ComPtr.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Forms.h"

#include <shlwapi.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace lumo;

namespace {

constexpr TColor White = ColorFromRGB(255, 255, 255);

enum class Seen { Red, Green, Back };

const char* Name(Seen seen) {
    return seen == Seen::Red ? "red" : seen == Seen::Green ? "green" : "background";
}

// The ranges are wide, so probes kept away from the halves' edges pass despite smoothing. A colour
// outside all three ranges is reported as a failure and then treated as background.
Seen Classify(TColor c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (r > 180 && g < 70 && b < 70)
        return Seen::Red;
    if (g > 140 && r < 70 && b < 70)
        return Seen::Green;
    if (r > 230 && g > 230 && b > 230)
        return Seen::Back;
    ADD_FAILURE() << "unexpected colour r" << r << " g" << g << " b" << b;
    return Seen::Back;
}

struct TProbe {
    int X, Y;
    Seen Expected;
};

class ImageTest : public testing::Test {
protected:
    void SetUp() override {
        FForm.SetClientSize(200, 200);
        FForm.Show();
        imagetest::WriteHalvesPng(FHalves, 40, 20);
    }

    // A 100 x 100 picture control on a white background showing a 40 x 20 picture.
    CImage* MakeImage() {
        auto* image = new CImage(&FForm);
        image->SetBounds(10, 10, 100, 100);
        image->SetControlColor(White);
        image->SetParent(&FForm);
        EXPECT_TRUE(image->LoadFromFile(FHalves));
        return image;
    }

    // Reads each probe from the buffer straight after a setter, so CImage is expected to have
    // redrawn by the time the setter returns. Colour names rather than enum values are compared so
    // that failures print readably.
    void ExpectProbes(CImage& image, std::initializer_list<TProbe> probes) {
        for (const TProbe& p : probes) {
            const TColor c = image.FinishedBuffer().Pixel(p.X, p.Y);
            EXPECT_STREQ(Name(Classify(c)), Name(p.Expected)) << "at (" << p.X << ", " << p.Y << ")";
        }
    }

    ui::TForm FForm{nullptr};
    testsupport::ScratchFolder FFolder;
    // Initialised from FFolder, so FFolder must stay declared above it.
    std::wstring FHalves = FFolder.File(L"halves.png");
};

} // namespace

// The same control goes through every mode in turn, changing only the draw mode. For example, Fit
// scales 40 x 20 by 2.5 to 100 x 50, and Fill scales it by 5 to 200 x 100.
TEST_F(ImageTest, EveryDrawModePlacesThePicture) {
    using enum Seen;
    struct Case {
        TDrawMode Mode;
        const char* Name;
        std::initializer_list<TProbe> Probes;
    };
    // A 40 x 20 picture, red left and green right, in 100 x 100.
    const Case cases[] = {
        // Covers: 200 x 100 from the top left, only the red half inside.
        {TDrawMode::Fill, "Fill", {{5, 50, Red}, {95, 95, Red}}},
        // Contained: 100 x 50 at the top.
        {TDrawMode::Fit, "Fit", {{25, 25, Red}, {75, 25, Green}, {50, 80, Back}}},
        {TDrawMode::Stretch, "Stretch", {{25, 50, Red}, {75, 50, Green}, {50, 95, Green}}},
        // Natural size, centred: (30, 40) to (70, 60).
        {TDrawMode::Center, "Center", {{35, 50, Red}, {65, 50, Green}, {20, 50, Back}, {50, 30, Back}}},
        // 200 x 100 moved left by 50: red up to 50, then green.
        {TDrawMode::CenterFill, "CenterFill", {{25, 50, Red}, {75, 50, Green}}},
        // Moved left by a third of the overflow (33): red up to 67.
        {TDrawMode::Center3Fill, "Center3Fill", {{58, 50, Red}, {77, 50, Green}}},
        // 100 x 50 centred: (0, 25) to (100, 75).
        {TDrawMode::CenterFit, "CenterFit", {{25, 50, Red}, {75, 50, Green}, {50, 10, Back}, {50, 90, Back}}},
        {TDrawMode::Normal, "Normal", {{10, 10, Red}, {30, 10, Green}, {50, 50, Back}}},
        // A grid of 40 x 20 tiles: column 2 starts red again at 80, row 4 at 80.
        {TDrawMode::Tile,
         "Tile",
         {{10, 10, Red}, {30, 10, Green}, {50, 30, Red}, {70, 30, Green}, {90, 90, Red}}},
    };
    CImage* image = MakeImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        image->SetDrawMode(c.Mode);
        ExpectProbes(*image, c.Probes);
    }
}

TEST_F(ImageTest, FlipsMirrorThePictureInItsRectangle) {
    using enum Seen;
    CImage* image = MakeImage();
    image->SetDrawMode(TDrawMode::Stretch);
    image->SetFlipX(true);
    // Stretch fills the whole control, so flipping X swaps the two halves.
    ExpectProbes(*image, {{25, 50, Green}, {75, 50, Red}});
    // Mirrored top to bottom too: the halves are left and right, so only FlipX shows.
    image->SetFlipY(true);
    ExpectProbes(*image, {{25, 50, Green}, {75, 50, Red}});
    image->SetFlipX(false);
    ExpectProbes(*image, {{25, 50, Red}, {75, 50, Green}});
    // Normal mode mirrored vertically: the 40 x 20 picture lands in the same rectangle.
    image->SetDrawMode(TDrawMode::Normal);
    ExpectProbes(*image, {{10, 10, Red}, {30, 10, Green}, {10, 30, Back}});
}

TEST_F(ImageTest, InflationGrowsEveryPictureRectangle) {
    using enum Seen;
    CImage* image = MakeImage();
    image->SetDrawMode(TDrawMode::Center); // (30, 40) to (70, 60)
    ExpectProbes(*image, {{27, 50, Back}, {50, 37, Back}});
    image->SetInflationValue(5); // (25, 35) to (75, 65)
    // (40, 37) lies in the grown rectangle's top strip and is still red, because red now runs from
    // 25 to 50.
    ExpectProbes(*image, {{27, 50, Red}, {40, 37, Red}, {73, 50, Green}, {50, 68, Back}});
}

TEST_F(ImageTest, OpacityFadesThePictureOverWhatIsBehind) {
    CImage* image = MakeImage();
    image->SetDrawMode(TDrawMode::Stretch);
    // Opacity 128 of 255 blends about half and half: red gives 220 / 2 + 255 / 2 ≈ 238, and green
    // and blue give 255 / 2 ≈ 128.
    image->SetPictureOpacity(128);
    // Red (220, 0, 0) half over white: about (238, 128, 128).
    const TColor c = image->FinishedBuffer().Pixel(25, 50);
    EXPECT_NEAR(GetRValue(c), 238, 6);
    EXPECT_NEAR(GetGValue(c), 128, 6);
    EXPECT_NEAR(GetBValue(c), 128, 6);
    image->SetPictureOpacity(0);
    // At zero opacity the picture adds nothing, and the buffer is exactly the control colour.
    EXPECT_EQ(image->FinishedBuffer().Pixel(25, 50), White);
}

TEST_F(ImageTest, TheWindowShowsTheFinishedPicture) {
    CImage* image = MakeImage();
    image->SetDrawMode(TDrawMode::Stretch);
    // The window pixel is polled because painting happens later, unlike the buffer, which is read
    // directly.
    ASSERT_TRUE(uitest::PumpUntil([&] {
        const COLORREF c = uitest::PixelAt(image->Handle(), 25, 50);
        return GetRValue(c) > 180 && GetGValue(c) < 70;
    }));
    const COLORREF right = uitest::PixelAt(image->Handle(), 75, 50);
    EXPECT_GT(GetGValue(right), 140);
    EXPECT_LT(GetRValue(right), 70);
}

TEST_F(ImageTest, PicturesComeFromFilesStreamsAndCopies) {
    CImage* image = MakeImage();
    EXPECT_EQ(image->Picture().Width(), 40);
    EXPECT_EQ(image->Picture().Height(), 20);
    EXPECT_FALSE(image->LoadFromFile(FFolder.File(L"missing.png")));
    EXPECT_EQ(image->Picture().Width(), 40) << "a failed load keeps the picture";

    const std::string bytes = testsupport::ReadFileBytes(FHalves);
    const auto stream = vex::TComPtr<IStream>::Attach(
        ::SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
    ASSERT_TRUE(stream);
    auto* second = new CImage(&FForm);
    second->SetParent(&FForm);
    EXPECT_EQ(second->Width(), 150); // the default size
    EXPECT_EQ(second->Height(), 100);
    EXPECT_EQ(second->DrawMode(), TDrawMode::CenterFit);
    ASSERT_TRUE(second->LoadFromStream(stream.get()));
    EXPECT_EQ(second->Picture().Width(), 40);

    auto* copy = new CImage(&FForm);
    copy->SetAutoSize(true);
    copy->SetParent(&FForm);
    copy->SetPicture(image->Picture());
    image->Clear();
    EXPECT_TRUE(image->Picture().Empty());
    EXPECT_EQ(copy->Picture().Width(), 40) << "the copy owns its pixels";
    EXPECT_EQ(copy->Width(), 40) << "AutoSize takes the picture's size";
    EXPECT_EQ(copy->Height(), 20);
}

// A cleared control fills with its colour and reports one rectangle covering itself. The later
// redraws at zero and one-pixel sizes have no expectations: the test passes as long as they
// neither throw nor crash.
TEST_F(ImageTest, EmptyPicturesAndZeroSizesDrawNothingAndNeverFail) {
    CImage* image = MakeImage();
    image->Clear();
    image->Redraw();
    EXPECT_EQ(image->FinishedBuffer().Pixel(50, 50), White);
    ASSERT_EQ(image->PictureRects().size(), 1u); // the whole control
    EXPECT_EQ(image->PictureRects()[0], (ui::TRect{0, 0, 100, 100}));

    ASSERT_TRUE(image->LoadFromFile(FHalves));
    for (const TDrawMode mode : {TDrawMode::Fill, TDrawMode::Fit, TDrawMode::Center3Fill, TDrawMode::Tile}) {
        image->SetDrawMode(mode);
        for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 50}, std::pair{50, 0}, std::pair{1, 1}}) {
            image->SetBounds(10, 10, w, h);
            image->Redraw({FXRedrawFlag::RedrawBuffer, FXRedrawFlag::Paint, FXRedrawFlag::Force});
        }
    }
    // Shrunk past nothing, a rectangle is not drawn turned inside out (mirrored).
    image->SetBounds(10, 10, 100, 100);
    image->SetFlipX(true);
    // Inflating by -60 on a 100-pixel control pulls each edge in by 60, which leaves a width of
    // -20. Stretch and Tile must then produce no rectangles and keep the buffer white.
    image->SetInflationValue(-60);
    for (const TDrawMode mode : {TDrawMode::Stretch, TDrawMode::Tile}) {
        image->SetDrawMode(mode);
        EXPECT_TRUE(image->PictureRects().empty());
        EXPECT_EQ(image->FinishedBuffer().Pixel(50, 50), White);
    }
}

TEST_F(ImageTest, TheDrawCacheHoldsThePictureAtTheControlsSize) {
    CImage* image = MakeImage();
    image->SetDrawMode(TDrawMode::Stretch);
    // Reading the cached canvas before the cache is enabled throws std::logic_error.
    EXPECT_THROW(image->CachedCanvas(), std::logic_error);
    image->SetDrawCache(true);
    ASSERT_NE(image->Cache(), nullptr);
    EXPECT_EQ(image->Cache()->Width(), 100);
    EXPECT_EQ(Classify(image->Cache()->Pixel(25, 50)), Seen::Red);
    // The cache is resized along with the control when its bounds change.
    image->SetBounds(10, 10, 60, 30);
    EXPECT_EQ(image->Cache()->Width(), 60);
    EXPECT_EQ(image->Cache()->Height(), 30);
    image->SetDrawCache(false);
    EXPECT_EQ(image->Cache(), nullptr);
}

TEST_F(ImageTest, TheDrawCacheShowsWhatIsBehindThePictureAroundItAndThroughIt) {
    const std::wstring scene = FFolder.File(L"scene.png");
    imagetest::WriteScenePng(scene, 40, 20);
    CImage* image = MakeImage();
    ASSERT_TRUE(image->LoadFromFile(scene));
    // The cache must match the finished buffer outside the picture and at its transparent corner,
    // so it holds what lies behind the picture as well as the picture itself.
    image->SetDrawCache(true);
    ASSERT_NE(image->Cache(), nullptr);
    // CenterFit: the picture fills 100 x 50 from y 25; its corner is transparent.
    for (const POINT p : {POINT{50, 5}, POINT{0, 25}, POINT{1, 26}, POINT{50, 50}})
        EXPECT_EQ(image->Cache()->Pixel(p.x, p.y), image->FinishedBuffer().Pixel(p.x, p.y))
            << p.x << ", " << p.y;
    EXPECT_EQ(image->Cache()->Pixel(50, 5), White);
}

TEST_F(ImageTest, InflateMovesTheEdgesOutward) {
    CImage* image = MakeImage();
    image->Inflate(1, 2, 3, 4); // up, right, down, left
    // From (10, 10)-(110, 110): left 10 - 4 = 6, top 10 - 1 = 9, right 110 + 2 = 112 and bottom
    // 110 + 3 = 113.
    EXPECT_EQ(image->BoundsRect(), (ui::TRect{6, 9, 112, 113}));
}

// After LoadFromFile, SetSmooth and SetFlipX, each probe must show the change. A scaled copy from
// before the change must not be reused, even when the new picture has the same size.
TEST_F(ImageTest, ANewPictureOrSmoothingReplacesTheScaledCopy) {
    CImage* image = MakeImage();
    image->SetDrawMode(TDrawMode::Stretch);
    ExpectProbes(*image, {{25, 50, Seen::Red}, {75, 50, Seen::Green}});
    // A picture of the same size with other pixels, scaled to the same rectangle.
    const std::wstring swapped = FFolder.File(L"swapped.png");
    imagetest::WriteHalvesPng(swapped, 40, 20, true);
    ASSERT_TRUE(image->LoadFromFile(swapped));
    ExpectProbes(*image, {{25, 50, Seen::Green}, {75, 50, Seen::Red}});
    image->SetSmooth(false);
    ExpectProbes(*image, {{25, 50, Seen::Green}, {75, 50, Seen::Red}});
    image->SetFlipX(true);
    ExpectProbes(*image, {{25, 50, Seen::Red}, {75, 50, Seen::Green}});
}
