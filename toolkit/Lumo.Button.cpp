/*
 * Implements a themed button that can also act as a toggle, a dropdown or a link, with an
 * alternate state caption and icon that can switch themselves off after a set time. Setters store
 * their value and call Relayout, which measures text with MeasureFontText and hands the results to
 * LayoutButton. UpdateColors turns theme and custom colours into FLook through ButtonLook.
 * Interaction changes start a TIntAni fade whose callbacks advance FAnimPos and the dropdown arrow
 * offset that PaintBuffer blends with. Keys, the mouse auto-repeat timer, the parent form's IDOK
 * and IDCANCEL commands and accessibility actions all end in Click, which performs the kind's
 * action, the state toggle and the form's ModalResult.
 */
#include "toolkit/Lumo.Button.h"

#include "toolkit/IconFont.h"
#include "toolkit/Lumo.Animation.h"
#include "toolkit/Lumo.ThemeManager.h"

#include <oleacc.h>
#include <shellapi.h>

#include <cmath>

namespace lumo {

namespace {

// This sample is measured only for its height, so the line height does not depend on the caption,
// which may be empty.
constexpr wchar_t TextHeightSample[] = L"ABC...";
// Drawn with the theme's icon font in PaintBuffer.
constexpr wchar_t DropdownGlyph[] = L"\uE70D";

// The order is accent, background, foreground, interior, matching the fields of FXButtonPalette.
FXButtonPalette PaletteOf(const FXCompleteColorSet& colors) {
    return {colors.Accent(), colors.BackGround(), colors.ForeGround(), colors.BackGroundInterior()};
}

} // namespace

// Measures on a 1×1 scratch bitmap, so text can be measured before the control has a window
// handle.
FXTextExtent MeasureFontText(const ui::TFont& font, std::wstring_view text) {
    ui::TBitmap scratch(1, 1);
    scratch.Canvas().Font = font;
    return TextExtent(scratch.Canvas(), text);
}

// The icon selectors belong to the owner and relayout the button when they change. FAutoStopState
// acts as a one-shot timer: its handler disables the timer and then clears the state.
FXButton::FXButton(ui::TComponent* owner)
    : FXWindowsControl(owner), FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FCustomButtonColors(std::make_unique<FXColorStateSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)), FImage(std::make_unique<FXIconSelect>(owner)),
      FStateImage(std::make_unique<FXIconSelect>(owner)),
      FAutoStopState(std::make_unique<ui::TTimer>(nullptr)),
      FAutoRepeat(std::make_unique<ui::TTimer>(nullptr)) {
    FAutoFocusLine = true;
    SetBounds(Left(), Top(), 140, 35);
    FImage->OnChange = [this] { Relayout(); };
    FStateImage->OnChange = [this] { Relayout(); };
    FAutoStopState->SetEnabled(false);
    FAutoStopState->SetInterval(static_cast<UINT>(FStateDuration));
    FAutoStopState->OnTimer = [this] {
        FAutoStopState->SetEnabled(false);
        SetStateEnabled(false);
    };
    FAutoRepeat->SetEnabled(false);
    FAutoRepeat->OnTimer = [this] { RepeatTick(); };
}

FXButton::~FXButton() {
    // Set first, so any fade callback that still fires returns without touching the control.
    FDestroying = true;
    // Removing the hook stops the form from calling into this button after it is gone.
    FFormHook.Remove();
    FFade.reset(); // ends a running fade before anything it draws goes
}

// ---- Properties ----

void FXButton::Relayout() {
    UpdateRects();
    Redraw();
}

void FXButton::SetText(const std::wstring& value) {
    if (value == FText)
        return;
    FText = value;
    Relayout();
    // Screen readers are told of the new name because AccessibleName falls back to the shown text.
    AccessibleChanged(EVENT_OBJECT_NAMECHANGE);
}

void FXButton::SetShowText(bool value) {
    if (value == FShowText)
        return;
    FShowText = value;
    Relayout();
}

