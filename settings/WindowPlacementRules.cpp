/*
 * Returns stored window bounds unchanged when they overlap any work area, and otherwise centres
 * them on the primary one.
 */
#include "WindowPlacementRules.h"

#include <algorithm>

namespace vex {

ui::TRect KeepOnScreen(const ui::TRect& bounds, const std::vector<ui::TRect>& workAreas,
                       const ui::TRect& primary) {
    for (const auto& area : workAreas)
        if (bounds.Left < area.Right && area.Left < bounds.Right && bounds.Top < area.Bottom &&
            area.Top < bounds.Bottom)
            return bounds;
    // Edges that only touch don't count. A 1000-wide window on an 800-wide primary becomes 800
    // wide, at its left edge.
    const int width = std::clamp(bounds.Width(), 0, primary.Width());
    const int height = std::clamp(bounds.Height(), 0, primary.Height());
    return ui::Bounds(primary.Left + (primary.Width() - width) / 2,
                      primary.Top + (primary.Height() - height) / 2, width, height);
}

} // namespace vex
