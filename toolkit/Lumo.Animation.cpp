/*
 * Drives the toolkit's animators. TIntAni and FXAnimationController each copy their settings on
 * the GUI thread into a value struct (Settings or Run) that a TAnimationThread worker owns. The
 * worker sleeps between steps and hands each value and event back through Synchronize, and a false
 * result from Synchronize or Sleep ends the run. FXIntAnim supplies the controller's integer for
 * each step, while FXAsyncAnim repeats the same step loop on the calling thread with plain sleeps
 * and a cancel flag. ClientAreaAnimation decides whether a run steps through its values or jumps
 * straight to its end value.
 */
#include "Lumo.Animation.h"

#include "ui/Timers.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <climits>

namespace lumo {
namespace {

// Holds -1 when there is no override, and 0 or 1 to force animations off or on.
std::atomic<int> AnimationOverride{-1};

// Uses a steady clock, so changing the wall clock cannot distort the measured time of a step.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The delay as whole sleeps, each followed by a look at whether to give up.
template <typename Sleep> bool WaitDelay(float delay, Sleep&& sleep) {
    // The sleep callback returns false to give up, and it is checked after each of the plan's
    // units, so a stop is noticed without waiting out the whole delay.
    const FXDelayPlan plan = PlanDelay(delay);
    for (int i = 0; i < plan.Sleeps; ++i)
        if (!sleep(plan.UnitMs))
            return false;
    return true;
}

} // namespace

// An override always wins. If the system query fails, animations count as on.
bool ClientAreaAnimation() {
    const int forced = AnimationOverride;
    if (forced >= 0)
        return forced != 0;
    BOOL animate = TRUE;
    if (!::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0))
        return true;
    return animate != FALSE;
}

void SetClientAreaAnimationOverride(std::optional<bool> animate) {
    // true becomes 1, false becomes 0, and nullopt becomes -1 (follow the system).
    AnimationOverride = animate ? int(*animate) : -1;
}

// --- TIntAni

struct TIntAni::Settings {
    // The public fields as they were at Start. Editing TIntAni afterwards does not affect a
    // running worker. Cancel is a copy that shares its flag with the owner's TIntAniCancel.
    TAniFunction Curve;
    std::uint8_t Steps;
    std::uint32_t Delay;
    std::uint32_t Duration;
    int Start;
    int Delta;
    TAniSyncProc Sync;
    TAniDoneProc Done;
    bool Animate;
    bool FreeOnFinish;
    TIntAniCancel Cancel;
};

TIntAni::TIntAni() = default;

TIntAni::TIntAni(bool FreeOnFinish, TAniKind aAniKind, TAniFunctionKind aAniFunctionKind, int aStartValue,
                 int aDeltaValue, TAniSyncProc aSyncProc, TAniDoneProc aDoneProc)
    : AniKind(aAniKind), AniFunctionKind(aAniFunctionKind), StartValue(aStartValue), DeltaValue(aDeltaValue),
      OnSync(std::move(aSyncProc)), OnDone(std::move(aDoneProc)), FFreeOnFinish(FreeOnFinish) {}

TIntAni::~TIntAni() {
    // Terminate comes before WaitFor, so the worker stops at its next check instead of finishing
    // its run. The worker captures this, so it must end before the members go.
    if (FThread) {
        FThread->Terminate();
        FThread->WaitFor();
    }
}

bool TIntAni::Running() const {
    // A finished worker stays in FThread, so Running turns false but Start still refuses to run
    // again.
    return FThread && FThread->Started() && !FThread->Finished();
}

void TIntAni::Start() {
    // Start runs only once per object, even after the first run has ended.
    if (FThread)
        return;
    ui::InitializeGuiThread();
    Settings settings{SelectAniFunction(AniKind, AniFunctionKind),
                      Step,
                      DelayStartTime,
                      Duration,
                      StartValue,
                      DeltaValue,
                      OnSync,
                      OnDone,
                      ClientAreaAnimation(),
                      FFreeOnFinish,
                      Cancel};
    // The lambda holds its own copy of settings. Execute gets a reference into that copy, which
    // lives as long as the thread object.
    FThread = std::make_unique<TAnimationThread>(
        [this, settings](TAnimationThread& thread) { Execute(thread, settings); });
    FThread->Start();
}

void TIntAni::Terminate() {
    if (FThread)
        FThread->Terminate();
}

void TIntAni::WaitFor() {
    if (FThread)
        FThread->WaitFor();
}

