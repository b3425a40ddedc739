/*
 * Computes a button's look and layout without drawing. ButtonLook maps the effective kind and a
 * palette to background and foreground colours for the none, hover and press states, and
 * ApplyDisabledLook greys only the first. LayoutButton insets the main rect into a caption rect,
 * carves out a dropdown indicator and places icon and text beside or above each other.
 * ButtonShape, FadePosition, ArrowOffset and FadeColor turn detail type and animation progress
 * into the rect, pen width, offset and colour to paint.
 */
#include "toolkit/ButtonRules.h"

#include <cmath>

namespace lumo {

namespace {

// The platform's Round: halves go to the even neighbour.
int RoundEven(double value) noexcept {
    // Uses the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

void SetStates(TColor (&target)[3], TColor none, TColor hover, TColor press) noexcept {
    target[0] = none;
    target[1] = hover;
    target[2] = press;
}

FXTextFlag HorizontalFlag(types::FXLayout layout) noexcept {
    switch (layout) {
    case types::FXLayout::Beginning:
        return FXTextFlag::Left;
    case types::FXLayout::Ending:
        return FXTextFlag::Right;
    default:
        return FXTextFlag::Center;
    }
}

FXTextFlag VerticalFlag(types::FXLayout layout) noexcept {
    switch (layout) {
    case types::FXLayout::Beginning:
        return FXTextFlag::Top;
    case types::FXLayout::Ending:
        return FXTextFlag::Bottom;
    default:
        return FXTextFlag::VerticalCenter;
    }
}

// Start of a length placed in [from, from + space) per the layout.
int Place(types::FXLayout layout, int from, int space, int length) noexcept {
    // From 10 in space 100 with length 30: Beginning 10, Ending 80, otherwise 45; the halving
    // truncates toward zero.
    switch (layout) {
    case types::FXLayout::Beginning:
        return from;
    case types::FXLayout::Ending:
        return from + space - length;
    default:
        return from + (space - length) / 2;
    }
}

// Icon and text on one line; the text rect keeps the caption's full height and is placed by its
// vertical flag.
void LayoutIconBeside(const FXButtonLayoutInput& in, int iconSize, FXButtonLayout& out) {
    const ui::TRect& caption = out.CaptionRect;
    const int captionWidth = caption.Width();
    int textWidth = in.TextWidth;
    int blockLeft = caption.Left;
    // When icon and text do not fit, the text width shrinks to what the icon leaves and the block
    // starts at the caption's left.
    if (captionWidth < iconSize + textWidth) {
        textWidth = captionWidth - iconSize;
    } else if (in.LayoutHorizontal == types::FXLayout::Center) {
        // Centres the block: caption 200 wide, text 100, icon 20 gives Left + 40.
        blockLeft = caption.Left + RoundEven((captionWidth - textWidth - iconSize) / 2.0);
    } else if (in.LayoutHorizontal == types::FXLayout::Ending) {
        blockLeft = caption.Right - textWidth - iconSize;
    }
    // The rects carry the horizontal placement, so the text itself is left-aligned within its
    // rect.
    out.TextFlags.Include(FXTextFlag::Left);
    // Icon, a 5-pixel gap, then text; or text, the gap, then the icon.
    if (in.ImageLayout == FXDrawLayout::Left) {
        out.ImageRect.Left = blockLeft;
        out.TheTextRect.Left = blockLeft + iconSize + 5;
    } else {
        out.TheTextRect.Left = blockLeft;
        out.ImageRect.Left = blockLeft + textWidth + 5;
    }
    out.ImageRect.Right = out.ImageRect.Left + iconSize;
    out.TheTextRect.Right = out.TheTextRect.Left + textWidth;

    out.ImageRect.Top = Place(in.LayoutVertical, caption.Top, caption.Height(), iconSize);
    out.ImageRect.Bottom = out.ImageRect.Top + iconSize;
    out.TextFlags.Include(VerticalFlag(in.LayoutVertical));
}

// Icon and text stacked; the text rect keeps the caption's full width.
void LayoutIconAbove(const FXButtonLayoutInput& in, int iconSize, FXButtonLayout& out) {
    const ui::TRect& caption = out.CaptionRect;
    const int captionWidth = caption.Width();
    const int captionHeight = caption.Height();
    int lines = 0;
    if (in.TextWidth > 0)
        lines = captionWidth > 0 ? (in.TextWidth + captionWidth - 1) / captionWidth : 1;
    int textHeight = in.TextHeight * lines;
    int blockTop = caption.Top;
    // Too tall: the text height shrinks to what the icon leaves and the block stays at the
    // caption's top.
    if (captionHeight < iconSize + textHeight)
        textHeight = captionHeight - iconSize;
    else
        blockTop = Place(in.LayoutVertical, caption.Top, captionHeight, textHeight + iconSize);
    // Text under the icon is top-aligned, text above it bottom-aligned.
    if (in.ImageLayout == FXDrawLayout::Top) {
        out.ImageRect.Top = blockTop;
        out.TheTextRect.Top = blockTop + iconSize + 5;
        out.TextFlags.Include(FXTextFlag::Top);
    } else {
        out.TheTextRect.Top = blockTop;
        out.ImageRect.Top = blockTop + textHeight + 5;
        out.TextFlags.Include(FXTextFlag::Bottom);
    }
    out.ImageRect.Bottom = out.ImageRect.Top + iconSize;
    out.TheTextRect.Bottom = out.TheTextRect.Top + textHeight;

    out.ImageRect.Left = Place(in.LayoutHorizontal, caption.Left, captionWidth, iconSize);
    out.ImageRect.Right = out.ImageRect.Left + iconSize;
    out.TextFlags.Include(HorizontalFlag(in.LayoutHorizontal));
}

} // namespace

FXButtonKind EffectiveButtonKind(FXButtonKind kind, bool checked) noexcept {
    // A checked toggle draws as Accent, an unchecked one as its plain form; other kinds pass
    // through.
    if (kind == FXButtonKind::Toggle)
        return checked ? FXButtonKind::Accent : FXButtonKind::Normal;
    if (kind == FXButtonKind::FlatToggle)
        return checked ? FXButtonKind::Accent : FXButtonKind::Flat;
    return kind;
}

FXButtonLook ButtonLook(FXButtonKind kind, bool checked, bool darkTheme,
                        const FXButtonPalette& palette) noexcept {
    // The shift amounts change sign with the theme, so the same calls move colours one way on dark
    // themes and the other on light ones.
    const int d = darkTheme ? 10 : -10;
    const int e = darkTheme ? 5 : -5;
    FXButtonLook look;
    look.DrawAccent = palette.Accent;
    auto& bg = look.Colors.Background;
    auto& fg = look.Colors.Foreground;
    switch (EffectiveButtonKind(kind, checked)) {
    case FXButtonKind::Accent:
        look.BorderWidth = 1.0;
        // Hover shifts the accent by -d, press by -d - e, a magnitude of 15.
        SetStates(bg, palette.Accent, ColorShift(palette.Accent, -d), ColorShift(palette.Accent, -d - e));
        SetStates(fg, palette.BackGround, palette.BackGround,
                  ColorBlend(palette.BackGround, palette.Accent, 100));
        break;
    case FXButtonKind::Link:
        look.HandCursor = true;
        SetStates(bg, palette.BackGround, ColorShift(palette.BackGround, d),
                  ColorShift(palette.BackGround, -e));
        SetStates(fg, palette.Accent, palette.Accent, ColorShift(palette.Accent, -d));
        break;
    case FXButtonKind::Flat:
    // Every kind not named above lands here, so flat is recomputed rather than implied by the case
    // label.
    default: {
        const bool flat = EffectiveButtonKind(kind, checked) == FXButtonKind::Flat;
        look.BorderWidth = flat ? 0.0 : 1.0;
        // Flat rests on the plain background with no border; the others on the interior shifted by
        // -e with a 1-pixel border.
        const TColor b = flat ? palette.BackGround : ColorShift(palette.BackGroundInterior, -e);
        SetStates(bg, b, ColorShift(b, d), ColorShift(palette.BackGroundInterior, -d));
        SetStates(fg, palette.ForeGround, palette.ForeGround, ColorBlend(palette.ForeGround, b, 100));
        break;
    }
    }
    return look;
}

void ApplyDisabledLook(FXButtonLook& look) noexcept {
    // Only state 0 is greyed; the hover and press entries keep their colours.
    look.DrawAccent = ColorGrayscale(look.DrawAccent);
    const TColor background = ColorGrayscale(look.Colors.Background[0]);
    look.Colors.Background[0] = background;
    look.Colors.Foreground[0] = ColorBlend(background, ColorGrayscale(look.Colors.Foreground[0]), 100);
}

TColor FadeColor(TColor previous, TColor current, bool fading, int animPos) noexcept {
    if (!fading)
        return current;
    // Clamped before narrowing so that, say, 300 gives 255 instead of wrapping to 44.
    const int pos = animPos < 0 ? 0 : (animPos > 255 ? 255 : animPos);
    return ColorBlend(previous, current, static_cast<std::uint8_t>(pos));
}

int DropdownIndicatorWidth(int textHeight) noexcept {
    // At least 30 pixels; text heights of 31 and over use the height itself.
    return textHeight < 31 ? 30 : textHeight;
}

FXButtonLayout LayoutButton(const FXButtonLayoutInput& in) {
    FXButtonLayout out;
    // Line width 1.5 rounds to 2; with margin 4 the inset is 11.
    const int inset = RoundEven(in.LineWidth) + in.Margin + 5;
    out.CaptionRect = {in.MainRect.Left + inset, in.MainRect.Top + inset, in.MainRect.Right - inset,
                       in.MainRect.Bottom - inset};
    if (in.Kind == FXButtonKind::Dropdown) {
        out.IndicatorRect = out.CaptionRect;
        out.IndicatorRect.Left = out.CaptionRect.Right - DropdownIndicatorWidth(in.TextHeight);
        // The caption ends 5 pixels before the indicator.
        out.CaptionRect.Right = out.IndicatorRect.Left - 5;
    }
    // Both start as the whole caption; the layout helpers overwrite only the edges they place.
    out.ImageRect = out.CaptionRect;
    out.TheTextRect = out.CaptionRect;
    if (!in.HasIcon) {
        // Without an icon the text always word-wraps, whatever in.WordWrap says, and is vertically
        // centred.
        out.TextFlags = {FXTextFlag::WordWrap, FXTextFlag::VerticalCenter,
                         HorizontalFlag(in.LayoutHorizontal)};
        return out;
    }
    if (in.WordWrap)
        out.TextFlags.Include(FXTextFlag::WordWrap);
    // Text height 20 at scale 1.25 gives a 25-pixel icon.
    const int iconSize = RoundEven(in.TextHeight * in.ImageScale);
    switch (in.ImageLayout) {
    case FXDrawLayout::Left:
    case FXDrawLayout::Right:
        LayoutIconBeside(in, iconSize, out);
        break;
    case FXDrawLayout::Top:
    case FXDrawLayout::Bottom:
        LayoutIconAbove(in, iconSize, out);
        break;
    }
    return out;
}

FXButtonShape ButtonShape(const ui::TRect& drawRect, FXDetailType detail, double borderWidth,
                          double lineWidth) noexcept {
    FXButtonShape shape;
    // Right and bottom move in by one before any detail shrinks the rect.
    shape.Rect = {drawRect.Left, drawRect.Top, drawRect.Right - 1, drawRect.Bottom - 1};
    auto shrink = [&shape](int by) {
        shape.Rect = {shape.Rect.Left + by, shape.Rect.Top + by, shape.Rect.Right - by,
                      shape.Rect.Bottom - by};
    };
    switch (detail) {
    case FXDetailType::None:
        if (borderWidth != 0) {
            shape.PenWidth = borderWidth;
            // A border of 1.8 shrinks the rect by 1 on each side, the pen staying 1.8 wide.
            shrink(static_cast<int>(std::trunc(borderWidth)));
        }
        break;
    case FXDetailType::Underline:
        shape.UnderlineFill = true;
        // The bottom rises by the rounded line width.
        shape.Rect.Bottom -= RoundEven(lineWidth);
        break;
    case FXDetailType::Outline:
        shape.PenWidth = lineWidth;
        // The rect shrinks by the rounded width, the pen keeping the exact width.
        shrink(RoundEven(lineWidth));
        break;
    }
    return shape;
}

int FadePosition(double percent) noexcept {
    const double clamped = percent < 0 ? 0 : (percent > 1 ? 1 : percent);
    // Clamped to 0..1, then truncated: 0.5 gives 127.
    return static_cast<int>(std::trunc(clamped * 255));
}

int ArrowOffset(FXControlState previous, FXControlState current, double percent, int textHeight) noexcept {
    // With text height 16 the sink is 2 and percent 0.5 gives 1; hover to press grows toward the
    // sink, leaving press shrinks back to 0.
    const double sink = textHeight / 8.0;
    if (previous == FXControlState::Hover && current == FXControlState::Press)
        return RoundEven(percent * sink);
    if (previous == FXControlState::Press)
        return RoundEven(sink - percent * sink);
    return 0;
}

bool StateAfterAutoToggle(bool stateEnabled, int stateDurationMs) noexcept {
    // False only when the state is enabled with a zero duration.
    return stateDurationMs != 0 || !stateEnabled;
}

} // namespace lumo
