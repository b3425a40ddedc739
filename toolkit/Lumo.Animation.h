#pragma once
// The toolkit's animators: `TIntAni` (an eased integer on a worker), `FXIntAnim` (an integer
// property of a component, addressed by name, on a worker) and `FXAsyncIntAnim` (the same steps
// on the calling thread). Every value, event and property write of a worker reaches the GUI
// thread through its synchronous hand-off; destroying an animator ends its worker first.
#include "toolkit/AnimationRules.h"
#include "toolkit/AnimationThread.h"
#include "toolkit/EasingCurves.h"
#include "ui/Component.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumo {

// Whether Windows animates client areas (SPI_GETCLIENTAREAANIMATION); true when it cannot tell.
// Animations started while it is off go to their end value at once.
bool ClientAreaAnimation();
// Replaces the system's answer (for tests and hosts that know better); nullopt restores it.
void SetClientAreaAnimationOverride(std::optional<bool> animate);

using TAniSyncProc = std::function<void(int Value)>;
using TAniDoneProc = std::function<void()>;

// Held by the owner of a self-freeing animator it does not keep: once cancelled (on the GUI
// thread, e.g. from the owner's destructor) no more callbacks run, and the animator ends at its
// next step and frees itself.
class TIntAniCancel {
public:
    TIntAniCancel() : FFlag(std::make_shared<std::atomic<bool>>(false)) {}
    void Cancel() const { FFlag->store(true); }
    bool Cancelled() const { return FFlag->load(); }

private:
    std::shared_ptr<std::atomic<bool>> FFlag;
};

class TIntAni {
public:
    TIntAni();
    // With FreeOnFinish the object deletes itself (on the GUI thread) when its run ends, finished
    // or stopped: create it with new, do not keep the pointer past Start, and stop it through
    // Cancel.
    TIntAni(bool FreeOnFinish, TAniKind aAniKind, TAniFunctionKind aAniFunctionKind, int aStartValue,
            int aDeltaValue, TAniSyncProc aSyncProc, TAniDoneProc aDoneProc);
    // Ends the run (no further callbacks) and waits for the worker.
    ~TIntAni();
    TIntAni(const TIntAni&) = delete;
    TIntAni& operator=(const TIntAni&) = delete;

    std::uint8_t Step = 25;
    TAniKind AniKind = TAniKind::akIn;
    TAniFunctionKind AniFunctionKind = TAniFunctionKind::afkLinear;
    std::uint32_t DelayStartTime = 0; // ms
    std::uint32_t Duration = 400;     // ms
    int StartValue = 0;
    int DeltaValue = 0;
    TAniSyncProc OnSync;
    TAniDoneProc OnDone;

    int EndValue() const { return StartValue + DeltaValue; }
    void SetEndValue(int value) { DeltaValue = value - StartValue; }
    int CurrentValue() const { return FCurrentValue; }
    double Percent() const { return FPercent; }
    bool Running() const;

    // Cancelling it stops this animator's callbacks; several animators may share one.
    TIntAniCancel Cancel;

    // Runs once, from the GUI thread; the settings above are taken as they are now.
    void Start();
    // The run stops before its next hand-off; nothing more reaches OnSync or OnDone.
    void Terminate();
    // Waits for the run to end, serving its hand-offs when called on the GUI thread.
    void WaitFor();

private:
    struct Settings;
    void Execute(TAnimationThread& thread, const Settings& settings);
    void Run(TAnimationThread& thread, const Settings& settings);

    bool FFreeOnFinish = false;
    std::unique_ptr<TAnimationThread> FThread;
    std::atomic<int> FCurrentValue{0};
    std::atomic<double> FPercent{0.0};
};

class FXAnimationController : public ui::TComponent {
public:
    using TNotifyEvent = std::function<void(FXAnimationController* Sender)>;
    using TAniStepEvent = std::function<void(FXAnimationController* Sender, int Step, int TotalSteps)>;

    explicit FXAnimationController(ui::TComponent* owner);
    ~FXAnimationController() override;

    float Delay() const { return FDelay; }
    void SetDelay(float seconds);
    int DelayMaxSegment() const { return FDelayMaxSegment; }
    void SetDelayMaxSegment(int value);
    float Duration() const { return FDuration; }
    void SetDuration(float seconds);
    int Steps() const { return FSteps; }
    void SetSteps(int steps);
    bool Inverse() const { return FInverse; }
    void SetInverse(bool value) { FInverse = value; }
    FXAnimationKind Kind = FXAnimationKind::Linear;
    bool LatencyAdjustments = false;
    bool LatencyCanSkipSteps = true;
    bool StartFromCurrent = false;
    bool Loop = false;
    bool LoopInverse = false;
    bool LoopDelay = false;
    std::wstring PropertyName;
    ui::TComponent* Component() const { return FComponent; }
    void SetComponent(ui::TComponent* component);

