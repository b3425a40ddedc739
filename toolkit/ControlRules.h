#pragma once
// Small decisions of the toolkit's control base: opacity through the parent chain, keys a
// control keeps, focus ring and centring geometry, and the icon glyph's font size. Pure.
#include "ui/Layout.h"

#include <functional>
#include <optional>
#include <vector>
#include <string_view>

namespace lumo {

// One step up the parent chain: the parent's opacity that applies to a child.
struct FXParentOpacity {
    int Opacity;      // the parent's own opacity, 0..100
    bool Transparent; // a transparent parent passes its own parent's share on
};

// The control's opacity times each toolkit parent's share / 100, nearest parent first; the chain
// stops at the first opaque parent (which counts with its own opacity).
double EffectiveOpacity(int opacity, const std::vector<FXParentOpacity>& parents);
// Round(clamp(opacity / 100, 0, 1) * 255).
int OpacityByte(double effectiveOpacity);
// 0..100 is accepted; other values leave the old one.
bool AcceptOpacity(int value);

enum class FXFocusFlag { CatchTab, CatchLeft, CatchUp, CatchRight, CatchDown };
struct FXFocusFlags {
    bool CatchTab = false, CatchLeft = false, CatchUp = false, CatchRight = false, CatchDown = false;
};
// Whether the control keeps this virtual key (Tab 9, Left 37, Up 38, Right 39, Down 40) for
// itself instead of letting the platform move focus.
bool CatchesKey(const FXFocusFlags& flags, unsigned key);

// The client rectangle with its right and bottom moved in by 2.
ui::TRect FocusRect(const ui::TRect& client);
// Left and top that centre a width x height control in its parent.
ui::TRect CenterIn(int parentWidth, int parentHeight, int width, int height);

// How big an icon glyph of a given font height is.
struct FXGlyphExtent {
    int Width = 0;
    int Height = 0;
};
using FXMeasureGlyph = std::function<FXGlyphExtent(std::wstring_view glyph, int fontHeight)>;

// Font height for the glyphs of an icon in a width x height box: from 10 it grows while the
// first glyph stays smaller than the box both ways, then shrinks until the glyph fits (never
// below 1). Nothing to draw without glyphs. Growth stops at the box's larger side plus one, so a
// glyph the font cannot measure cannot keep it growing.
std::optional<int> FitIconFontHeight(std::wstring_view glyphs, int width, int height,
                                     const FXMeasureGlyph& measure);

} // namespace lumo
