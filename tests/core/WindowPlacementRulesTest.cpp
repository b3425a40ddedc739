/*
 * Checks KeepOnScreen: stored bounds overlapping any work area are kept even when partly off
 * screen, bounds off every area are centred on the primary, and bounds larger than the primary are
 * clipped to it. Merely touching an area's edge counts as off screen.
 */
#include "settings/WindowPlacementRules.h"

#include <gtest/gtest.h>

using ui::Bounds;
using ui::TRect;

TEST(WindowPlacementRules, BoundsOffEveryScreenAreCentredOnThePrimary) {
    const TRect primary{0, 0, 1600, 960};
    const std::vector<TRect> areas = {primary, {1600, 0, 3520, 1040}};
    struct Case {
        const char* Name;
        TRect Stored;
        TRect Expected;
    } cases[] = {
        {"on the primary", Bounds(100, 100, 800, 600), Bounds(100, 100, 800, 600)},
        {"on the second screen", Bounds(2000, 50, 800, 600), Bounds(2000, 50, 800, 600)},
        {"partly visible stays", Bounds(-700, -500, 800, 600), Bounds(-700, -500, 800, 600)},
        {"a screen that is gone", Bounds(4000, 100, 800, 600), Bounds(400, 180, 800, 600)},
        {"above every screen", Bounds(100, -2000, 800, 600), Bounds(400, 180, 800, 600)},
        {"larger than the primary is clipped", Bounds(5000, 0, 2000, 1200), Bounds(0, 0, 1600, 960)},
        {"touching an edge only", Bounds(-800, 0, 800, 600), Bounds(400, 180, 800, 600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Centring an 800-by-600 window on the 1600-by-960 primary puts it at (1600-800)/2 = 400
        // and (960-600)/2 = 180.
        EXPECT_EQ(vex::KeepOnScreen(c.Stored, areas, primary), c.Expected);
    }
}