void TIntAni::Execute(TAnimationThread& thread, const Settings& s) {
    Run(thread, s);
    // Freed on the GUI thread, where the owner's other calls come from; the destructor joins
    // this worker, which is about to end. Also after a stop: nobody else holds the object.
    // A GUI thread that takes no more work is ending with the program: nothing is freed then.
    if (s.FreeOnFinish)
        static_cast<void>(ui::Queue([this] { delete this; }));
}

void TIntAni::Run(TAnimationThread& thread, const Settings& s) {
    // With no curve the run ends at once: no values, and OnDone is not called.
    if (!s.Curve)
        return;
    // Each hand-off owns a copy of the callback: a callback that frees this animator must not
    // free the function it is running. The cancel flag is read on the GUI thread, where the
    // owner sets it, so a cancelled owner is never called back.
    const auto hand = [&](int value) {
        FCurrentValue = value;
        if (s.Cancel.Cancelled())
            return false;
        // Synchronize is false when the hand-off was not made. Cancel is read again afterwards
        // because the callback itself may have cancelled.
        return thread.Synchronize([sync = s.Sync, cancel = s.Cancel, value] {
            if (sync && !cancel.Cancelled())
                sync(value);
        }) && !s.Cancel.Cancelled();
    };
    // Without animation there is a single hand-off of the end value. For example, Start 10 and
    // Delta 30 hand 40, and Percent jumps to 1.
    if (!s.Animate) {
        FPercent = 1.0;
        if (!hand(s.Start + s.Delta))
            return;
    } else {
        // The delay is clamped because thread.Sleep takes an int, and a uint32 above INT_MAX would
        // turn negative.
        if (!thread.Sleep(static_cast<int>(std::min<std::uint32_t>(s.Delay, INT_MAX))))
            return;
        // values may hold more entries than Steps. Those extra entries are handed over without a
        // sleep and without a progress update.
        const std::vector<int> values = IntAniSyncValues(s.Curve, s.Steps, s.Duration, s.Start, s.Delta);
        const std::uint32_t interval = IntAniInterval(s.Duration, s.Steps);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const bool step = i < s.Steps;
            if (step)
                FPercent = IntAniProgress(static_cast<std::uint32_t>(i + 1), interval, s.Duration);
            if (!hand(values[i]))
                return;
            if (step && !thread.Sleep(static_cast<int>(std::min<std::uint32_t>(interval, INT_MAX))))
                return;
        }
    }
    // Reached only after every hand-off succeeded. Whether OnDone runs is decided on the GUI
    // thread by the cancel flag as it is at that moment.
    static_cast<void>(thread.Synchronize([done = s.Done, cancel = s.Cancel] {
        if (done && !cancel.Cancelled())
            done();
    }));
}

// --- FXAnimationController

struct FXAnimationController::Run {
    // A snapshot taken in Start, so changing properties while running affects only the next run.
    // The exceptions are FInverse after a loop and the event handlers.
    FXStepPlan Plan;
    float Delay;
    FXAnimationKind Kind;
    bool Inverse;
    bool ComponentBased;
    bool Animate;
    bool Latency;
    bool CanSkip;
    bool Loop;
    bool LoopDelay;
};

FXAnimationController::FXAnimationController(ui::TComponent* owner) : ui::TComponent(owner) {}

FXAnimationController::~FXAnimationController() {
    // The worker calls virtual methods and writes fields, so it must end before any member is
    // destroyed.
    StopWorker();
}

void FXAnimationController::SetDelay(float seconds) {
    // An unacceptable value is ignored silently and the old value stays.
    if (AcceptDuration(seconds))
        FDelay = seconds;
}

void FXAnimationController::SetDelayMaxSegment(int value) {
    if (value >= 0)
        FDelayMaxSegment = value;
}

void FXAnimationController::SetDuration(float seconds) {
    if (AcceptDuration(seconds))
        FDuration = seconds;
}

void FXAnimationController::SetSteps(int steps) {
    if (AcceptSteps(steps))
        FSteps = steps;
}

void FXAnimationController::SetComponent(ui::TComponent* component) {
    if (component == FComponent)
        return;
    // Drops the old free notification and registers a new one, so Notification hears only about
    // the current component.
    if (FComponent)
        RemoveFreeNotification(FComponent);
    FComponent = component;
    if (FComponent)
        FComponent->FreeNotification(this);
}

