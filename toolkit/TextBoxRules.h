#pragma once
// The text box's text flags and automatic size, and where the icon view puts its square icon.
// Pure; the controls measure text on their canvas.
#include "toolkit/ButtonRules.h"
#include "toolkit/TextLayout.h"
#include "ui/Layout.h"

namespace lumo {

struct FXTextBoxOptions {
    bool WordWrap = false;
    bool Elipsis = false;
    bool ShowAccelChar = false;
    types::FXLayout LayoutHorizontal = types::FXLayout::Beginning;
    types::FXLayout LayoutVertical = types::FXLayout::Center;
};
FXTextFlags TextBoxFlags(const FXTextBoxOptions& options) noexcept;
// The text flag of an alignment across (Left, Center, Right) and down (Top, VerticalCenter, Bottom).
FXTextFlag HorizontalTextFlag(types::FXLayout layout) noexcept;
FXTextFlag VerticalTextFlag(types::FXLayout layout) noexcept;

struct FXSize {
    int Width = 0, Height = 0;
    bool operator==(const FXSize&) const = default;
};
// The size a text box fits its text with: the text's size grown by what lies between the full
// rectangle and the content rectangle. Top or bottom aligned boxes keep their width, left or
// right aligned ones their height; a client-aligned box keeps its size.
FXSize AutoSizeFor(ui::TAlign align, const FXSize& current, const FXSize& text,
                   const FXSize& chrome) noexcept;

// The icon view's square: the box scaled, made square with its smaller side and placed per the
// layouts.
ui::TRect IconViewRect(const ui::TRect& drawRect, double scale, types::FXLayout horizontal,
                       types::FXLayout vertical) noexcept;

} // namespace lumo
