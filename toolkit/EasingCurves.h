#pragma once
// The easing curves of `TIntAni` and the arithmetic of its steps. Pure and single precision
// throughout, as the curves were tuned that way.
#include <cstdint>
#include <vector>

namespace lumo {

using TAniFunction = float (*)(float P);

// Stateless curves of progress P (nominally 0..1).
struct TIntAniCollection {
    static float Linear(float P);
    static float Quadratic_In(float P);
    static float Quadratic_Out(float P);
    static float Quadratic_InOut(float P);
    static float Cubic_In(float P);
    static float Cubic_Out(float P);
    static float Cubic_InOut(float P);
    static float Quartic_In(float P);
    static float Quartic_Out(float P);
    static float Quartic_InOut(float P);
    static float Quintic_In(float P);
    static float Quintic_Out(float P);
    static float Quintic_InOut(float P);
    static float Back_In(float P);
    static float Back_Out(float P);
    static float Back_InOut(float P);
    static float Bounce_In(float P);
    static float Bounce_Out(float P);
    static float Bounce_InOut(float P);
    static float Expo_In(float P);
    static float Expo_Out(float P);
    static float Expo_InOut(float P);
    static float Sine_In(float P);
    static float Sine_Out(float P);
    static float Sine_InOut(float P);
    static float Circle_In(float P);
    static float Circle_Out(float P);
    static float Circle_InOut(float P);
};

enum class TAniKind { akIn, akOut, akInOut };
enum class TAniFunctionKind {
    afkLinear,
    afkQuadratic,
    afkCubic,
    afkQuartic,
    afkQuintic,
    afkBack,
    afkBounce,
    afkExpo,
    afkSine,
    afkCircle
};

// The curve for a direction and family: `Linear` for every direction of afkLinear; null for a
// selection out of range (the run then ends without callbacks).
TAniFunction SelectAniFunction(TAniKind kind, TAniFunctionKind functionKind);

// Milliseconds between the steps of a run: Duration / Step rounded half to even; 0 without
// steps.
std::uint32_t IntAniInterval(std::uint32_t duration, std::uint32_t steps);

// Progress of step i (from 1): i * interval / duration. A run of no duration is at its end
// from the first step rather than dividing by zero.
double IntAniProgress(std::uint32_t step, std::uint32_t interval, std::uint32_t duration);

// StartValue + Round(DeltaValue * curve value), rounding half to even.
int IntAniValue(int startValue, int deltaValue, float curveValue);

// Every value a run hands to `OnSync`, in order: one per step, then the last one again. A run
// without steps goes straight to the end value, so its owner still sees where it stops.
std::vector<int> IntAniSyncValues(TAniFunction curve, std::uint8_t steps, std::uint32_t duration,
                                  int startValue, int deltaValue);

} // namespace lumo