void FXAnimationController::Notification(ui::TComponent* component, ui::TOperation operation) {
    ui::TComponent::Notification(component, operation);
    // StopWorker waits first, so no queued write can reach the component being freed. Then the
    // pointer is cleared.
    if (operation == ui::TOperation::opRemove && component == FComponent) {
        StopWorker();
        FComponent = nullptr;
    }
}

float FXAnimationController::Percent() const {
    return ControllerPercent(Running(), FStepValue, FTotalStep);
}

void FXAnimationController::SetRunning(bool value) {
    if (value)
        Start();
    else
        Stop();
}

void FXAnimationController::SetPaused(bool value) {
    // Ignored while stopped or when nothing would change. The status flips even when no worker
    // exists.
    if (FStatus == FXTaskStatus::Stopped || value == Paused())
        return;
    if (FThread)
        FThread->SetPaused(value);
    FStatus = value ? FXTaskStatus::Paused : FXTaskStatus::Running;
}

std::optional<ui::TPropertyTarget> FXAnimationController::Target() const {
    if (!FComponent || PropertyName.empty())
        return std::nullopt;
    try {
        // A path that does not resolve throws, and that counts the same as having no target.
        return ui::ResolvePropertyPath(*FComponent, PropertyName);
    } catch (...) {
        return std::nullopt;
    }
}

void FXAnimationController::Start() {
    if (FStatus != FXTaskStatus::Stopped)
        return;
    const bool componentBased = FComponent != nullptr;
    const std::optional<ui::TPropertyTarget> target = Target();
    // Without a component there is no property to read a start value from, so the run is refused.
    if (!componentBased && StartFromCurrent)
        return;
    if (componentBased && (!target || !AcceptsKind(target->Property->Kind)))
        return;
    // Read here, on the GUI thread, where the property's owner lives.
    std::optional<std::int64_t> current;
    // target is non-empty here. StartFromCurrent without a component returned earlier, and a
    // component without a target returned just above.
    if (StartFromCurrent)
        current = ui::GetOrdProp(*target);

    // A worker still winding down after Stop ends now: it was told to, and its pending hand-off
    // is dropped, so this wait is short.
    FThread.reset();
    const Run run{PlanSteps(FDuration, FSteps),
                  FDelay,
                  Kind,
                  FInverse,
                  componentBased,
                  ClientAreaAnimation(),
                  LatencyAdjustments,
                  LatencyCanSkipSteps,
                  Loop,
                  LoopDelay};
    // Fixes the run's endpoints before the worker exists, so StepValue on the worker reads values
    // that no longer change.
    BeginRun(current);
    FStepValue = 0;
    FTotalStep = run.Plan.TotalSteps;
    // Running is set before the worker starts, so a Stop from a handler during the first hand-off
    // is seen.
    FStatus = FXTaskStatus::Running;
    ui::InitializeGuiThread();
    FThread =
        std::make_unique<TAnimationThread>([this, run](TAnimationThread& thread) { Execute(thread, run); });
    FThread->Start();
}

void FXAnimationController::StartInverse() {
    if (FStatus != FXTaskStatus::Stopped)
        return;
    // The direction flips only when the animator is stopped, then the next run starts in the new
    // direction.
    FInverse = !FInverse;
    Start();
}

void FXAnimationController::Stop() {
    if (FStatus == FXTaskStatus::Stopped)
        return;
    // Does not wait for the worker. The status is Stopped at once, and the next Start waits for
    // the old worker when it resets FThread.
    if (FThread)
        FThread->Terminate();
    FStatus = FXTaskStatus::Stopped;
}

void FXAnimationController::Restart() {
    // Only a running or paused animator restarts. A stopped one stays stopped.
    if (FStatus == FXTaskStatus::Stopped)
        return;
    Stop();
    Start();
}

void FXAnimationController::StopWorker() {
    if (FThread) {
        FThread->Terminate();
        // Unlike Stop, this joins the worker, so after it returns no worker code touches the
        // object.
        FThread->WaitFor();
    }
    FStatus = FXTaskStatus::Stopped;
}

void FXAnimationController::WriteValue(std::int64_t value) {
    // Resolved afresh at each write: the object behind a two-segment path may have changed.
    if (const auto target = Target())
        ui::SetOrdProp(*target, static_cast<std::int32_t>(value));
}

bool FXAnimationController::Fire(TAnimationThread& thread, TNotifyEvent FXAnimationController::*event) {
    return thread.Synchronize([this, event] {
        // Returns whether the hand-off was made. Execute uses that to stop before the next stage.
        const TNotifyEvent handler = this->*event; // the handler may free this controller
        if (handler)
            handler(this);
    });
}

