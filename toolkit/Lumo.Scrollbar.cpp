/*
 * Implements the drawn scroll bar. Setters keep Min, Max and Position consistent and call Update,
 * which recomputes the rectangles through ScrollbarLayout and repaints. Pointer input sets
 * Contains1 and Contains2 from the button rectangles. A left press on a button steps once and
 * starts the repeat timer, while a press elsewhere starts a drag that MouseMove turns into
 * positions through DragPosition. Changes the user makes go through UserPosition so that both
 * change events fire, and the minimise animation's current value fades the track colour on each
 * repaint.
 */
#include "toolkit/Lumo.Scrollbar.h"

#include "toolkit/Lumo.ThemeManager.h"
#include "ui/Gdiplus.h"
#include "ui/Timers.h"

#include <oleacc.h>

#include <cmath>

namespace lumo {

namespace {

// A held button steps at the press, again after 500 ms, and then every 50 ms.
constexpr UINT FirstRepeatMs = 500;
constexpr UINT RepeatMs = 50;

// Pointer offset along the bar's axis, measured from the rectangle's near edge.
int AlongOffset(const ui::TRect& r, FXOrientation o, int x, int y) {
    return o == FXOrientation::Vertical ? y - r.Top : x - r.Left;
}
int AlongLength(const ui::TRect& r, FXOrientation o) {
    return o == FXOrientation::Vertical ? r.Height() : r.Width();
}

} // namespace

FXScrollbar::FXScrollbar(ui::TComponent* owner)
    : FXWindowsControl(owner), FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)),
      FRepeater(std::make_unique<ui::TTimer>(nullptr)), FAnim(std::make_unique<FXIntAnim>(nullptr)) {
    // 12 wide and 225 tall, matching the default vertical orientation.
    SetBounds(Left(), Top(), 12, 225);
    FAutoFocusLine = true;
    FRepeater->SetEnabled(false);
    FRepeater->SetInterval(FirstRepeatMs);
    FRepeater->OnTimer = [this] { RepeaterTick(); };
    FAnim->StartValue = 0;
    FAnim->EndValue = 255;
    FAnim->Kind = FXAnimationKind::ReverseExpo;
    FAnim->LatencyAdjustments = true;
    // Each animation step only repaints; PaintBuffer reads the current value itself.
    FAnim->OnStep = [this](FXAnimationController*, int, int) { Redraw(false); };
    UpdateColors();
}

FXScrollbar::~FXScrollbar() {
    // The animation's steps redraw this bar: end its worker before anything else goes.
    FAnim.reset();
    FRepeater.reset();
}

void FXScrollbar::Update() {
    if (!Ready())
        return;
    UpdateRects();
    Redraw(false);
}

void FXScrollbar::SetOrientation(FXOrientation value) {
    if (FOrientation == value)
        return;
    FOrientation = value;
    // While loading, the bounds are left as given.
    if (!Loading())
        SetBounds(Left(), Top(), Height(), Width());
    Update();
}

void FXScrollbar::SetPosition(std::int64_t value) {
    if (value == FPosition)
        return;
    // Clamped only once loading is over. For example, Min 0, Max 100 and value 150 stores 100.
    FPosition = Loading() ? value : ClampScrollPosition(value, FMin, FMax);
    Update();
    // Fires for any value that differs from the old one, even when clamping brings it back: at
    // Position 100 with Max 100, setting 150 stores 100 again and still fires.
    if (OnChangeValue)
        OnChangeValue(*this);
}

void FXScrollbar::SetMin(std::int64_t value) {
    if (FMin == value)
        return;
    FMin = value;
    // Max follows Min upward so the range never inverts; setting Min to 50 while Max is 20 makes
    // Max 50.
    if (FMax < FMin)
        FMax = FMin;
    // Goes through SetPosition, so OnChangeValue fires for the forced move.
    if (FPosition < FMin)
        SetPosition(FMin);
    Update();
}

void FXScrollbar::SetMax(std::int64_t value) {
    if (FMax == value)
        return;
    FMax = value;
    if (FPosition > FMax)
        SetPosition(FMax);
    Update();
}

// Zero and negative steps are ignored.
void FXScrollbar::SetSmallChange(std::int64_t value) {
    if (value > 0)
        FSmallChange = value;
}

void FXScrollbar::SetPageSize(std::int64_t value) {
    if (value <= 0 || value == FPageSize)
        return;
    FPageSize = value;
    Update();
}

void FXScrollbar::SetCustomScrollbarSize(int value) {
    // Compared with Height even for a horizontal bar.
    if (value == FCustomScrollBarHeight || value >= Height())
        return;
    FCustomScrollBarHeight = value;
    Update();
}

