/*
 * Easing curves map progress to an eased fraction, and helpers turn a run's duration, step count,
 * start and delta into the integer values it reports. SelectAniFunction maps a direction and
 * family to one of the static curves. IntAniSyncValues then combines IntAniInterval,
 * IntAniProgress and IntAniValue to list every value of a run. All functions are pure, and
 * rounding goes half to even through RoundHalfEven.
 */
#include "EasingCurves.h"

#include <cmath>
#include <limits>

namespace lumo {
namespace {

// Overshoot of the Back curves; S2 is the larger overshoot that Back_InOut uses.
constexpr float S = 1.70158f;
constexpr float S2 = S * 1.525f;
constexpr float Pi = 3.14159265358979f;

// Four parabolas with the same factor k. The first rises from 0 at x = 0 to exactly 1 at x = 1/d,
// since k equals d squared. The later arcs dip to 0.75, 0.9375 and 0.984375 and each climbs back
// to 1, so Bounce(1) is 1.
float Bounce(float x) {
    constexpr float k = 7.5625f, d = 2.75f;
    if (x < 1.0f / d)
        return k * x * x;
    if (x < 2.0f / d) {
        x -= 1.5f / d;
        return k * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
        x -= 2.25f / d;
        return k * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return k * x * x + 0.984375f;
}

// Integer powers by repeated multiplication; n of 0 or less gives 1.
float Pow(float x, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= x;
    return r;
}

// Non-finite input gives 0 and values beyond int range clamp to its limits, so a caller can add
// the result to an int inside a long long without overflow.
long long RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return 0;
    constexpr double limit = static_cast<double>(std::numeric_limits<int>::max());
    if (value >= limit)
        return std::numeric_limits<int>::max();
    if (value <= -limit)
        return std::numeric_limits<int>::min();
    // Example: 2.5 rounds to 2 and 3.5 to 4.
    return std::llrint(value); // the default rounding mode rounds half to even
}

} // namespace

using C = TIntAniCollection;

float C::Linear(float P) {
    return P;
}

float C::Quadratic_In(float P) {
    return P * P;
}
float C::Quadratic_Out(float P) {
    return 1.0f - Pow(1.0f - P, 2);
}
float C::Quadratic_InOut(float P) {
    // The two halves meet at P = 0.5 with value 0.5 (2 * 0.25 and 1 - 2 * 0.25). The Cubic,
    // Quartic and Quintic InOut curves use factors 4, 8 and 16 for the same reason, and add 1 for
    // odd powers because (P - 1)^n is then negative.
    return P < 0.5f ? 2.0f * P * P : 1.0f - 2.0f * Pow(P - 1.0f, 2);
}

float C::Cubic_In(float P) {
    return Pow(P, 3);
}
float C::Cubic_Out(float P) {
    return 1.0f - Pow(1.0f - P, 3);
}
float C::Cubic_InOut(float P) {
    return P < 0.5f ? 4.0f * Pow(P, 3) : 4.0f * Pow(P - 1.0f, 3) + 1.0f;
}

float C::Quartic_In(float P) {
    return Pow(P, 4);
}
float C::Quartic_Out(float P) {
    return 1.0f - Pow(1.0f - P, 4);
}
float C::Quartic_InOut(float P) {
    return P < 0.5f ? 8.0f * Pow(P, 4) : 1.0f - 8.0f * Pow(P - 1.0f, 4);
}

float C::Quintic_In(float P) {
    return Pow(P, 5);
}
float C::Quintic_Out(float P) {
    return 1.0f - Pow(1.0f - P, 5);
}
float C::Quintic_InOut(float P) {
    return P < 0.5f ? 16.0f * Pow(P, 5) : 16.0f * Pow(P - 1.0f, 5) + 1.0f;
}

float C::Back_In(float P) {
    // Dips below 0 before rising: at P = 0.5 the value is about -0.088, and at P = 1 it is exactly
    // 1.
    return P * P * ((S + 1.0f) * P - S);
}
float C::Back_Out(float P) {
    const float q = P - 1.0f;
    // Equals 1 - Back_In(1 - P), so it overshoots above 1 before settling at 1.
    return q * q * ((S + 1.0f) * q + S) + 1.0f;
}
float C::Back_InOut(float P) {
    // Each half is a Back curve on t = 2P scaled by 0.5, and both halves give 0.5 at t = 1.
    const float t = 2.0f * P;
    if (t < 1.0f)
        return 0.5f * t * t * ((S2 + 1.0f) * t - S2);
    const float c = t - 2.0f;
    return 0.5f * c * c * ((S2 + 1.0f) * c + S2) + 1.0f;
}

float C::Bounce_In(float P) {
    // Mirror of Bounce: the bounces come at the start, and the curve reaches 1 at P = 1.
    return 1.0f - Bounce(1.0f - P);
}
float C::Bounce_Out(float P) {
    return Bounce(P);
}
float C::Bounce_InOut(float P) {
    // Each half is a half-scale Bounce curve on 2P, and both branches give 0.5 at P = 0.5.
    return P < 0.5f ? (1.0f - Bounce(1.0f - 2.0f * P)) * 0.5f : (Bounce(2.0f * P - 1.0f) + 1.0f) * 0.5f;
}

// No special case at the ends: Expo_In(0) is 2^-10.
float C::Expo_In(float P) {
    return std::exp2(10.0f * (P - 1.0f));
}
float C::Expo_Out(float P) {
    // This curve also ends short of 1: Expo_Out(1) is 1 - 2^-10.
    return 1.0f - std::exp2(-10.0f * P);
}
float C::Expo_InOut(float P) {
    const float t = 2.0f * P;
    if (t < 1.0f)
        return 0.5f * std::exp2(10.0f * (t - 1.0f));
    // At P = 0.5 this branch gives 0.5 * (2 - 1) = 0.5, which matches the first branch as t
    // approaches 1.
    return 0.5f * (2.0f - std::exp2(-10.0f * (t - 1.0f)));
}

float C::Sine_In(float P) {
    return 1.0f - std::cos(P * Pi / 2.0f);
}
float C::Sine_Out(float P) {
    return std::sin(P * Pi / 2.0f);
}
float C::Sine_InOut(float P) {
    // Half a cosine wave from 0 to Pi, scaled into 0..1.
    return (1.0f - std::cos(P * Pi)) * 0.5f;
}

float C::Circle_In(float P) {
    // Defined for P in -1..1; outside it the root's argument is negative and std::sqrt returns
    // NaN.
    return 1.0f - std::sqrt(1.0f - P * P);
}
float C::Circle_Out(float P) {
    return std::sqrt(1.0f - Pow(P - 1.0f, 2));
}
float C::Circle_InOut(float P) {
    const float t = 2.0f * P;
    if (t < 1.0f)
        return (1.0f - std::sqrt(1.0f - t * t)) * 0.5f;
    const float c = t - 2.0f;
    return (std::sqrt(1.0f - c * c) + 1.0f) * 0.5f;
}

TAniFunction SelectAniFunction(TAniKind kind, TAniFunctionKind functionKind) {
    // Rows are the nine families after Linear; columns are the directions In, Out and InOut in
    // enum order.
    static constexpr TAniFunction families[][3] = {
        {C::Quadratic_In, C::Quadratic_Out, C::Quadratic_InOut},
        {C::Cubic_In, C::Cubic_Out, C::Cubic_InOut},
        {C::Quartic_In, C::Quartic_Out, C::Quartic_InOut},
        {C::Quintic_In, C::Quintic_Out, C::Quintic_InOut},
        {C::Back_In, C::Back_Out, C::Back_InOut},
        {C::Bounce_In, C::Bounce_Out, C::Bounce_InOut},
        {C::Expo_In, C::Expo_Out, C::Expo_InOut},
        {C::Sine_In, C::Sine_Out, C::Sine_InOut},
        {C::Circle_In, C::Circle_Out, C::Circle_InOut},
    };
    const int direction = static_cast<int>(kind);
    const int family = static_cast<int>(functionKind);
    if (direction < 0 || direction > 2 || family < 0 || family > 9)
        return nullptr;
    // Linear has no row, so family 0 takes a shortcut and the others index row family - 1. For
    // example, afkBounce (6) with akOut (1) gives families[5][1], Bounce_Out.
    return family == 0 ? C::Linear : families[family - 1][direction];
}

std::uint32_t IntAniInterval(std::uint32_t duration, std::uint32_t steps) {
    if (steps == 0)
        return 0;
    // Example: 250 ms over 100 steps is 2.5, rounded to 2; 350 ms is 3.5, rounded to 4. Results
    // above INT_MAX clamp there.
    return static_cast<std::uint32_t>(RoundHalfEven(static_cast<double>(duration) / steps));
}

double IntAniProgress(std::uint32_t step, std::uint32_t interval, std::uint32_t duration) {
    if (duration == 0)
        return 1.0;
    // Computed in double so step * interval cannot wrap. Because interval is rounded, the last
    // step can miss or pass 1: 350 ms over 100 steps has interval 4, so step 100 gives 400 / 350,
    // about 1.14.
    return static_cast<double>(step) * interval / duration;
}

int IntAniValue(int startValue, int deltaValue, float curveValue) {
    // The product is rounded in double, so start 10, delta 5 and curve 0.5 give 10 + Round(2.5) =
    // 12. The sum is then clamped to int range.
    const long long value = startValue + RoundHalfEven(static_cast<double>(deltaValue) * curveValue);
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(value < lo ? lo : value > hi ? hi : value);
}

std::vector<int> IntAniSyncValues(TAniFunction curve, std::uint8_t steps, std::uint32_t duration,
                                  int startValue, int deltaValue) {
    std::vector<int> values;
    // A null curve, which SelectAniFunction returns for a bad selection, yields no values.
    if (!curve)
        return values;
    if (steps == 0) {
        // Uses the curve value 1.0, so the single value is start + delta whatever the curve.
        values.push_back(IntAniValue(startValue, deltaValue, 1.0f));
        return values;
    }
    const std::uint32_t interval = IntAniInterval(duration, steps);
    int current = startValue;
    // The counter is 32-bit so that i <= steps still ends when steps is 255. Step 0, the start
    // value itself, is never listed. Example: Linear, 2 steps, 100 ms, start 0, delta 10 gives
    // interval 50, progress 0.5 and 1.0, and values 5 and 10.
    for (std::uint32_t i = 1; i <= steps; ++i) {
        current = IntAniValue(startValue, deltaValue,
                              curve(static_cast<float>(IntAniProgress(i, interval, duration))));
        values.push_back(current);
    }
    // The last value is repeated, so the list holds steps + 1 entries: {5, 10, 10} in the example
    // above.
    values.push_back(current);
    return values;
}

} // namespace lumo