void FXButton::SetWordWrap(bool value) {
    if (value == FWordWrap)
        return;
    FWordWrap = value;
    Relayout();
}

void FXButton::SetImageScale(double value) {
    if (value == FImageScale)
        return;
    FImageScale = value;
    Relayout();
}

void FXButton::SetImageLayout(FXDrawLayout value) {
    if (value == FImageLayout)
        return;
    FImageLayout = value;
    Relayout();
}

void FXButton::SetLayoutVertical(types::FXLayout value) {
    if (value == FLayoutVertical)
        return;
    FLayoutVertical = value;
    Relayout();
}

void FXButton::SetLayoutHorizontal(types::FXLayout value) {
    if (value == FLayoutHorizontal)
        return;
    FLayoutHorizontal = value;
    Relayout();
}

void FXButton::SetMargin(int value) {
    if (value == FMargin)
        return;
    FMargin = value;
    Relayout();
}

void FXButton::SetButtonKind(FXButtonKind value) {
    if (value == FButtonKind)
        return;
    FButtonKind = value;
    // Colours are rebuilt before relayout because ButtonLook depends on the kind.
    UpdateColors();
    Relayout();
}

void FXButton::SetRoundness(int value) {
    if (value == FRoundNess)
        return;
    FRoundNess = value;
    Relayout();
}

void FXButton::SetLineWidth(double value) {
    if (value == FLineWidth)
        return;
    FLineWidth = value;
    Relayout();
}

void FXButton::SetDetail(FXDetailType value) {
    if (value == FDetail)
        return;
    FDetail = value;
    Relayout();
}

void FXButton::SetAutomaticCursorPointer(bool value) {
    // Nothing is redrawn; the value is read on the next WM_SETCURSOR.
    FAutomaticMouseCursor = value;
}

void FXButton::SetChecked(bool value) {
    if (value == FChecked)
        return;
    FChecked = value;
    UpdateColors();
    Redraw();
    // Toggle buttons report the checked state as STATE_SYSTEM_PRESSED.
    AccessibleChanged(EVENT_OBJECT_STATECHANGE);
}

// Returns the Tag of the first checked FXButton among the siblings, this button included. If there
// is no parent or nothing is checked, it returns its own Tag: with siblings tagged 1, 2 and 3 and
// the second one checked, the result is 2.
std::intptr_t FXButton::GetCheckedTag() const {
    if (Parent())
        for (ui::TControl* control : Parent()->Controls())
            if (auto* button = dynamic_cast<FXButton*>(control); button && button->Checked())
                return button->Tag;
    return Tag;
}

void FXButton::SetStateText(const std::wstring& value) {
    if (value == FStateText)
        return;
    FStateText = value;
    Relayout();
}

void FXButton::SetStateEnabled(bool value) {
    // Setting the state again while it is already on restarts the countdown, since disabling and
    // re-enabling the timer starts it afresh. A duration of 0 means the state never ends by
    // itself.
    if (value == FStateEnabled) {
        if (value && FStateDuration != 0) {
            FAutoStopState->SetEnabled(false);
            FAutoStopState->SetEnabled(true);
        }
        return;
    }
    FStateEnabled = value;
    FAutoStopState->SetEnabled(false);
    if (value && FStateDuration != 0)
        FAutoStopState->SetEnabled(true);
    Relayout();
    AccessibleChanged(EVENT_OBJECT_NAMECHANGE);
}

void FXButton::SetStateDuration(int ms) {
    FStateDuration = ms;
    // A duration of 0 or less leaves the timer's interval as it was.
    if (ms > 0)
        FAutoStopState->SetInterval(static_cast<UINT>(ms));
}

const std::wstring& FXButton::ShownText() const {
    return FStateEnabled ? FStateText : FText;
}

FXIconSelect& FXButton::ShownImage() {
    return FStateEnabled ? *FStateImage : *FImage;
}

// ---- Colours and layout ----