void FXScrollbar::SetEnableButtons(bool value) {
    if (FEnableButtons == value)
        return;
    FEnableButtons = value;
    Update();
}

void FXScrollbar::SetAutoMinimise(bool value) {
    if (FAutoMinimise == value)
        return;
    FAutoMinimise = value;
    Update();
}

void FXScrollbar::SetMinimised(bool value) {
    if (FMinimised == value)
        return;
    FMinimised = value;
    // Stopped before being reconfigured. The duration is 0 when Animation is off, and the run
    // direction follows the new minimised state.
    FAnim->Stop();
    FAnim->SetDuration(FAnimation ? 1.0f : 0.0f);
    FAnim->SetInverse(FMinimised);
    FAnim->Start();
    Update();
}

void FXScrollbar::SetPreferLeftSide(bool value) {
    if (FPreferLeftSide == value)
        return;
    FPreferLeftSide = value;
    Redraw(false);
}

double FXScrollbar::GetPercentage() const {
    return GetPercentageCustom(FPosition);
}

double FXScrollbar::GetPercentageCustom(std::int64_t value) const {
    return ScrollPercentage(value, FMin, FMax);
}

TColor FXScrollbar::Background() {
    return FDrawColors->BackGround();
}

std::wstring FXScrollbar::AccessibleName() const {
    const std::wstring name = FXWindowsControl::AccessibleName();
    if (!name.empty())
        return name;
    return FOrientation == FXOrientation::Vertical ? L"Vertical" : L"Horizontal";
}

long FXScrollbar::AccessibleRole() const {
    return ROLE_SYSTEM_SCROLLBAR;
}

std::wstring FXScrollbar::AccessibleValue() const {
    return std::to_wstring(FPosition);
}

void FXScrollbar::UpdateRects() {
    FXScrollbarInput in;
    in.Client = ClientRect();
    in.Orientation = FOrientation;
    in.EnableButtons = FEnableButtons;
    in.SliderSpacing = FSliderSpacing;
    in.CustomSize = FCustomScrollBarHeight;
    in.PageSize = FPageSize;
    in.Min = FMin;
    in.Max = FMax;
    in.Position = FPosition;
    const FXScrollbarGeometry g = ScrollbarLayout(in);
    DrawRect = g.DrawRect;
    SliderRect = g.SliderRect;
    Button1 = g.Button1;
    Button2 = g.Button2;
    FScrollBarHeight = g.SliderLength;
    FRoundness = g.Roundness;
    FSliderSize = g.SliderSize;
}

void FXScrollbar::UpdateColors() {
    const bool dark = ThemeManager().DarkTheme();
    ThemeManager().LoadColorSet(*FDrawColors);
    if (FCustomColors->Enabled()) {
        FDrawColors->LoadFrom(*FCustomColors, dark);
    } else {
        const TColor interior = FDrawColors->BackGroundInterior();
        FDrawColors->SetForeGround(ColorShift(interior, dark ? 75 : -75));
    }
    if (!Enabled()) {
        const TColor faded = ColorShift(FDrawColors->BackGround(), 20);
        FDrawColors->SetAccent(faded);
        FDrawColors->SetBackGround(faded);
    }
}

void FXScrollbar::PaintBuffer() {
    const FXCompleteColorSet& colors = *FDrawColors;
    SetControlColor(colors.BackGround());
    DrawBackgroundToBuffer();
    ui::TCanvas& canvas = Buffer();

    // Clamped to 0 .. 255 before narrowing, so an out-of-range animation value cannot wrap in the
    // cast to uint8_t.
    const auto fade = static_cast<std::uint8_t>(std::clamp(FAnim->CurrentValue(), 0, 255));
    FillRoundRect(canvas, ToRectF(DrawRect), static_cast<float>(FRoundness),
                  ColorBlend(ColorToRGB(colors.BackGround()), ColorToRGB(colors.BackGroundInterior()), fade));

    // A minimised bar draws a slider derived from the full one, placed according to
    // PreferLeftSide.
    const ui::TRect slider =
        FMinimised ? MinimisedSlider(SliderRect, FSliderSize, FOrientation, FPreferLeftSide) : SliderRect;
    FillRoundRect(canvas, ToRectF(slider), FRoundness / 2.0f, ColorToRGB(colors.ForeGround()));

    // Arrows are drawn only when buttons are enabled and the bar is expanded; the arrow of a
    // button held under a press is drawn in its pressed form.
    if (FEnableButtons && !FMinimised) {
        const bool pressed = InteractionState() == FXControlState::Press;
        Gdiplus::Graphics& graphics = canvas.Graphics();
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush brush(GdiColor(ColorToRGB(colors.ForeGround())));
        for (const bool first : {true, false}) {
            const bool held = pressed && (first ? Contains1 : Contains2);
            const auto arrow =
                ButtonArrow(first ? Button1 : Button2, FOrientation, first, held, FSliderSpacing);
            const Gdiplus::Point points[3] = {
                {arrow[0].X, arrow[0].Y}, {arrow[1].X, arrow[1].Y}, {arrow[2].X, arrow[2].Y}};
            graphics.FillPolygon(&brush, points, 3);
        }
    }
    FXWindowsControl::PaintBuffer();
}

