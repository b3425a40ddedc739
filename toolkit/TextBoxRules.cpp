/*
 * Turns a text box's options into drawing flags, works out the size an auto-sizing box takes, and
 * places an icon view's square icon inside its rectangle. Every function is pure; callers pass in
 * sizes they have already measured.
 */
#include "toolkit/TextBoxRules.h"

#include <algorithm>
#include <cmath>

namespace lumo {

// Beginning, and any value the switch does not list, falls through to Left; VerticalTextFlag does
// the same with Top.
FXTextFlag HorizontalTextFlag(types::FXLayout layout) noexcept {
    switch (layout) {
    case types::FXLayout::Center:
        return FXTextFlag::Center;
    case types::FXLayout::Ending:
        return FXTextFlag::Right;
    case types::FXLayout::Beginning:
        break;
    }
    return FXTextFlag::Left;
}

FXTextFlag VerticalTextFlag(types::FXLayout layout) noexcept {
    switch (layout) {
    case types::FXLayout::Center:
        return FXTextFlag::VerticalCenter;
    case types::FXLayout::Ending:
        return FXTextFlag::Bottom;
    case types::FXLayout::Beginning:
        break;
    }
    return FXTextFlag::Top;
}

FXTextFlags TextBoxFlags(const FXTextBoxOptions& o) noexcept {
    FXTextFlags flags;
    // WordWrap always brings NoClip with it. One horizontal and one vertical alignment flag are
    // always added.
    if (o.WordWrap)
        flags.Include(FXTextFlag::WordWrap).Include(FXTextFlag::NoClip);
    if (o.Elipsis)
        flags.Include(FXTextFlag::TrimCutoff);
    if (o.ShowAccelChar)
        flags.Include(FXTextFlag::ShowAccelChar);
    flags.Include(HorizontalTextFlag(o.LayoutHorizontal)).Include(VerticalTextFlag(o.LayoutVertical));
    return flags;
}

// Example: alTop, current 200 x 30, text 80 x 16 and chrome 8 x 8 give 88 x 24, whose width is
// then reset to 200. alNone and other aligns keep the plain 88 x 24.
FXSize AutoSizeFor(ui::TAlign align, const FXSize& current, const FXSize& text,
                   const FXSize& chrome) noexcept {
    FXSize wanted{text.Width + chrome.Width, text.Height + chrome.Height};
    switch (align) {
    case ui::TAlign::alTop:
    case ui::TAlign::alBottom:
        wanted.Width = current.Width;
        break;
    case ui::TAlign::alLeft:
    case ui::TAlign::alRight:
        wanted.Height = current.Height;
        break;
    case ui::TAlign::alClient:
        return current;
    default:
        break;
    }
    return wanted;
}

ui::TRect IconViewRect(const ui::TRect& r, double scale, types::FXLayout horizontal,
                       types::FXLayout vertical) noexcept {
    const int width = r.Width();
    const int height = r.Height();
    // The scaled smaller side wins, clamped at 0. A 100 x 60 box at scale 0.5 gives min(50, 30) =
    // 30.
    const int side = std::max(0, std::min(static_cast<int>(std::nearbyint(width * scale)),
                                          static_cast<int>(std::nearbyint(height * scale))));
    auto place = [side](types::FXLayout layout, int space) {
        switch (layout) {
        case types::FXLayout::Center:
            return (space - side) / 2;
        case types::FXLayout::Ending:
            return space - side;
        default:
            return 0;
        }
    };
    // Continuing the example, Center across gives (100 - 30) / 2 = 35 and Ending down gives 60 -
    // 30 = 30, both added to the box's corner.
    return ui::Bounds(r.Left + place(horizontal, width), r.Top + place(vertical, height), side, side);
}

} // namespace lumo
