/*
 * Computes the pure numbers behind threaded animations: the offset curve of each animation kind at
 * a step, the integer value written from it, the step count and interval planned from a duration,
 * how a delay is split into equal sleeps, how a late step is compensated, and the progress
 * percent. PlanSteps fixes TotalSteps and IntervalMs, then each step feeds AnimationValue or
 * IntAnimValue and CompensateLatency. The only state is the per-thread random engine behind
 * DefaultRandom.
 */
#include "AnimationRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <random>

namespace lumo {
namespace {

constexpr double Pi = std::numbers::pi;

int DefaultRandom(int range) {
    // Seeded once per thread, so concurrent workers never share one engine.
    thread_local std::minstd_rand engine{std::random_device{}()};
    // Gives 0..range-1; the Random case returns before calling it when totalSteps <= 0.
    return std::uniform_int_distribution<int>(0, range - 1)(engine);
}

// Round half to even into int, saturating; not-a-number gives 0.
int RoundToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= INT_MAX)
        return INT_MAX;
    if (value <= INT_MIN)
        return INT_MIN;
    // nearbyint follows the current rounding mode; under the default one, 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::nearbyint(value));
}

// Truncates toward zero with the same saturation and not-a-number rule as RoundToInt: -2.7 gives
// -2.
int TruncToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= INT_MAX)
        return INT_MAX;
    if (value <= INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Before seg, a fifth of the run, the power term's exponent falls from 1; delta 100 over 11 steps
// gives seg 2, and step 0 gives 100/5 - 20 = 0. From seg on, the first two terms sum to delta for
// either sign, and the result is delta minus (1.2·|delta|) raised to a falling exponent.
double Spring(int step, int totalSteps, double delta, double sign) {
    const double magnitude = std::abs(delta);
    const double seg = (totalSteps - 1) / 5.0;
    if (step < seg)
        return sign * std::pow(magnitude / 5.0, 1.0 - step / seg) - delta / 5.0;
    return sign * (1.2 * delta * sign) - delta / 5.0 -
           std::pow(1.2 * magnitude, 1.0 - (step - seg) / (totalSteps - seg));
}

} // namespace

double AnimationValue(FXAnimationKind kind, int step, int totalSteps, double delta) {
    return AnimationValue(kind, step, totalSteps, delta, DefaultRandom);
}

double AnimationValue(FXAnimationKind kind, int step, int totalSteps, double delta,
                      const TRandomRange& random) {
    // One step (or none) is the whole run: it stands at its end.
    const double a = totalSteps > 1 ? static_cast<double>(step) / (totalSteps - 1) : 1.0;
    // Sign is -1, 0 or 1; the curves below work on the magnitude and put the direction back.
    const double sign = (delta > 0) - (delta < 0);
    const double magnitude = std::abs(delta);
    switch (kind) {
    case FXAnimationKind::Linear:
        return a * delta;
    case FXAnimationKind::Exponential:
        // (|delta|+1)^a - 1 runs from 0 to |delta|: delta 99 at a = 0.5 gives 100^0.5 - 1 = 9.
        return sign * (std::pow(magnitude + 1.0, a) - 1.0);
    case FXAnimationKind::ReverseExpo:
        // The mirror of Exponential: delta 99 at a = 0.5 gives 99 - 9 = 90.
        return delta - sign * (std::pow(magnitude + 1.0, 1.0 - a) - 1.0);
    case FXAnimationKind::Random: {
        if (totalSteps <= 0)
            return delta;
        // An empty random falls back to the default; the clamp keeps a supplied one inside
        // 0..totalSteps-1.
        const int r = std::clamp(random ? random(totalSteps) : DefaultRandom(totalSteps), 0, totalSteps - 1);
        // Dividing by totalSteps never reaches delta: r = 3 of 10 gives 0.3·delta.
        return static_cast<double>(r) / totalSteps * delta;
    }
    case FXAnimationKind::Spring:
        return totalSteps > 1 ? Spring(step, totalSteps, delta, sign) : delta;
    case FXAnimationKind::Sinus:
        return std::sin(a * Pi / 2.0) * delta;
    case FXAnimationKind::SinusArc:
        // Two quarter sine arcs meeting at half of delta: a = 0.5 gives delta/2, and a = 1 gives
        // sin(2π)/2 + 1, the whole delta.
        return a <= 0.5 ? std::sin(a * Pi) / 2.0 * delta : (std::sin((a + 1.0) * Pi) / 2.0 + 1.0) * delta;
    case FXAnimationKind::Wobbly:
        // A full sine period: delta at a = 0.25, -delta at 0.75, back to 0 at the end.
        return std::sin(2.0 * Pi * a) * delta;
    case FXAnimationKind::Pulse:
        // Half a sine: the peak delta is mid-run and the end is back at 0.
        return std::sin(Pi * a) * delta;
    }
    // Reached only for a kind value outside the enumerators.
    return 0.0;
}

