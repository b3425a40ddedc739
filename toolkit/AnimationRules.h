#pragma once
// The step machinery shared by `FXAnimationController` and `FXAsyncAnim`: the value function,
// the step plan, the delay wait and latency compensation. Pure; the workers only sleep and hand
// values to the GUI thread.
#include <cstdint>
#include <functional>

namespace lumo {

enum class FXAnimationKind {
    Linear,
    Exponential,
    ReverseExpo,
    Random,
    Spring,
    Sinus,
    SinusArc,
    Wobbly,
    Pulse
};
enum class FXTaskStatus { Stopped, Running, Paused };

// A pseudo-random integer r with 0 <= r < range (range > 0).
using TRandomRange = std::function<int(int range)>;

// Offset from the start value at step (0-based) of totalSteps for a change of delta. Runs of
// fewer than two steps are at their end at once.
double AnimationValue(FXAnimationKind kind, int step, int totalSteps, double delta);
double AnimationValue(FXAnimationKind kind, int step, int totalSteps, double delta,
                      const TRandomRange& random);

// The value `FXIntAnim` writes: base + Trunc(AnimationValue), from the end value backwards when
// inverse.
int IntAnimValue(FXAnimationKind kind, int step, int totalSteps, int startValue, int endValue, bool inverse,
                 const TRandomRange& random = {});

struct FXStepPlan {
    int TotalSteps;
    int IntervalMs;
    bool operator==(const FXStepPlan&) const = default;
};
// steps <= 0: a step every 10 ms over the duration (two steps 1 ms apart for no duration);
// otherwise at least two steps spread over the duration, at least 1 ms apart.
FXStepPlan PlanSteps(float durationSeconds, int steps);

struct FXDelayPlan {
    int UnitMs; // 100, 10 or 1: the first that divides the delay exactly
    int Sleeps;
    bool operator==(const FXDelayPlan&) const = default;
};
FXDelayPlan PlanDelay(float delaySeconds);

// What follows a step that started elapsedMs ago (latency compensation on): the sleep before
// the next step and the step the loop continues from (before its own increment). Far behind,
// whole steps are skipped, never the last one.
struct FXLatencyStep {
    int SleepMs;
    int Step;
    bool operator==(const FXLatencyStep&) const = default;
};
FXLatencyStep CompensateLatency(int step, int totalSteps, int intervalMs, std::int64_t elapsedMs,
                                bool canSkipSteps);

// `Percent` of a running controller (step / (total - 1)) and of a running `FXAsyncAnim`
// (step / total); 1 when not running or when there is nothing to divide by.
float ControllerPercent(bool running, int step, int totalSteps);
float AsyncAnimPercent(bool running, int step, int totalSteps);

// Setters refuse negative (and not-a-number) durations, delays and step counts.
bool AcceptDuration(float seconds);
bool AcceptSteps(int steps);

} // namespace lumo