    TNotifyEvent OnStart, OnFinish, OnLoop;
    TAniStepEvent OnStep;

    float Percent() const;
    FXTaskStatus Status() const { return FStatus; }
    bool Running() const { return FStatus == FXTaskStatus::Running; }
    void SetRunning(bool value);
    bool Paused() const { return FStatus == FXTaskStatus::Paused; }
    void SetPaused(bool value);

    void Start();
    void StartInverse();
    void Stop();
    void Restart();

protected:
    // Whether a property of that kind can be animated.
    virtual bool AcceptsKind(ui::TTypeKind kind) const = 0;
    // GUI thread, as a run begins: fix the run's values (the property's reading, when given).
    virtual void BeginRun(std::optional<std::int64_t> currentValue) = 0;
    // Worker thread: the value of a step.
    virtual std::int64_t StepValue(FXAnimationKind kind, int step, int totalSteps, bool inverse) = 0;
    // Ends the worker and waits for it; every destructor of the chain calls it first, so the
    // worker never calls into a half-destroyed object.
    void StopWorker();
    void Notification(ui::TComponent* component, ui::TOperation operation) override;

private:
    struct Run;
    std::optional<ui::TPropertyTarget> Target() const;
    void Execute(TAnimationThread& thread, const Run& run);
    bool RunPass(TAnimationThread& thread, const Run& run, bool inverse);
    void WriteValue(std::int64_t value);
    bool Fire(TAnimationThread& thread, TNotifyEvent FXAnimationController::*event);

    float FDelay = 0.0f;
    int FDelayMaxSegment = 2;
    float FDuration = 2.0f;
    int FSteps = 0;
    std::atomic<bool> FInverse{false};
    ui::TComponent* FComponent = nullptr;
    std::atomic<FXTaskStatus> FStatus{FXTaskStatus::Stopped};
    std::atomic<int> FStepValue{0};
    std::atomic<int> FTotalStep{0};
    std::unique_ptr<TAnimationThread> FThread;
};

class FXIntAnim : public FXAnimationController {
public:
    using FXAnimationController::FXAnimationController;
    ~FXIntAnim() override;

    int StartValue = 0;
    int EndValue = 0;
    int CurrentValue() const { return FCurrentValue; }

protected:
    bool AcceptsKind(ui::TTypeKind kind) const override;
    void BeginRun(std::optional<std::int64_t> currentValue) override;
    std::int64_t StepValue(FXAnimationKind kind, int step, int totalSteps, bool inverse) override;

private:
    std::atomic<int> FCurrentValue{0};
    int FRunStart = 0;
    int FRunEnd = 0;
};

// The controller's steps on the calling thread: Start returns when the run has ended.
class FXAsyncAnim {
public:
    virtual ~FXAsyncAnim() = default;

    // The object deletes itself after OnFinish: create it with new.
    bool FreeOnFinish = false;
    float Delay() const { return FDelay; }
    void SetDelay(float seconds);
    int DelayMaxSegment() const { return FDelayMaxSegment; }
    void SetDelayMaxSegment(int value);
    float Duration() const { return FDuration; }
    void SetDuration(float seconds);
    int Steps() const { return FSteps; }
    void SetSteps(int steps);
    FXAnimationKind Kind = FXAnimationKind::Linear;
    bool Inverse = false;
    bool LatencyAdjustments = false;
    bool LatencyCanSkipSteps = true;
    std::function<void()> OnStart, OnStep, OnFinish;

    float Percent() const;
    FXTaskStatus Status() const { return FStatus; }
    bool Running() const { return FStatus == FXTaskStatus::Running; }
    void SetRunning(bool value);
    bool Paused() const { return FStatus == FXTaskStatus::Paused; }
    void SetPaused(bool value);

    void Start();
    // Sets the cancel flag; the run leaves at its next check.
    void Stop() { FCancel = true; }

protected:
    virtual void BeginRun() {}
    virtual void DoStep(int /*step*/, int /*totalSteps*/) {}

private:
    bool DelayWait() const;

    float FDelay = 0.0f;
    int FDelayMaxSegment = 2;
    float FDuration = 2.0f;
    int FSteps = 0;
    std::atomic<FXTaskStatus> FStatus{FXTaskStatus::Stopped};
    std::atomic<bool> FCancel{false};
    std::atomic<unsigned long> FRunThread{0}; // the thread a run sleeps on
    int FStep = 0;
    int FTotalSteps = 0;
};

class FXAsyncIntAnim : public FXAsyncAnim {
public:
    int StartValue = 0;
    int EndValue = 0;
    int CurrentValue() const { return FCurrentValue; }
    std::function<void(int Value)> OnValue;

protected:
    void BeginRun() override;
    void DoStep(int step, int totalSteps) override;

private:
    int FCurrentValue = 0;
    int FRunStart = 0;
    int FRunEnd = 0;
};

} // namespace lumo
