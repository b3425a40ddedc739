/*
 * Checks the pure rules behind the standard dialog icons: which icon a dialog kind shows, the disc
 * colour behind it, pen width and font size, the points of the checkmark, cross and star, and how
 * a proportional resize keeps the bounds square.
 */
#include "toolkit/StandardIconRules.h"

#include <gtest/gtest.h>

using namespace lumo;

TEST(StandardIconRules, DiscColoursAndKinds) {
    struct Case {
        FXDialogKind Kind;
        FXStandardIconType Icon;
        std::optional<TColor> Disc;
    } cases[] = {
        {FXDialogKind::None, FXStandardIconType::None, std::nullopt},
        {FXDialogKind::Information, FXStandardIconType::Information, 0xD6C5B0},
        {FXDialogKind::Error, FXStandardIconType::Error, 0xA499FF},
        {FXDialogKind::Question, FXStandardIconType::Question, 0xD6C5B0},
        {FXDialogKind::Success, FXStandardIconType::Checkmark, 0x5FCB6C},
        {FXDialogKind::Warning, FXStandardIconType::Warning, 0x00E1FC},
        {FXDialogKind::Star, FXStandardIconType::Star, 0x00E1FC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        EXPECT_EQ(IconOfKind(c.Kind), c.Icon);
        EXPECT_EQ(StandardIconDiscColor(c.Icon, false, 0x123456), c.Disc);
        // With the second argument false, each icon gets its fixed disc colour and None gets no
        // disc. With it true, the passed colour is returned for every icon, None included.
        EXPECT_EQ(StandardIconDiscColor(c.Icon, true, 0x123456), 0x123456);
    }
}

TEST(StandardIconRules, GlyphGeometry) {
    const ui::TRect content = ui::Bounds(0, 0, 50, 50);
    EXPECT_EQ(StandardIconPenWidth(50, 10), 5);
    EXPECT_EQ(StandardIconPenWidth(60, 10), 6);
    EXPECT_EQ(StandardIconFontSize(50, 50), 27);
    EXPECT_EQ(StandardIconFontSize(60, 40), 22);
    const auto check = CheckmarkPoints(content);
    EXPECT_EQ(check[0], (FXIconPoint{10, 26}));
    EXPECT_EQ(check[1], (FXIconPoint{20, 35}));
    EXPECT_EQ(check[2], (FXIconPoint{37, 13}));
    const auto cross = ErrorCrossPoints(ui::Bounds(5, 5, 60, 60));
    // The first two points and the last two are the two diagonal strokes, which cross at (35, 35).
    EXPECT_EQ(cross[0], (FXIconPoint{25, 25}));
    EXPECT_EQ(cross[1], (FXIconPoint{45, 45}));
    EXPECT_EQ(cross[2], (FXIconPoint{45, 25}));
    EXPECT_EQ(cross[3], (FXIconPoint{25, 45}));
    // r = Trunc(60 / 2.25) = 26, top point (30, 8).
    const auto star = StarPath(60, 60);
    // The points run top, lower left, right, left, lower right, each skipping a neighbour, so one
    // path draws the star.
    EXPECT_EQ(star[0], (FXIconPoint{30, 8}));
    EXPECT_EQ(star[1], (FXIconPoint{30 - 13, 8 + 40})); // P2
    EXPECT_EQ(star[2], (FXIconPoint{30 + 21, 8 + 15})); // P4
    EXPECT_EQ(star[3], (FXIconPoint{30 - 21, 8 + 15})); // P1
    EXPECT_EQ(star[4], (FXIconPoint{30 + 13, 8 + 40})); // P3
}

TEST(StandardIconRules, ProportionalBoundsStaySquare) {
    const ui::TRect current = ui::Bounds(0, 0, 60, 60);
    // With the third argument true, the result is a square whose side follows the width when it
    // differs from the current 60, and the height otherwise: 80 x 60 gives 80, 60 x 40 gives 40
    // and 80 x 30 gives 80. With false, the proposed bounds pass unchanged.
    EXPECT_EQ(ProportionalBounds(current, ui::Bounds(0, 0, 80, 60), true), ui::Bounds(0, 0, 80, 80));
    EXPECT_EQ(ProportionalBounds(current, ui::Bounds(0, 0, 60, 40), true), ui::Bounds(0, 0, 40, 40));
    EXPECT_EQ(ProportionalBounds(current, ui::Bounds(0, 0, 80, 30), true), ui::Bounds(0, 0, 80, 80));
    EXPECT_EQ(ProportionalBounds(current, ui::Bounds(0, 0, 80, 30), false), ui::Bounds(0, 0, 80, 30));
}