void FXScrollbar::ScaleChanged(float Scaling) {
    FXWindowsControl::ScaleChanged(Scaling);
    // The custom size is scaled and rounded to nearest; for example, 10 at a scaling of 1.5
    // becomes 15.
    FCustomScrollBarHeight = static_cast<int>(std::lround(FCustomScrollBarHeight * Scaling));
    UpdateRects();
}

void FXScrollbar::InteractionStateChanged(FXControlState State) {
    // Any state other than None expands the bar, and returning to None shrinks it again.
    if (FAutoMinimise)
        SetMinimised(State == FXControlState::None);
    else
        UpdateRects();
    FXWindowsControl::InteractionStateChanged(State);
}

void FXScrollbar::UserPosition(std::int64_t value) {
    SetPosition(value);
    // OnChange fires even when the position could not move, such as a step past Max.
    if (OnChange)
        OnChange(*this);
}

void FXScrollbar::StepButton() {
    if (Contains1)
        UserPosition(FPosition - FSmallChange);
    else if (Contains2)
        UserPosition(FPosition + FSmallChange);
}

void FXScrollbar::RepeaterTick() {
    // After the first tick, the interval drops to the repeat rate until the press ends.
    FRepeater->SetInterval(RepeatMs);
    StepButton();
}

void FXScrollbar::MouseDown(FXMouseButton Button, FXShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
    if (Button != FXMouseButton::Left)
        return;
    // Refreshes Contains1 and Contains2 for this point. FPressInitiated is still false here, so
    // the buttons are hit-tested and no drag step happens yet.
    MouseMove(0, X, Y);
    if (!Contains1 && !Contains2) {
        // Without buttons the slider can still be dragged.
        FPressInitiated = true;
        return;
    }
    // One step at once, before the timer's longer first wait.
    StepButton();
    FRepeater->SetInterval(FirstRepeatMs);
    FRepeater->SetEnabled(true);
}

void FXScrollbar::MouseMove(FXShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseMove(Shift, X, Y);
    // While dragging, the buttons are treated as absent, so sliding over them does not step.
    const bool buttons = FEnableButtons && !FPressInitiated;
    Contains1 = buttons && RectContains(Button1, X, Y);
    Contains2 = buttons && RectContains(Button2, X, Y);
    // There is nothing to drag when the range is a single value.
    if (!FPressInitiated || FMin == FMax)
        return;
    if (const auto position = DragPosition(AlongOffset(DrawRect, FOrientation, X, Y),
                                           AlongLength(DrawRect, FOrientation), FScrollBarHeight, FMin, FMax))
        UserPosition(*position);
}

void FXScrollbar::MouseUp(FXMouseButton Button, FXShiftState Shift, int X, int Y) {
    // Ends any press, whichever button was released.
    FPressInitiated = false;
    FRepeater->SetEnabled(false);
    FXWindowsControl::MouseUp(Button, Shift, X, Y);
    // Repaints so a held arrow returns to its normal form.
    if (FEnableButtons)
        Redraw(false);
}

LRESULT FXScrollbar::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Another window took the mouse (a menu, a dialog, a drag elsewhere): the button-up will
    // not come here, so the press ends now, stepping and dragging with it.
    if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) != FWindow &&
        (FPressInitiated || FRepeater->Enabled())) {
        FPressInitiated = false;
        FRepeater->SetEnabled(false);
        Contains1 = Contains2 = false;
        Redraw(false);
    }
    return FXWindowsControl::WndProc(message, wParam, lParam);
}

void FXScrollbar::KeyPress(wchar_t& Key) {
    // '-' steps toward Min and '+' toward Max, and the key still goes on to the base class.
    if (Key == L'-')
        UserPosition(FPosition - FSmallChange);
    else if (Key == L'+')
        UserPosition(FPosition + FSmallChange);
    FXWindowsControl::KeyPress(Key);
}

} // namespace lumo
