#pragma once
// Where a picture goes in a rectangle for each draw mode of `CImage`. Pure arithmetic.
#include "ui/Layout.h"

#include <vector>

namespace lumo {

enum class TDrawMode { Fill, Fit, Stretch, Center, CenterFill, Center3Fill, CenterFit, Normal, Tile };

// The rectangles a pictureWidth x pictureHeight picture is drawn into within area: one for every
// mode but Tile, a row-major grid for Tile (the last column and row cut by the area's edge).
// Empty when the picture has no size.
std::vector<ui::TRect> GetDrawModeRects(int pictureWidth, int pictureHeight, const ui::TRect& area,
                                        TDrawMode mode);

// The picture rectangles of a control of width x height: the layout above in (0, 0, width,
// height), or the whole control when the picture is empty. Each is then grown by inflation on
// every side and mirrored (left and right swapped for flipX, top and bottom for flipY).
std::vector<ui::TRect> PictureRects(int pictureWidth, int pictureHeight, int width, int height,
                                    TDrawMode mode, int inflation = 0, bool flipX = false,
                                    bool flipY = false);

} // namespace lumo
