#pragma once
// The push button's decisions: state colours per kind and theme, the layout of caption, icon and
// drop-down indicator, the shape it fills, and the fade's values. Pure; `FXButton` measures its
// text and draws.
#include "toolkit/Lumo.Colors.h"
#include "toolkit/TextLayout.h"
#include "toolkit/ThemeRules.h"
#include "ui/Layout.h"

namespace lumo {

enum class FXButtonKind { Normal, Accent, Toggle, FlatToggle, Dropdown, Link, Flat };
enum class FXDetailType { None, Underline, Outline };
enum class FXDrawLayout { Left, Top, Right, Bottom };

// The alignment of a block inside its box. It lives in its own namespace because the layout
// container `FXLayout` shares the name in the toolkit's namespace.
namespace types {
enum class FXLayout { Beginning, Center, Ending };
}

// The resolved colours a button's state colours derive from.
struct FXButtonPalette {
    TColor Accent = 0;
    TColor BackGround = 0;
    TColor ForeGround = 0;
    TColor BackGroundInterior = 0;
};

// Background and foreground per interaction state (None, Hover, Press).
struct FXButtonStateColors {
    TColor Background[3] = {};
    TColor Foreground[3] = {};
    bool operator==(const FXButtonStateColors&) const = default;

    TColor BackgroundOf(FXControlState state) const { return Background[static_cast<int>(state)]; }
    TColor ForegroundOf(FXControlState state) const { return Foreground[static_cast<int>(state)]; }
};

struct FXButtonLook {
    FXButtonStateColors Colors;
    double BorderWidth = 0; // the border pen of `Detail` None; 0 draws none
    bool HandCursor = false;
    TColor DrawAccent = 0; // the accent after the disabled grey-out
};

// Toggle kinds act as Accent when checked and as Normal (Toggle) or Flat (FlatToggle) when not.
FXButtonKind EffectiveButtonKind(FXButtonKind kind, bool checked) noexcept;

// The state colours, border and cursor a kind derives from the palette (d = 10 and e = 5 in the
// dark theme, their negatives in the light one).
FXButtonLook ButtonLook(FXButtonKind kind, bool checked, bool darkTheme,
                        const FXButtonPalette& palette) noexcept;
// A disabled button greys its accent and its resting background, and draws its resting
// foreground a little towards that grey. Runs after the state colours are chosen, custom or not.
void ApplyDisabledLook(FXButtonLook& look) noexcept;

// Blends the previous state's colour towards the current one while a fade runs.
TColor FadeColor(TColor previous, TColor current, bool fading, int animPos) noexcept;

struct FXButtonLayoutInput {
    ui::TRect MainRect; // the content rectangle
    double LineWidth = 3.0;
    int Margin = 0;
    FXButtonKind Kind = FXButtonKind::Normal;
    int TextHeight = 0; // of "ABC..." in the text font
    int TextWidth = 0;  // of the shown text; 0 without text
    bool HasIcon = false;
    double ImageScale = 1.25;
    FXDrawLayout ImageLayout = FXDrawLayout::Left;
    types::FXLayout LayoutVertical = types::FXLayout::Center;
    types::FXLayout LayoutHorizontal = types::FXLayout::Center;
    bool WordWrap = true;
};

struct FXButtonLayout {
    ui::TRect CaptionRect;
    ui::TRect IndicatorRect;
    ui::TRect ImageRect;
    ui::TRect TheTextRect;
    FXTextFlags TextFlags;
};

// Width of the drop-down indicator: 30 below a 31-pixel text height, the text height above.
int DropdownIndicatorWidth(int textHeight) noexcept;
FXButtonLayout LayoutButton(const FXButtonLayoutInput& input);

// The rounded shape a button fills and the pen around it.
struct FXButtonShape {
    ui::TRect Rect;
    double PenWidth = 0;        // 0: no outline
    bool UnderlineFill = false; // the whole shape is first filled in the accent
};
FXButtonShape ButtonShape(const ui::TRect& drawRect, FXDetailType detail, double borderWidth,
                          double lineWidth) noexcept;

// The fade position of an animation at percent (0..1): Trunc(percent * 255).
int FadePosition(double percent) noexcept;
// How far the drop-down arrow has sunk: it sinks from Hover into Press and rises from Press.
int ArrowOffset(FXControlState previous, FXControlState current, double percent, int textHeight) noexcept;

// What a click does to `StateEnabled` with `AutoStateToggle`.
bool StateAfterAutoToggle(bool stateEnabled, int stateDurationMs) noexcept;

// The repeat timer: 500 ms before the first repeat, then 50 ms.
constexpr int FirstRepeatDelayMs = 500;
constexpr int RepeatIntervalMs = 50;

// Keys that press a focused button or toggle a focused check box.
constexpr bool IsPressKey(unsigned key) noexcept {
    return key == 13 || key == 32;
}

} // namespace lumo