void FXAnimationController::Execute(TAnimationThread& thread, const Run& run) {
    if (run.Animate && !WaitDelay(run.Delay, [&](int ms) { return thread.Sleep(ms); }))
        return;
    // The handlers are read when they fire, on the GUI thread: one set during a run is heard.
    if (!Fire(thread, &FXAnimationController::OnStart))
        return;
    // The first pass uses the snapshot. Later passes read FInverse, which the loop hand-off may
    // have flipped.
    bool inverse = run.Inverse;
    while (true) {
        if (!RunPass(thread, run, inverse) || thread.Terminated())
            return;
        // Without animations a loop would only spin: the run ends at its end value.
        if (!run.Loop || !run.Animate) {
            // The status turns Stopped inside the hand-off, before OnFinish, so the handler may
            // Start again.
            const bool handed = thread.Synchronize([this] {
                FStatus = FXTaskStatus::Stopped;
                const TNotifyEvent handler = OnFinish;
                if (handler)
                    handler(this);
            });
            // If the hand-off was refused without a terminate request, the status is still
            // corrected here.
            if (!handed && !thread.Terminated())
                FStatus = FXTaskStatus::Stopped;
            return;
        }
        if (run.LoopDelay && !WaitDelay(run.Delay, [&](int ms) { return thread.Sleep(ms); }))
            return;
        // LoopInverse is applied on the GUI thread, before OnLoop, so the handler sees the new
        // direction.
        if (!thread.Synchronize([this] {
                if (LoopInverse)
                    FInverse = !FInverse;
                const TNotifyEvent handler = OnLoop;
                if (handler)
                    handler(this);
            }))
            return;
        inverse = FInverse;
    }
}

bool FXAnimationController::RunPass(TAnimationThread& thread, const Run& run, bool inverse) {
    const int total = run.Plan.TotalSteps;
    const int interval = run.Plan.IntervalMs;
    // Without animation only the last step runs. For example, with 50 total steps only step 49 is
    // written.
    for (int step = run.Animate ? 0 : total - 1; step < total; ++step) {
        // A false result means the wait ended through a terminate request, so the pass gives up.
        if (!thread.WaitWhilePaused())
            return false;
        FStepValue = step;
        // The step's own time starts before the write: writing the value repaints, and that is
        // most of what the compensation is there to make up for.
        const std::int64_t started = NowMs();
        const std::int64_t value = StepValue(run.Kind, step, total, inverse);
        // One hand-off per step: the value, then the step handler as it is now.
        if (!thread.Synchronize([this, value, step, total, componentBased = run.ComponentBased] {
                if (componentBased)
                    WriteValue(value);
                const TAniStepEvent handler = OnStep;
                if (handler)
                    handler(this, step, total);
            }))
            return false;
        // Checks again after the hand-off, because a handler may have called Stop.
        if (thread.Terminated())
            return false;
        // No sleep follows the last step or a zero interval.
        if (step < total - 1 && interval > 0) {
            int sleep = interval;
            if (run.Latency) {
                const FXLatencyStep next =
                    CompensateLatency(step, total, interval, NowMs() - started, run.CanSkip);
                sleep = next.SleepMs;
                // The loop's ++step then moves on from next.Step, which is how CompensateLatency
                // skips steps.
                step = next.Step;
            }
            if (!thread.Sleep(sleep))
                return false;
        }
    }
    return true;
}

// --- FXIntAnim

FXIntAnim::~FXIntAnim() {
    // StepValue runs on the worker and writes FCurrentValue, so the worker must end before this
    // class's members go.
    StopWorker();
}

bool FXIntAnim::AcceptsKind(ui::TTypeKind kind) const {
    // Only ordinal property kinds are accepted, because values are written with SetOrdProp.
    return ui::IsOrdinalKind(kind);
}

void FXIntAnim::BeginRun(std::optional<std::int64_t> currentValue) {
    // A current reading overwrites StartValue itself, so the reading remains as the start value
    // after the run.
    if (currentValue)
        StartValue = static_cast<int>(*currentValue);
    FRunStart = StartValue;
    FRunEnd = EndValue;
}

std::int64_t FXIntAnim::StepValue(FXAnimationKind kind, int step, int totalSteps, bool inverse) {
    // Runs on the worker. FCurrentValue is atomic because the GUI thread reads it.
    const int value = IntAnimValue(kind, step, totalSteps, FRunStart, FRunEnd, inverse);
    FCurrentValue = value;
    return value;
}