void FXButton::UpdateColors() {
    // The order matters: system colours first, then custom colours over them, then the kind's look
    // built from the result. The per-state button colours override that look, and the disabled
    // look is applied last so it wins over everything.
    FDrawColors->Assign(ThemeManager().SystemColor());
    const bool dark = ThemeManager().DarkTheme();
    if (FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, dark);
    FLook = ButtonLook(FButtonKind, FChecked, dark, PaletteOf(*FDrawColors));
    if (FCustomButtonColors->Enabled()) {
        // States 0 to 2 are the first three FXControlState values, one per slot of the look's
        // colour arrays.
        for (int state = 0; state < 3; ++state) {
            const auto s = static_cast<FXControlState>(state);
            FLook.Colors.Background[state] = FCustomButtonColors->GetColor(dark, false, s);
            FLook.Colors.Foreground[state] = FCustomButtonColors->GetColor(dark, true, s);
        }
    }
    // The kind gives the border at 96 dots per inch; scaling since then still applies.
    FLook.BorderWidth *= FBorderScale;
    // Runs after the scaling so the disabled look sees the final border width.
    if (!Enabled())
        ApplyDisabledLook(FLook);
}

// The text height is stored in FTextHeight because the fade's arrow offset also uses it. A hidden
// caption contributes a width of 0, so no space is reserved for text.
void FXButton::UpdateRects() {
    FXButtonLayoutInput in;
    in.MainRect = ContentRect();
    in.LineWidth = FLineWidth;
    in.Margin = FMargin;
    in.Kind = FButtonKind;
    FTextHeight = MeasureFontText(FTextFont, TextHeightSample).Height;
    in.TextHeight = FTextHeight;
    in.TextWidth = FShowText ? MeasureFontText(FTextFont, ShownText()).Width : 0;
    in.HasIcon = ShownImage().Enabled();
    in.ImageScale = FImageScale;
    in.ImageLayout = FImageLayout;
    in.LayoutVertical = FLayoutVertical;
    in.LayoutHorizontal = FLayoutHorizontal;
    in.WordWrap = FWordWrap;
    FLayout = LayoutButton(in);
}

// "Checked" and "StateEnabled".
const ui::TPropertyList& FXButton::Published() const {
    // The base's list is the same for every control; only the first call builds this one.
    static const ui::TPropertyList properties = [this] {
        // The list chains to the base list, so the inherited properties remain published.
        ui::TPropertyList list(&FXWindowsControl::Published());
        list.Boolean(L"Checked", &FXButton::Checked, &FXButton::SetChecked)
            .Boolean(L"StateEnabled", &FXButton::StateEnabled, &FXButton::SetStateEnabled);
        return list;
    }();
    return properties;
}

TColor FXButton::Background() {
    return FDrawColors->BackGround();
}

// ---- Painting ----

