#pragma once
// The drawn three-state check box: box glyphs from the icon font, a check mark drawn stroke by
// stroke when the box becomes checked, an optional icon beside the text, and Space / Enter
// from the keyboard.
#include "toolkit/CheckBoxRules.h"
#include "toolkit/ColorSets.h"
#include "toolkit/Lumo.Controls.h"
#include "ui/Timers.h"

#include <functional>
#include <memory>
#include <string>

namespace lumo {

class FXCheckBox : public FXWindowsControl {
public:
    explicit FXCheckBox(ui::TComponent* owner);
    ~FXCheckBox() override;

    FXColorSets& CustomColors() { return *FCustomColors; }
    const FXColorSet& DrawColors() const { return *FDrawColors; }
    const FXGlyphStateColors& IconAccentColors() const { return FIconAccentColors; }

    FXCheckBoxState State() const { return FState; }
    // A change from Unchecked to Checked draws the mark stroke by stroke (not while loading);
    // then OnChangeValue.
    void SetState(FXCheckBoxState value);
    // Grayed reads as checked; writing gives Checked or Unchecked.
    bool Checked() const { return IsChecked(FState); }
    void SetChecked(bool value);
    bool AllowGrayed() const { return FAllowGrayed; }
    // Off while Grayed: the box becomes Unchecked.
    void SetAllowGrayed(bool value);
    // The user's toggle (click, Space, Enter): the next state of the cycle, then OnChange.
    void Toggle();

    const std::wstring& Text() const { return FText; }
    void SetText(const std::wstring& value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    int TextSpacing() const { return FTextSpacing; }
    void SetTextSpacing(int value);
    FXIconSelect& Image() { return *FImage; }
    double ImageScale() const { return FImageScale; }
    void SetImageScale(double value);
    FXDrawLayout Layout() const { return FLayout; }
    void SetLayout(FXDrawLayout value);
    // The font of the box glyphs: the theme's icon font, 16 high.
    ui::TFont& IconFont() { return FIconFont; }
    bool AnimationEnabled = true;
    // The hand cursor over the box.
    bool AutomaticCursorPointer = false;
    // 0..100: how much of the check mark is drawn.
    int AnimationStatus() const { return FAnimationStatus; }

    std::function<void()> OnChange;      // after a user toggle
    std::function<void()> OnChangeValue; // after every state change

    const ui::TRect& IconRect() const { return FRects.IconRect; }
    const ui::TRect& TextRect() const { return FRects.TextRect; }
    const ui::TRect& ImageRect() const { return FRects.ImageRect; }

    TColor Background() override;
    // Adds the control's own published properties to the base's.
    const ui::TPropertyList& Published() const override;
    void Click() override;

    std::wstring AccessibleName() const override;
    long AccessibleRole() const override;
    long AccessibleState() const override;
    std::wstring AccessibleDefaultAction() const override;
    bool AccessibleDoDefaultAction() override;

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void HandleKeyDown(bool& CanHandle, WORD& Key, FXShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void ScaleChanged(float Scaling) override;
    void FontChanged() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Relayout();
    void AnimateTick();
    void DrawBox(ui::TCanvas& canvas, TColor glyphColor);

    std::unique_ptr<FXColorSets> FCustomColors;
    std::unique_ptr<FXColorSet> FDrawColors;
    FXGlyphStateColors FIconAccentColors;
    FXCheckBoxLayout FRects;
    ui::TFont FIconFont;

    FXCheckBoxState FState = FXCheckBoxState::Unchecked;
    bool FAllowGrayed = false;
    std::wstring FText = L"Fluent Checkbox";
    bool FWordWrap = true;
    int FTextSpacing = 6;
    std::unique_ptr<FXIconSelect> FImage;
    double FImageScale = 1.5;
    FXDrawLayout FLayout = FXDrawLayout::Left;
    int FAnimationStatus = CheckMarkComplete;
    std::unique_ptr<ui::TTimer> FAnimateTimer;
};

} // namespace lumo