// --- FXAsyncAnim

void FXAsyncAnim::SetDelay(float seconds) {
    if (AcceptDuration(seconds))
        FDelay = seconds;
}

void FXAsyncAnim::SetDelayMaxSegment(int value) {
    if (value >= 0)
        FDelayMaxSegment = value;
}

void FXAsyncAnim::SetDuration(float seconds) {
    if (AcceptDuration(seconds))
        FDuration = seconds;
}

void FXAsyncAnim::SetSteps(int steps) {
    if (AcceptSteps(steps))
        FSteps = steps;
}

float FXAsyncAnim::Percent() const {
    // Progress is computed from FStep and FTotalSteps, which Start updates as it goes.
    return AsyncAnimPercent(Running(), FStep, FTotalSteps);
}

void FXAsyncAnim::SetRunning(bool value) {
    if (value)
        Start();
    else
        Stop();
}

void FXAsyncAnim::SetPaused(bool value) {
    if (FStatus == FXTaskStatus::Stopped || value == Paused())
        return;
    // The run sleeps on the thread that started it: paused from there, nothing could resume it.
    if (value && ::GetCurrentThreadId() == FRunThread)
        return;
    FStatus = value ? FXTaskStatus::Paused : FXTaskStatus::Running;
}

bool FXAsyncAnim::DelayWait() const {
    // Sleep itself is not interruptible. FCancel is checked after each unit, so Stop from another
    // thread is noticed within one unit.
    return WaitDelay(FDelay, [&](int ms) {
        ::Sleep(static_cast<DWORD>(ms));
        return !FCancel;
    });
}

void FXAsyncAnim::Start() {
    // Start blocks until the run ends. A nested Start from a callback returns here because the
    // status is not Stopped.
    if (FStatus != FXTaskStatus::Stopped)
        return;
    const FXStepPlan plan = PlanSteps(FDuration, FSteps);
    const bool animate = ClientAreaAnimation();
    FCancel = false;
    FStep = 0;
    FTotalSteps = plan.TotalSteps;
    FStatus = FXTaskStatus::Running;
    // Recorded so that SetPaused can refuse a pause coming from this same thread.
    FRunThread = ::GetCurrentThreadId();
    BeginRun();
    // A cancelled run ends stopped, so the animator can be started again.
    if (animate && !DelayWait()) {
        FStatus = FXTaskStatus::Stopped;
        return;
    }
    if (OnStart)
        OnStart();
    // Without animation the loop goes straight to the last step.
    int step = animate ? 0 : plan.TotalSteps - 1;
    while (!FCancel) {
        if (step >= plan.TotalSteps) {
            FStatus = FXTaskStatus::Stopped;
            if (OnFinish)
                OnFinish();
            // The object is deleted after OnFinish and nothing touches members afterwards. A
            // cancelled run never reaches this, so it is not freed.
            if (FreeOnFinish)
                delete this;
            return;
        }
        // A paused run polls every millisecond until another thread resumes it or cancels it.
        if (FStatus == FXTaskStatus::Paused) {
            ::Sleep(1);
            continue;
        }
        FStep = step;
        const std::int64_t started = NowMs(); // the value's write counts, as for the controller
        DoStep(step, plan.TotalSteps);
        if (OnStep)
            OnStep();
        // OnStep may have called Stop, and leaving here skips the sleep.
        if (FCancel)
            break;
        if (step < plan.TotalSteps - 1 && plan.IntervalMs > 0) {
            int sleep = plan.IntervalMs;
            if (LatencyAdjustments) {
                const FXLatencyStep next = CompensateLatency(step, plan.TotalSteps, plan.IntervalMs,
                                                             NowMs() - started, LatencyCanSkipSteps);
                sleep = next.SleepMs;
                step = next.Step;
            }
            ::Sleep(static_cast<DWORD>(sleep));
        }
        ++step;
    }
    // A cancelled run ends here without OnFinish.
    FStatus = FXTaskStatus::Stopped;
}

void FXAsyncIntAnim::BeginRun() {
    // The endpoints are copied per run, so changes to StartValue or EndValue apply to the next
    // run.
    FRunStart = StartValue;
    FRunEnd = EndValue;
}

void FXAsyncIntAnim::DoStep(int step, int totalSteps) {
    // Kind and Inverse are read live at each step.
    FCurrentValue = IntAnimValue(Kind, step, totalSteps, FRunStart, FRunEnd, Inverse);
    if (OnValue)
        OnValue(FCurrentValue);
}

} // namespace lumo