void FXButton::PaintBuffer() {
    SetControlColor(FDrawColors->BackGround());
    DrawBackgroundToBuffer();
    ui::TCanvas& canvas = Buffer();

    const FXControlState state = FInteraction;
    const FXControlState previous = FPreviousInteraction;
    // FadeColor blends the previous and the current state's colours by FAnimPos (0 to 255) while a
    // fade runs.
    const TColor background = FadeColor(FLook.Colors.BackgroundOf(previous), FLook.Colors.BackgroundOf(state),
                                        FAnimationRunning, FAnimPos);
    const TColor foreground = FadeColor(FLook.Colors.ForegroundOf(previous), FLook.Colors.ForegroundOf(state),
                                        FAnimationRunning, FAnimPos);

    // The face fills the client rectangle: inner margins move it along with the caption.
    const ui::TRect client = ClientRect();
    const FXButtonShape shape = ButtonShape(client, FDetail, FLook.BorderWidth, FLineWidth);
    const auto radius = static_cast<float>(FRoundNess);
    // The accent fill spans the whole client rectangle, and the face drawn next covers all of it
    // except what ButtonShape leaves uncovered.
    if (shape.UnderlineFill)
        FillRoundRect(canvas, ToRectF({client.Left, client.Top, client.Right - 1, client.Bottom - 1}), radius,
                      FLook.DrawAccent);
    // A face of zero width draws no fill and no frame.
    if (shape.Rect.Width() > 0) {
        FillRoundRect(canvas, ToRectF(shape.Rect), radius, background);
        if (shape.PenWidth > 0)
            FrameRoundRect(canvas, ToRectF(shape.Rect), radius, FDrawColors->BackGroundInterior(),
                           static_cast<float>(shape.PenWidth));
    }

    canvas.Font = FTextFont;
    canvas.Font.Color = static_cast<ui::TColor>(foreground);
    if (FShowText)
        DrawTextRect(canvas, FLayout.TheTextRect, ShownText(), FLayout.TextFlags);

    if (FButtonKind == FXButtonKind::Dropdown) {
        ui::TFont glyph = canvas.Font;
        glyph.Name = ThemeManager().IconFont;
        glyph.Size = FontSizeFromHeight(ThemeManager().FormFontHeight);
        canvas.Font = glyph;
        ui::TRect arrow = FLayout.IndicatorRect;
        arrow.Top += FArrowOffset;
        arrow.Bottom += FArrowOffset;
        // Flushing sends the queued GDI+ drawing to the surface before the GDI text call draws
        // over it.
        canvas.Graphics().Flush(Gdiplus::FlushIntentionSync);
        canvas.TextRect(arrow, IconGlyphs(DropdownGlyph),
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The caption font and colour are restored after the glyph is drawn.
        canvas.Font = FTextFont;
        canvas.Font.Color = static_cast<ui::TColor>(foreground);
    }

    if (ShownImage().Enabled())
        ShownImage().DrawIcon(canvas, FLayout.ImageRect);
    FXWindowsControl::PaintBuffer();
}

// ---- Interaction ----

void FXButton::InteractionStateChanged(FXControlState State) {
    FXWindowsControl::InteractionStateChanged(State);
    // A change during a running fade does not restart it; the callbacks and PaintBuffer read the
    // current states, so the running fade heads toward the new one. No fade starts while loading,
    // while being destroyed or without a parent.
    if (Animation && !Loading() && !FDestroying && Parent() && !FAnimationRunning)
        StartFade();
}

void FXButton::StartFade() {
    FFade.reset(); // a finished fade; its worker has ended or ends now
    FAnimationRunning = true;
    FAnimPos = 0;
    // The callbacks ignore the integer value and use Percent through FadePosition. The finish
    // callback sets FAnimPos to 255 so the final colours are exact.
    FFade = std::make_unique<TIntAni>(
        false, TAniKind::akIn, TAniFunctionKind::afkLinear, 0, 255,
        [this](int) {
            if (FDestroying)
                return;
            // When FFade is null the position is taken as complete.
            const double percent = FFade ? FFade->Percent() : 1.0;
            FAnimPos = FadePosition(percent);
            FArrowOffset = FButtonKind == FXButtonKind::Dropdown
                               ? ArrowOffset(FPreviousInteraction, FInteraction, percent, FTextHeight)
                               : 0;
            Redraw();
        },
        [this] {
            if (FDestroying)
                return;
            FAnimationRunning = false;
            FAnimPos = 255;
            Redraw();
        });
    FFade->Duration = 10;
    FFade->Step = 10;
    FFade->Start();
}

void FXButton::HandleKeyDown(bool& CanHandle, WORD& Key, FXShiftState Shift) {
    FXWindowsControl::HandleKeyDown(CanHandle, Key, Shift);
    if (IsPressKey(Key)) {
        // Kept from the dialog manager, so Enter presses this button rather than the default one.
        CanHandle = false;
        SetState(FXControlState::Press, false, false);
    }
}

void FXButton::FocusChanged(bool Focused) {
    FXWindowsControl::FocusChanged(Focused);
    // A key press whose release goes elsewhere (its click opened a dialog, or moved the focus)
    // must not leave the button drawn pressed.
    if (!Focused && InteractionState() == FXControlState::Press)
        SetState(FXControlState::None, true, true);
}

void FXButton::HandleKeyUp(bool& CanHandle, WORD& Key, FXShiftState Shift) {
    FXWindowsControl::HandleKeyUp(CanHandle, Key, Shift);
    // Releasing the key returns the drawing from pressed to normal.
    if (IsPressKey(Key))
        SetState(FXControlState::None, true, true);
}

void FXButton::KeyPress(wchar_t& Key) {
    FXWindowsControl::KeyPress(Key);
    // The click happens on the character message of a press key, and only while the button is
    // enabled.
    if (IsPressKey(static_cast<unsigned>(Key)) && Enabled())
        Click();
}

void FXButton::MouseDown(FXMouseButton Button, FXShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
    if (Button == FXMouseButton::Left && RepeatWhenPressed) {
        // The first repeat waits FirstRepeatDelayMs; RepeatTick then switches to RepeatIntervalMs.
        FAutoRepeat->SetInterval(FirstRepeatDelayMs);
        FAutoRepeat->SetEnabled(true);
    }
}

void FXButton::MouseUp(FXMouseButton Button, FXShiftState Shift, int X, int Y) {
    // The timer is stopped before the base handler runs, so no repeat fires after release.
    FAutoRepeat->SetEnabled(false);
    FXWindowsControl::MouseUp(Button, Shift, X, Y);
}

void FXButton::RepeatTick() {
    // A Click handler can destroy the button. The weak pointer shows whether it is gone, so no
    // member is touched afterwards.
    const std::weak_ptr<const bool> alive = FAlive;
    Click();
    if (alive.expired())
        return;
    FAutoRepeat->SetInterval(RepeatIntervalMs);
    // Repeating stops once the button is no longer pressed or repeating has been turned off.
    if (FInteraction != FXControlState::Press || !RepeatWhenPressed)
        FAutoRepeat->SetEnabled(false);
    Redraw();
}

void FXButton::Click() {
    // The kind blocks are independent. The state toggle, the ModalResult and the base Click run
    // for every kind.
    if ((FButtonKind == FXButtonKind::Toggle || FButtonKind == FXButtonKind::FlatToggle) && AutomaticCheck) {
        SetChecked(!FChecked);
        if (OnCheck)
            OnCheck();
    }
    if (FButtonKind == FXButtonKind::Dropdown) {
        if (DropDown && HandleAllocated()) {
            // The menu opens 5 pixels below the button's bottom-left corner, in screen
            // coordinates.
            POINT at{0, Height() + 5};
            ::ClientToScreen(Handle(), &at);
            DropDown->Popup(at.x, at.y, Handle());
        }
        if (OnDropDown)
            OnDropDown();
    }
    if (FButtonKind == FXButtonKind::Link) {
        if (!HyperLinkURL.empty())
            ::ShellExecuteW(nullptr, L"open", HyperLinkURL.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        if (OnOpenLink)
            OnOpenLink();
    }
    if (AutoStateToggle)
        SetStateEnabled(StateAfterAutoToggle(FStateEnabled, FStateDuration));
    if (ui::TForm* form = ParentForm()) {
        // OnBeforeModalResult can veto by clearing sendModal; otherwise the nearest form gets this
        // button's ModalResult.
        bool sendModal = true;
        if (OnBeforeModalResult)
            OnBeforeModalResult(this, sendModal);
        if (sendModal)
            form->ModalResult = ModalResult;
    }
    FXWindowsControl::Click();
}

void FXButton::FontChanged() {
    // Rectangles are recomputed before the base reacts to the font change.
    UpdateRects();
    FXWindowsControl::FontChanged();
}

void FXButton::ScaleChanged(float Scaling) {
    // FBorderScale accumulates every scaling, so UpdateColors can reapply it to the border
    // ButtonLook gives at 96 dots per inch. At a factor of 1.5, a margin of 5 gives 7.5, which
    // nearbyint rounds to 8 under the default rounding mode.
    FLineWidth *= Scaling;
    FLook.BorderWidth *= Scaling;
    FBorderScale *= Scaling;
    FMargin = static_cast<int>(std::nearbyint(FMargin * Scaling));
    FXWindowsControl::ScaleChanged(Scaling);
}

// ---- Form keys ----

ui::TForm* FXButton::ParentForm() const {
    // Returns the nearest form among the ancestors, or null when the button is not on a form.
    for (ui::TWinControl* parent = Parent(); parent; parent = parent->Parent())
        if (auto* form = dynamic_cast<ui::TForm*>(parent))
            return form;
    return nullptr;
}

void FXButton::SetDefault(bool value) {
    FDefault = value;
    BindFormKeys();
}

void FXButton::SetCancel(bool value) {
    FCancel = value;
    BindFormKeys();
}

void FXButton::HandleCreated() {
    FXWindowsControl::HandleCreated();
    // The parent chain may only lead to a form once the handle exists, so the hook is bound again
    // here.
    BindFormKeys();
}

void FXButton::BindFormKeys() {
    // Only a Default or Cancel button hooks its form. The check for the same form avoids removing
    // and re-adding an identical hook.
    ui::TForm* form = (FDefault || FCancel) ? ParentForm() : nullptr;
    if (form == FHookedForm)
        return;
    FFormHook.Remove();
    FHookedForm = form;
    if (form)
        FFormHook = form->AddMessageHook([this](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
            // The hook returns false to pass the message on; it returns true with a result of 0
            // when the button took the command.
            if (!HandleFormCommand(message, wParam))
                return false;
            result = 0;
            return true;
        });
}

// The dialog manager turns Enter into IDOK and Esc into IDCANCEL on the form, unless the focused
// control keeps the key (a focused button or check box does).
bool FXButton::HandleFormCommand(UINT message, WPARAM wParam) {
    // Only WM_COMMAND messages with a notification code of 0 are considered.
    if (message != WM_COMMAND || HIWORD(wParam) != 0)
        return false;
    const WORD id = LOWORD(wParam);
    const bool wanted = (id == IDOK && FDefault) || (id == IDCANCEL && FCancel);
    // A disabled or hidden button leaves the command to other handlers.
    if (!wanted || !Enabled() || !Visible() || !HandleAllocated() || !::IsWindowVisible(Handle()))
        return false;
    Click();
    return true;
}

LRESULT FXButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The hand cursor is shown only over the client area, only when the look asks for it and
    // automatic cursors are on. Returning TRUE stops further cursor processing.
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT && FAutomaticMouseCursor && FLook.HandCursor) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    return FXWindowsControl::WndProc(message, wParam, lParam);
}

