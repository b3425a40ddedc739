/*
 * Turns control settings into values for drawing and input: opacity multiplied through the parent
 * chain and scaled to a byte, the focus keys a control keeps, focus-ring and centring rectangles,
 * and an icon font height found by probing a measure callback the caller supplies.
 */
#include "ControlRules.h"

#include <algorithm>
#include <cmath>

namespace lumo {

double EffectiveOpacity(int opacity, const std::vector<FXParentOpacity>& parents) {
    double effective = opacity;
    for (const FXParentOpacity& parent : parents) {
        // Each parent multiplies in before the break, so the first opaque one still counts: 80
        // under parents 50 (transparent), 50 (opaque), 10 gives 80 x 0.5 x 0.5 = 20.
        effective *= parent.Opacity / 100.0;
        if (!parent.Transparent)
            break;
    }
    return effective;
}

int OpacityByte(double effectiveOpacity) {
    // NaN is caught first because it would pass straight through the clamp.
    if (std::isnan(effectiveOpacity))
        return 0;
    // Values outside 0..100 saturate at 0 or 255; 50 gives 127.5, which nearbyint rounds to 128
    // under the default rounding mode.
    return static_cast<int>(std::nearbyint(std::clamp(effectiveOpacity / 100.0, 0.0, 1.0) * 255.0));
}

bool AcceptOpacity(int value) {
    return value >= 0 && value <= 100;
}

bool CatchesKey(const FXFocusFlags& flags, unsigned key) {
    switch (key) {
    case 9:
        return flags.CatchTab;
    case 37:
        return flags.CatchLeft;
    case 38:
        return flags.CatchUp;
    case 39:
        return flags.CatchRight;
    case 40:
        return flags.CatchDown;
    default:
        return false;
    }
}

ui::TRect FocusRect(const ui::TRect& client) {
    return {client.Left, client.Top, client.Right - 2, client.Bottom - 2};
}

ui::TRect CenterIn(int parentWidth, int parentHeight, int width, int height) {
    return ui::Bounds((parentWidth - width) / 2, (parentHeight - height) / 2, width, height);
}

std::optional<int> FitIconFontHeight(std::wstring_view glyphs, int width, int height,
                                     const FXMeasureGlyph& measure) {
    if (glyphs.empty())
        return std::nullopt;
    // The first glyph decides; a surrogate pair is one glyph.
    const std::size_t length = glyphs.size() > 1 && glyphs[0] >= 0xD800 && glyphs[0] <= 0xDBFF ? 2 : 1;
    const std::wstring_view first = glyphs.substr(0, length);
    const int limit = std::max({width, height, 10}) + 1;
    int size = 10;
    auto smaller = [&](int s) {
        const FXGlyphExtent e = measure(first, s);
        return e.Width < width && e.Height < height;
    };
    auto fits = [&](int s) {
        const FXGlyphExtent e = measure(first, s);
        return e.Width <= width && e.Height <= height;
    };
    while (size < limit && smaller(size))
        ++size;
    // fits accepts equal sizes, so a 20 x 20 box and a glyph measuring s x s settles on 20.
    while (size > 1 && !fits(size))
        --size;
    return size;
}

} // namespace lumo
