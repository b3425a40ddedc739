#pragma once
// The drawn push button in its seven kinds, with an optional icon, a temporary state text and
// icon, a fade between interaction states, auto-repeat, a modal result, and Enter / Space from
// the keyboard. A button marked `Default` (or `Cancel`) is pressed by Enter (or Esc) anywhere
// on its form, when the focused control does not keep the key for itself.
#include "toolkit/ButtonRules.h"
#include "toolkit/ColorSets.h"
#include "toolkit/Lumo.Controls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/Timers.h"

#include <functional>
#include <memory>
#include <string>

namespace lumo {

class TIntAni;
class FXButton;

using FXBeforeModalResult = std::function<void(FXButton* Sender, bool& SendModal)>;

// Width and height of text in a font, measured off screen (for layout outside painting).
FXTextExtent MeasureFontText(const ui::TFont& font, std::wstring_view text);

class FXButton : public FXWindowsControl {
public:
    explicit FXButton(ui::TComponent* owner);
    ~FXButton() override;

    // -- Colours --
    FXCompleteColorSets& CustomColors() { return *FCustomColors; }
    FXColorStateSets& CustomButtonColors() { return *FCustomButtonColors; }
    // The resolved draw colours and state colours (after UpdateColors).
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    const FXButtonLook& ButtonColors() const { return FLook; }

    // -- Caption and icon --
    const std::wstring& Text() const { return FText; }
    void SetText(const std::wstring& value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    FXIconSelect& Image() { return *FImage; }
    double ImageScale() const { return FImageScale; }
    void SetImageScale(double value);
    FXDrawLayout ImageLayout() const { return FImageLayout; }
    void SetImageLayout(FXDrawLayout value);
    types::FXLayout LayoutVertical() const { return FLayoutVertical; }
    void SetLayoutVertical(types::FXLayout value);
    types::FXLayout LayoutHorizontal() const { return FLayoutHorizontal; }
    void SetLayoutHorizontal(types::FXLayout value);
    int Margin() const { return FMargin; }
    void SetMargin(int value);

    // -- Look --
    FXButtonKind ButtonKind() const { return FButtonKind; }
    void SetButtonKind(FXButtonKind value);
    int Roundness() const { return FRoundNess; }
    void SetRoundness(int value);
    double LineWidth() const { return FLineWidth; }
    void SetLineWidth(double value);
    FXDetailType Detail() const { return FDetail; }
    void SetDetail(FXDetailType value);
    // Fade between interaction states.
    bool Animation = true;
    bool AutomaticCursorPointer() const { return FAutomaticMouseCursor; }
    void SetAutomaticCursorPointer(bool value);

    // -- Toggle --
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    // Toggle kinds flip Checked on click.
    bool AutomaticCheck = true;
    // The Tag of the first checked button among the parent's controls, else this one's.
    std::intptr_t GetCheckedTag() const;

    // -- State text and icon --
    const std::wstring& StateText() const { return FStateText; }
    void SetStateText(const std::wstring& value);
    FXIconSelect& StateImage() { return *FStateImage; }
    bool StateEnabled() const { return FStateEnabled; }
    // On: shows the state text and icon; turns itself off after StateDuration (0: never).
    // Writing true again restarts the time.
    void SetStateEnabled(bool value);
    int StateDuration() const { return FStateDuration; }
    void SetStateDuration(int ms);
    bool AutoStateToggle = false;

    // -- What a click does --
    std::wstring HyperLinkURL;
    ui::TPopupMenu* DropDown = nullptr;
    bool RepeatWhenPressed = false;
    ui::TModalResult ModalResult = ui::mrNone;
    FXBeforeModalResult OnBeforeModalResult;
    std::function<void()> OnCheck;
    std::function<void()> OnOpenLink;
    std::function<void()> OnDropDown;

    // -- Keyboard binding on the form --
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value);

    // The click: toggle, drop-down, link, state, modal result, then OnClick (in that order).
    void Click() override;

    // -- Layout (after UpdateRects) --
    const ui::TRect& CaptionRect() const { return FLayout.CaptionRect; }
    const ui::TRect& IndicatorRect() const { return FLayout.IndicatorRect; }
    const ui::TRect& ImageRect() const { return FLayout.ImageRect; }
    const ui::TRect& TheTextRect() const { return FLayout.TheTextRect; }
    bool AnimationRunning() const { return FAnimationRunning; }

    TColor Background() override;
    // Adds the control's own published properties to the base's.
    const ui::TPropertyList& Published() const override;

    std::wstring AccessibleName() const override;
    long AccessibleRole() const override;
    long AccessibleState() const override;
    std::wstring AccessibleDefaultAction() const override;
    bool AccessibleDoDefaultAction() override;

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;
    void InteractionStateChanged(FXControlState State) override;
    void FocusChanged(bool Focused) override;
    void HandleKeyDown(bool& CanHandle, WORD& Key, FXShiftState Shift) override;
    void HandleKeyUp(bool& CanHandle, WORD& Key, FXShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void MouseDown(FXMouseButton Button, FXShiftState Shift, int X, int Y) override;
    void MouseUp(FXMouseButton Button, FXShiftState Shift, int X, int Y) override;
    void ScaleChanged(float Scaling) override;
    void FontChanged() override;
    void HandleCreated() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Relayout();
    void StartFade();
    void RepeatTick();
    void BindFormKeys();
    bool HandleFormCommand(UINT message, WPARAM wParam);
    ui::TForm* ParentForm() const;
    const std::wstring& ShownText() const;
    FXIconSelect& ShownImage();

    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXColorStateSets> FCustomButtonColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    FXButtonLook FLook;
    FXButtonLayout FLayout;

    std::wstring FText = L"Button";
    bool FShowText = true;
    bool FWordWrap = true;
    std::unique_ptr<FXIconSelect> FImage;
    double FImageScale = 1.25;
    FXDrawLayout FImageLayout = FXDrawLayout::Left;
    types::FXLayout FLayoutVertical = types::FXLayout::Center;
    types::FXLayout FLayoutHorizontal = types::FXLayout::Center;
    int FMargin = 0;
    FXButtonKind FButtonKind = FXButtonKind::Normal;
    int FRoundNess = 10;
    double FLineWidth = 3.0;
    FXDetailType FDetail = FXDetailType::None;
    bool FAutomaticMouseCursor = true;
    bool FChecked = false;
    int FTextHeight = 0;
    double FBorderScale = 1.0;

    std::wstring FStateText;
    std::unique_ptr<FXIconSelect> FStateImage;
    bool FStateEnabled = false;
    int FStateDuration = 1000;
    std::unique_ptr<ui::TTimer> FAutoStopState;
    std::unique_ptr<ui::TTimer> FAutoRepeat;

    std::unique_ptr<TIntAni> FFade;
    bool FAnimationRunning = false;
    int FAnimPos = 255;
    int FArrowOffset = 0;
    bool FDestroying = false;
    // Expires with the button: a click handler may free it (closing its dialog).
    std::shared_ptr<const bool> FAlive = std::make_shared<const bool>(true);

    bool FDefault = false;
    bool FCancel = false;
    ui::TMessageHookToken FFormHook;
    ui::TForm* FHookedForm = nullptr;
};

} // namespace lumo
