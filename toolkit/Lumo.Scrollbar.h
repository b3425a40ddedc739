#pragma once
// The drawn scroll bar: a thin slider while the pointer is away that widens, with a fading track
// and arrow buttons, when the pointer comes near; dragged, stepped by its buttons (held: repeated)
// and by "-" and "+".
#include "toolkit/ColorSets.h"
#include "toolkit/Lumo.Animation.h"
#include "toolkit/Lumo.Controls.h"
#include "toolkit/ScrollbarRules.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ui {
class TTimer;
}

namespace lumo {

class FXScrollbar : public FXWindowsControl {
public:
    explicit FXScrollbar(ui::TComponent* owner);
    ~FXScrollbar() override;

    // After a change the user made (keys, buttons, dragging).
    std::function<void(FXScrollbar& sender)> OnChange;
    // After any change of Position.
    std::function<void(FXScrollbar& sender)> OnChangeValue;

    FXOrientation Orientation() const { return FOrientation; }
    // Swaps the width and height along with the direction.
    void SetOrientation(FXOrientation value);
    std::int64_t Position() const { return FPosition; }
    // Kept inside Min .. Max; OnChangeValue follows every write.
    void SetPosition(std::int64_t value);
    std::int64_t Min() const { return FMin; }
    // Raises Position and Max to at least Min.
    void SetMin(std::int64_t value);
    std::int64_t Max() const { return FMax; }
    // Lowers Position to at most Max.
    void SetMax(std::int64_t value);
    std::int64_t SmallChange() const { return FSmallChange; }
    void SetSmallChange(std::int64_t value);
    std::int64_t PageSize() const { return FPageSize; }
    void SetPageSize(std::int64_t value);
    int CustomScrollbarSize() const { return FCustomScrollBarHeight; }
    // Taken only below the control's height.
    void SetCustomScrollbarSize(int value);
    bool EnableButtons() const { return FEnableButtons; }
    void SetEnableButtons(bool value);
    bool AutoMinimise() const { return FAutoMinimise; }
    void SetAutoMinimise(bool value);
    bool Minimised() const { return FMinimised; }
    void SetMinimised(bool value);
    bool PreferLeftSide() const { return FPreferLeftSide; }
    void SetPreferLeftSide(bool value);
    bool Animation() const { return FAnimation; }
    void SetAnimation(bool value) { FAnimation = value; }
    FXCompleteColorSets& CustomColors() { return *FCustomColors; }
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }

    double GetPercentage() const;
    double GetPercentageCustom(std::int64_t value) const;

    ui::TRect DrawRect, SliderRect, Button1, Button2;
    bool Contains1 = false, Contains2 = false;
    bool PressInitiated() const { return FPressInitiated; }

    TColor Background() override;
    std::wstring AccessibleName() const override;
    long AccessibleRole() const override;
    std::wstring AccessibleValue() const override;

protected:
    void UpdateRects() override;
    void UpdateColors() override;
    void PaintBuffer() override;
    void ScaleChanged(float Scaling) override;
    void InteractionStateChanged(FXControlState State) override;
    void MouseDown(FXMouseButton Button, FXShiftState Shift, int X, int Y) override;
    void MouseMove(FXShiftState Shift, int X, int Y) override;
    void MouseUp(FXMouseButton Button, FXShiftState Shift, int X, int Y) override;
    void KeyPress(wchar_t& Key) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // A change the user made: the new position, then OnChange.
    void UserPosition(std::int64_t value);

private:
    void Update();
    void RepeaterTick();
    void StepButton();

    FXOrientation FOrientation = FXOrientation::Vertical;
    std::int64_t FPosition = 0, FMin = 0, FMax = 100;
    std::int64_t FSmallChange = 1;
    std::int64_t FPageSize = 1;
    int FScrollBarHeight = 90;
    int FCustomScrollBarHeight = 0;
    int FRoundness = 0;
    int FSliderSize = 0;
    int FSliderSpacing = 3;
    bool FEnableButtons = true;
    bool FAutoMinimise = true;
    bool FMinimised = true;
    bool FPreferLeftSide = false;
    bool FAnimation = true;
    bool FPressInitiated = false;
    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<ui::TTimer> FRepeater;
    std::unique_ptr<FXIntAnim> FAnim;
};

// The kind a list makes for itself; it behaves the same.
class FXDrawListScrollBar : public FXScrollbar {
public:
    using FXScrollbar::FXScrollbar;
};

} // namespace lumo