int IntAnimValue(FXAnimationKind kind, int step, int totalSteps, int startValue, int endValue, bool inverse,
                 const TRandomRange& random) {
    // Computed in 64 bits, so INT_MAX - INT_MIN does not overflow.
    const long long delta = static_cast<long long>(endValue) - startValue;
    const long long base = inverse ? endValue : startValue;
    const double offset =
        AnimationValue(kind, step, totalSteps, static_cast<double>(inverse ? -delta : delta),
                       random ? random : TRandomRange(DefaultRandom));
    // The offset is truncated toward zero before it is added: base 10 with offset -2.7 gives 8.
    const double value = static_cast<double>(base) + std::trunc(offset);
    return TruncToInt(value);
}

FXStepPlan PlanSteps(float durationSeconds, int steps) {
    // A negative, infinite or not-a-number duration counts as no duration.
    const double duration = AcceptDuration(durationSeconds) ? durationSeconds : 0.0;
    if (steps <= 0) {
        if (duration != 0.0)
            return {std::max(RoundToInt(duration * 100.0), 2), 10};
        return {2, 1};
    }
    const int total = std::max(steps, 2);
    // The interval is truncated and kept at least 1 ms: 1 s over 3 steps gives 333 ms.
    return {total, std::max(TruncToInt(duration * 1000.0 / total), 1)};
}

FXDelayPlan PlanDelay(float delaySeconds) {
    const int ms = AcceptDuration(delaySeconds) ? RoundToInt(static_cast<double>(delaySeconds) * 1000.0) : 0;
    // Coarsest unit first: 1250 ms is no multiple of 100 but one of 10, giving {10, 125}; 0 ms
    // gives {100, 0}.
    for (const int unit : {100, 10})
        if (ms % unit == 0)
            return {unit, ms / unit};
    // 1234 ms ends here as {1, 1234}.
    return {1, ms};
}

FXLatencyStep CompensateLatency(int step, int totalSteps, int intervalMs, std::int64_t elapsedMs,
                                bool canSkipSteps) {
    // Without an interval, or at the last step, there is neither a sleep nor a skip.
    if (intervalMs <= 0 || step >= totalSteps - 1)
        return {0, step};
    // A negative elapsed time counts as 0.
    elapsedMs = std::max<std::int64_t>(elapsedMs, 0);
    // The rest of the interval, or 0 once the step took the whole interval or longer.
    const int sleep = static_cast<int>(std::max<std::int64_t>(intervalMs - elapsedMs, 0));
    if (canSkipSteps && elapsedMs >= 2LL * intervalMs) {
        // Interval 10, step 3, elapsed 35: 3 + 3 - 1 = 5, capped at totalSteps - 2 so the loop's
        // own increment lands at most on the last step.
        const std::int64_t ahead = static_cast<std::int64_t>(step) + elapsedMs / intervalMs - 1;
        step = static_cast<int>(std::min<std::int64_t>(ahead, totalSteps - 2));
    }
    return {sleep, step};
}

float ControllerPercent(bool running, int step, int totalSteps) {
    if (!running || totalSteps <= 1)
        return 1.0f;
    // Step 5 of 11 gives 0.5.
    return static_cast<float>(step) / static_cast<float>(totalSteps - 1);
}

float AsyncAnimPercent(bool running, int step, int totalSteps) {
    if (!running || totalSteps <= 0)
        return 1.0f;
    // Step 5 of 10 gives 0.5.
    return static_cast<float>(step) / static_cast<float>(totalSteps);
}

bool AcceptDuration(float seconds) {
    // Not-a-number fails the comparison; isfinite also rejects infinity.
    return seconds >= 0.0f && std::isfinite(seconds);
}

bool AcceptSteps(int steps) {
    return steps >= 0;
}

} // namespace lumo
