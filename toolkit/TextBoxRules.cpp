#include "toolkit/TextBoxRules.h"

#include <algorithm>
#include <cmath>

namespace lumo {

FXTextFlags TextBoxFlags(const FXTextBoxOptions& o) noexcept {
    FXTextFlags flags;
    if (o.WordWrap)
        flags.Include(FXTextFlag::WordWrap).Include(FXTextFlag::NoClip);
    if (o.Elipsis)
        flags.Include(FXTextFlag::TrimCutoff);
    if (o.ShowAccelChar)
        flags.Include(FXTextFlag::ShowAccelChar);
    switch (o.LayoutHorizontal) {
    case types::FXLayout::Beginning:
        flags.Include(FXTextFlag::Left);
        break;
    case types::FXLayout::Center:
        flags.Include(FXTextFlag::Center);
        break;
    case types::FXLayout::Ending:
        flags.Include(FXTextFlag::Right);
        break;
    }
    switch (o.LayoutVertical) {
    case types::FXLayout::Beginning:
        flags.Include(FXTextFlag::Top);
        break;
    case types::FXLayout::Center:
        flags.Include(FXTextFlag::VerticalCenter);
        break;
    case types::FXLayout::Ending:
        flags.Include(FXTextFlag::Bottom);
        break;
    }
    return flags;
}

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
    return ui::Bounds(r.Left + place(horizontal, width), r.Top + place(vertical, height), side, side);
}

} // namespace lumo
