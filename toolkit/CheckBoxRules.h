#pragma once
// The check box's decisions: its state cycle, the check-mark animation, the layout of box, icon
// and text, and the strokes of the drawn check mark and dash. Pure; `FXCheckBox` measures the
// box glyph and draws.
#include "toolkit/ButtonRules.h"
#include "toolkit/Lumo.Colors.h"
#include "ui/Layout.h"

namespace lumo {

enum class FXCheckBoxState { Checked, Unchecked, Grayed };

// A user's toggle: Checked goes to Grayed when allowed, else to Unchecked; Unchecked to Checked;
// Grayed to Unchecked.
FXCheckBoxState NextCheckBoxState(FXCheckBoxState state, bool allowGrayed) noexcept;
// `Checked` reads true for Grayed too.
constexpr bool IsChecked(FXCheckBoxState state) noexcept {
    return state != FXCheckBoxState::Unchecked;
}

// Only a change from Unchecked to Checked, made while animating is on and the box is not being
// loaded, draws the mark progressively; every other change shows the end state at once.
bool AnimatesCheckMark(FXCheckBoxState from, FXCheckBoxState to, bool animationEnabled,
                       bool loading) noexcept;
constexpr int CheckMarkStep = 5; // per timer tick, 0..100
constexpr int CheckMarkComplete = 100;
// The status after one tick, and whether the timer stops there.
int NextCheckMarkStatus(int status) noexcept;

// The glyph colours: the accent and its +25/-25 shifts; a disabled box uses grey.
constexpr TColor CheckBoxDisabledColor = 8421504; // 0x808080
struct FXGlyphStateColors {
    TColor None = 0, Hover = 0, Press = 0;
    bool operator==(const FXGlyphStateColors&) const = default;
};
FXGlyphStateColors CheckBoxGlyphColors(TColor accent, bool enabled) noexcept;

struct FXCheckBoxLayout {
    ui::TRect IconRect;
    ui::TRect TextRect;
    ui::TRect ImageRect;
    types::FXLayout TextAlignment = types::FXLayout::Beginning;
};
// boxWidth: the width of the outline-box glyph; spacing: `TextSpacing`; imageSize: Round(text
// height * `ImageScale`), used only with an icon.
FXCheckBoxLayout LayoutCheckBox(const ui::TRect& drawRect, FXDrawLayout layout, int boxWidth, int spacing,
                                bool hasIcon, int imageSize) noexcept;

struct FXPointF {
    double X = 0, Y = 0;
    bool operator==(const FXPointF&) const = default;
};
struct FXStroke {
    FXPointF From, To;
};
// The strokes of the check mark drawn at status 0..100 in the box: the first stroke grows up to
// 50, the second after it. The box is made square first (centred vertically).
struct FXCheckMark {
    ui::TRect Box;
    int StrokeCount = 0;
    FXStroke Strokes[2];
};
FXCheckMark CheckMarkStrokes(const ui::TRect& iconRect, int status) noexcept;
// The dash of a grayed box: 30% in from each side, at the vertical centre.
FXStroke GrayedDash(const ui::TRect& iconRect) noexcept;
constexpr double CheckMarkPenWidth = 1.8;

} // namespace lumo
