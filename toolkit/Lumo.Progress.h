#pragma once
// The drawn progress bar: a thin track with a thicker filled part that slides to each new value,
// an indeterminate running segment, and the colours of the paused and error kinds. Both
// animations run on workers whose every step is handed to the GUI thread, where all the bar's
// state is read and written.
#include "toolkit/AnimationThread.h"
#include "toolkit/ColorSets.h"
#include "toolkit/Lumo.Controls.h"
#include "toolkit/ProgressRules.h"

#include <memory>

namespace lumo {

class FXProgress : public FXWindowsControl {
public:
    explicit FXProgress(ui::TComponent* owner);
    // Ends both workers before anything they draw goes.
    ~FXProgress() override;

    FXCompleteColorSets& CustomColors() { return *FCustomColors; }
    // The paused (foreground) and error (background) fill colours.
    FXColorSets& CustomOtherColors() { return *FCustomOtherColors; }
    const FXCompleteColorSet& DrawColors() const { return *FDrawColors; }
    const FXColorSet& OtherColors() const { return *FOtherColors; }
    TColor FillColor() const;

    int Value() const { return FValue; }
    // 0..100; other values and the current one are ignored. Slides there when Animations is on.
    void SetValue(int value);
    bool Animations = true;
    FXOrientation Orientation() const { return FOrientation; }
    // Swaps width and height when the control is ready.
    void SetOrientation(FXOrientation value);
    FXProgressKind ProgressKind() const { return FProgressKind; }
    // Intermediate runs the segment; any other kind stops it.
    void SetProgressKind(FXProgressKind value);
    int ProgressActiveLineSize() const { return FActiveLineSize; }
    void SetProgressActiveLineSize(int value);
    int ProgressLineSize() const { return FLineSize; }
    void SetProgressLineSize(int value);
    // Stops the segment; value, slide and segment back to 0.
    void Reset();

    const ui::TRect& DrawRect() const { return FDrawRect; }
    const ui::TRect& FilledRect() const { return FLayout.FilledRect; }
    const ui::TRect& LineRect() const { return FLayout.LineRect; }
    bool ValueAnimating() const { return FValueWorking; }
    bool IntermediateRunning() const { return FThreadActive; }
    TColor Background() override;
    // Adds the control's own published properties to the base's.
    const ui::TPropertyList& Published() const override;

    std::wstring AccessibleName() const override;
    long AccessibleRole() const override;
    long AccessibleState() const override;
    std::wstring AccessibleValue() const override;

protected:
    void PaintBuffer() override;
    void UpdateRects() override;
    void UpdateColors() override;

private:
    void Relayout();
    void StartValueWorker(int oldValue, int newValue);
    void RunValueWorker(TAnimationThread& thread);
    void SetIntermediate(bool on);
    void RunIntermediate(TAnimationThread& thread);

    std::unique_ptr<FXCompleteColorSets> FCustomColors;
    std::unique_ptr<FXColorSets> FCustomOtherColors;
    std::unique_ptr<FXCompleteColorSet> FDrawColors;
    std::unique_ptr<FXColorSet> FOtherColors;

    int FValue = 0;
    FXOrientation FOrientation = FXOrientation::Horizontal;
    FXProgressKind FProgressKind = FXProgressKind::Normal;
    int FActiveLineSize = 4;
    int FLineSize = 2;
    ui::TRect FDrawRect;
    FXProgressLayout FLayout;

    // GUI-thread state of the slide: the offset shown on top of Value and how far it started.
    double FValueAdd = 0;
    double FValueAddMax = 0;
    bool FValueWorking = false;
    std::unique_ptr<TAnimationThread> FProgressThread;

    FXIntermediateState FInter;
    bool FThreadActive = false;
    std::unique_ptr<TAnimationThread> FAnimateThread;
};

} // namespace lumo
