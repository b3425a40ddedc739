#pragma once
// Where a stored window may reopen: it must meet a screen that exists now.
#include <vector>

#include "ui/Layout.h"

namespace vex {

// Bounds that meet none of the work areas are centred on the primary one, with their size
// clipped to it; any others are returned unchanged.
ui::TRect KeepOnScreen(const ui::TRect& bounds, const std::vector<ui::TRect>& workAreas,
                       const ui::TRect& primary);

} // namespace vex