// ---- Accessibility ----

std::wstring FXButton::AccessibleName() const {
    // AccessibleText overrides the name; otherwise the name is the shown text, which may be the
    // state text.
    if (!AccessibleText.empty())
        return AccessibleText;
    return ShownText();
}

long FXButton::AccessibleRole() const {
    return FButtonKind == FXButtonKind::Link ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_PUSHBUTTON;
}

long FXButton::AccessibleState() const {
    long state = FXWindowsControl::AccessibleState();
    const bool toggle = FButtonKind == FXButtonKind::Toggle || FButtonKind == FXButtonKind::FlatToggle;
    if (toggle && FChecked)
        state |= STATE_SYSTEM_PRESSED;
    if (FDefault)
        state |= STATE_SYSTEM_DEFAULT;
    if (FButtonKind == FXButtonKind::Dropdown)
        state |= STATE_SYSTEM_HASPOPUP;
    if (FButtonKind == FXButtonKind::Link)
        state |= STATE_SYSTEM_LINKED;
    return state;
}

std::wstring FXButton::AccessibleDefaultAction() const {
    return FButtonKind == FXButtonKind::Link ? L"Jump" : L"Press";
}

bool FXButton::AccessibleDoDefaultAction() {
    // A disabled button refuses the action and reports false.
    if (!Enabled())
        return false;
    Click();
    return true;
}

} // namespace lumo
