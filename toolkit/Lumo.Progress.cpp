/*
 * Implements the progress bar. Each setter stores its field and calls Relayout, which recomputes
 * the track and filled rectangles through LayoutProgress and then redraws. PaintBuffer draws those
 * rectangles as pills. The slide to a new value and the running segment each run on a
 * TAnimationThread, and every step goes through Synchronize. As a result FValueAdd, FInter and
 * each relayout are touched only on the GUI thread. The destructor clears FThreadActive before it
 * releases both workers.
 */
#include "toolkit/Lumo.Progress.h"

#include "toolkit/Lumo.ThemeManager.h"

#include <oleacc.h>

#include <algorithm>

namespace lumo {

FXProgress::FXProgress(ui::TComponent* owner)
    : FXWindowsControl(owner), FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FCustomOtherColors(std::make_unique<FXColorSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(this)),
      FOtherColors(std::make_unique<FXColorSet>(this)) {
    // Not a tab stop; AccessibleState also drops the focusable flag to match. The default size is
    // 200 by 20.
    SetTabStop(false);
    FAutoFocusLine = true;
    SetBounds(Left(), Top(), 200, 20);
}

FXProgress::~FXProgress() {
    // Cleared first, so a segment step still queued for the GUI thread finds it false and ends its
    // loop.
    FThreadActive = false;
    FAnimateThread.reset();
    FProgressThread.reset();
}

void FXProgress::Relayout() {
    UpdateRects();
    Redraw();
}

// ---- Properties ----

void FXProgress::SetValue(int value) {
    // Returns without any change when AcceptProgressValue rejects the pair.
    if (!AcceptProgressValue(FValue, value))
        return;
    const int old = FValue;
    FValue = value;
    // Without animations, or while loading, the bar jumps straight to the new value.
    if (Animations && !Loading())
        StartValueWorker(old, value);
    Relayout();
    AccessibleChanged(EVENT_OBJECT_VALUECHANGE);
}

void FXProgress::SetOrientation(FXOrientation value) {
    if (value == FOrientation)
        return;
    FOrientation = value;
    // A horizontal 200 by 20 bar becomes a vertical 20 by 200 one.
    if (Ready())
        SetBounds(Left(), Top(), Height(), Width());
    Relayout();
}

void FXProgress::SetProgressKind(FXProgressKind value) {
    if (value == FProgressKind)
        return;
    // Called before the kind is stored. Only Intermediate starts the segment worker; any other
    // kind stops it.
    SetIntermediate(value == FXProgressKind::Intermediate);
    FProgressKind = value;
    Relayout();
}

void FXProgress::SetProgressActiveLineSize(int value) {
    if (value == FActiveLineSize)
        return;
    FActiveLineSize = value;
    Relayout();
}

void FXProgress::SetProgressLineSize(int value) {
    if (value == FLineSize)
        return;
    FLineSize = value;
    Relayout();
}

void FXProgress::Reset() {
    SetIntermediate(false);
    // A running slide would take 0 for its next target and slide back up from what it shows.
    FProgressThread.reset();
    FValueWorking = false;
    FValue = 0;
    FValueAdd = 0;
    FInter.Offset = 0;
    FInter.InterSize = 0;
    Relayout();
    AccessibleChanged(EVENT_OBJECT_VALUECHANGE);
}

// ---- The slide to a new value ----

void FXProgress::StartValueWorker(int oldValue, int newValue) {
    // A running worker notices the new value at its next step.
    if (FValueWorking && FProgressThread && !FProgressThread->Finished())
        return;
    FProgressThread.reset(); // a finished worker
    // Moving from 20 to 70 gives -50. With Value at 70 the bar first shows 20, and the offset then
    // shrinks to 0 across the steps.
    FValueAdd = oldValue - newValue;
    // The starting offset, which the worker reads once as its max.
    FValueAddMax = FValueAdd;
    FValueWorking = true;
    FProgressThread = std::make_unique<TAnimationThread>(
        [this](TAnimationThread& thread) { RunValueWorker(thread); }, THREAD_PRIORITY_LOWEST);
    FProgressThread->Start();
}

void FXProgress::RunValueWorker(TAnimationThread& thread) {
    int target = 0;
    double max = 0;
    // Reads the target and the starting offset on the GUI thread. A false return from Synchronize
    // or Sleep ends the worker.
    if (!thread.Synchronize([&] {
            target = FValue;
            max = FValueAddMax;
        }))
        return;
    int position = 0;
    while (position < ValueAnimationSteps) {
        if (!thread.Synchronize([&] {
                FValueAdd = ValueAddAt(position, max);
                Relayout();
            }))
            return;
        ++position;
        if (!thread.Sleep(ValueAnimationSleepMs))
            return;
        if (!thread.Synchronize([&] {
                if (FValue == target)
                    return;
                // Continues from what the bar shows now instead of jumping to the old target.
                max = target + FValueAdd - FValue;
                target = FValue;
                position = 0;
            }))
            return;
    }
    // Clears the offset and the working flag, so the next SetValue starts a fresh worker.
    thread.Synchronize([this] {
        FValueAdd = 0;
        FValueWorking = false;
        Relayout();
    });
}

// ---- The running segment ----

void FXProgress::SetIntermediate(bool on) {
    // Repeated calls with the same state neither start a second worker nor wait.
    if (on == FThreadActive)
        return;
    FThreadActive = on;
    if (on) {
        FAnimateThread.reset();
        FInter.Offset = 0;
        FValueAdd = 0;
        FAnimateThread = std::make_unique<TAnimationThread>(
            [this](TAnimationThread& thread) { RunIntermediate(thread); }, THREAD_PRIORITY_LOWEST);
        FAnimateThread->Start();
        return;
    }
    if (FAnimateThread) {
        // Terminate and WaitFor make sure the worker has ended before its object is released.
        FAnimateThread->Terminate();
        FAnimateThread->WaitFor();
        FAnimateThread.reset();
    }
}

void FXProgress::RunIntermediate(TAnimationThread& thread) {
    for (;;) {
        bool stop = false;
        if (!thread.Synchronize([&] {
                if (!FThreadActive) {
                    stop = true;
                    return;
                }
                // Advances the segment's offset and size along the bar's length for the current
                // orientation.
                FInter = NextIntermediateStep(FInter, ProgressLength(FDrawRect, FOrientation));
                Relayout();
            }))
            return;
        if (stop || !thread.Sleep(IntermediateSleepMs))
            return;
    }
}

// ---- Colours, layout, painting ----

void FXProgress::UpdateColors() {
    const bool dark = ThemeManager().DarkTheme();
    // Starts from the system colour. A disabled bar keeps that colour and gets only a grey accent.
    FDrawColors->Assign(ThemeManager().SystemColor());
    if (Enabled()) {
        if (FCustomColors->Enabled()) {
            FDrawColors->LoadFrom(*FCustomColors, dark);
        } else {
            FDrawColors->LoadFrom(ThemeManager().SystemColorSet(), dark);
            // Without custom colours, the track takes the default colour for the light or dark
            // theme.
            FDrawColors->SetBackGroundInterior(DefaultProgressTrackColor(dark));
        }
    }
    if (FCustomOtherColors->Enabled()) {
        FOtherColors->LoadFrom(*FCustomOtherColors, dark);
    } else {
        const FXProgressOtherColors other = DefaultProgressOtherColors(dark);
        FOtherColors->SetBackGround(other.BackGround);
        FOtherColors->SetForeGround(other.ForeGround);
    }
    if (!Enabled())
        FDrawColors->SetAccent(ColorGrayscale(FDrawColors->Accent()));
}

TColor FXProgress::FillColor() const {
    // The kind decides whether the accent, the paused colour or the error colour fills the bar.
    return ProgressFillColor(FProgressKind, FDrawColors->Accent(),
                             {FOtherColors->BackGround(), FOtherColors->ForeGround()});
}

void FXProgress::UpdateRects() {
    FDrawRect = ClientRect();
    FXProgressGeometry geometry;
    geometry.Value = FValue;
    geometry.ValueAdd = FValueAdd;
    geometry.Kind = FProgressKind;
    geometry.Orientation = FOrientation;
    geometry.ActiveLineSize = FActiveLineSize;
    geometry.LineSize = FLineSize;
    geometry.Offset = FInter.Offset;
    geometry.InterSize = FInter.InterSize;
    FLayout = LayoutProgress(FDrawRect, geometry);
}

// "Value", so an animation can move the bar by name.
const ui::TPropertyList& FXProgress::Published() const {
    // The base's list is the same for every control; only the first call builds this one.
    static const ui::TPropertyList properties = [this] {
        // Chained to the base's list, so every base property stays published next to Value.
        ui::TPropertyList list(&FXWindowsControl::Published());
        list.Integer(L"Value", &FXProgress::Value, &FXProgress::SetValue);
        return list;
    }();
    return properties;
}

TColor FXProgress::Background() {
    return FDrawColors->BackGround();
}

void FXProgress::PaintBuffer() {
    SetControlColor(FDrawColors->BackGround());
    DrawBackgroundToBuffer();
    ui::TCanvas& canvas = Buffer();
    // The radius equals the shorter side, so both ends are fully round; empty rectangles are
    // skipped.
    const auto pill = [&canvas](const ui::TRect& r, TColor color) {
        if (r.Width() <= 0 || r.Height() <= 0)
            return;
        FillRoundRect(canvas, ToRectF(r), static_cast<float>(std::min(r.Width(), r.Height())), color);
    };
    // The indeterminate kind has no track; only the running segment is drawn.
    if (FProgressKind != FXProgressKind::Intermediate)
        pill(FLayout.LineRect, FDrawColors->BackGroundInterior());
    pill(FLayout.FilledRect, FillColor());
    FXWindowsControl::PaintBuffer();
}

// ---- Accessibility ----

std::wstring FXProgress::AccessibleName() const {
    // Uses AccessibleText when it is set, otherwise ContextName.
    return AccessibleText.empty() ? ContextName() : AccessibleText;
}

long FXProgress::AccessibleRole() const {
    return ROLE_SYSTEM_PROGRESSBAR;
}

long FXProgress::AccessibleState() const {
    long state =
        (FXWindowsControl::AccessibleState() & ~long(STATE_SYSTEM_FOCUSABLE)) | STATE_SYSTEM_READONLY;
    if (FProgressKind == FXProgressKind::Intermediate)
        state |= STATE_SYSTEM_BUSY;
    return state;
}

std::wstring FXProgress::AccessibleValue() const {
    // A value of 40 reads as "40%".
    return std::to_wstring(FValue) + L"%";
}

} // namespace lumo
