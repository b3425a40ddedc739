/*
 * Checks the easing curves of TIntAniCollection and the integer animation helpers built on them.
 * SelectAniFunction maps an In, Out or InOut kind plus a curve family to one of the collection's
 * functions. IntAniInterval, IntAniProgress and IntAniValue give the spacing, progress and value
 * of each step, and IntAniSyncValues chains them into the full list of step values.
 */
#include "toolkit/EasingCurves.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lumo;
using C = TIntAniCollection;

namespace {

// Every non-linear family; linear is checked on its own because it ignores the kind.
const TAniFunctionKind Families[] = {
    TAniFunctionKind::afkQuadratic, TAniFunctionKind::afkCubic, TAniFunctionKind::afkQuartic,
    TAniFunctionKind::afkQuintic,   TAniFunctionKind::afkBack,  TAniFunctionKind::afkBounce,
    TAniFunctionKind::afkExpo,      TAniFunctionKind::afkSine,  TAniFunctionKind::afkCircle};

} // namespace

// The values follow from the formulas: Quadratic_InOut(0.25) = 2 * 0.25^2, Cubic_Out(0.5) = 1 -
// 0.5^3, Quintic_InOut(0.25) = 16 * 0.25^5 and Bounce_In(0.5) = 1 - Bounce_Out(0.5). Inputs just
// below 0.5 and 2/2.75 check that the curves join without a jump where their pieces meet.
TEST(EasingCurves, SpotValues) {
    struct Case {
        const char* Name;
        TAniFunction Curve;
        float P;
        float Expected;
        float Tolerance;
    } cases[] = {
        {"Quadratic_InOut(0.25)", C::Quadratic_InOut, 0.25f, 0.125f, 0},
        {"Cubic_Out(0.5)", C::Cubic_Out, 0.5f, 0.875f, 0},
        {"Quartic_InOut(0.5)", C::Quartic_InOut, 0.5f, 0.5f, 0},
        {"Quartic_InOut(0.5-)", C::Quartic_InOut, std::nextafter(0.5f, 0.0f), 0.5f, 1e-6f},
        {"Expo_InOut(0.4999)", C::Expo_InOut, 0.4999f, 0.5f, 2e-3f},
        {"Expo_InOut(0.5001)", C::Expo_InOut, 0.5001f, 0.5f, 2e-3f},
        {"Bounce_Out(2/2.75)", C::Bounce_Out, 2.0f / 2.75f, 1.0f, 1e-6f},
        {"Bounce_Out(2/2.75-)", C::Bounce_Out, std::nextafter(2.0f / 2.75f, 0.0f), 1.0f, 1e-5f},
        {"Back_In(0.5)", C::Back_In, 0.5f, -0.0876975f, 1e-6f},
        {"Expo_In(0)", C::Expo_In, 0.0f, 1.0f / 1024.0f, 0}, // no special case at the ends
        {"Expo_Out(1)", C::Expo_Out, 1.0f, 1.0f - 1.0f / 1024.0f, 0},
        {"Sine_InOut(0.5)", C::Sine_InOut, 0.5f, 0.5f, 1e-6f},
        {"Circle_Out(0.5)", C::Circle_Out, 0.5f, std::sqrt(0.75f), 1e-6f},
        {"Bounce_In(0.5)", C::Bounce_In, 0.5f, 0.234375f, 1e-6f},
        {"Quintic_InOut(0.25)", C::Quintic_InOut, 0.25f, 16.0f / 1024.0f, 1e-7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(c.Curve(c.P), c.Expected, c.Tolerance);
    }
}

TEST(EasingCurves, EndpointsAndSymmetry) {
    for (const TAniFunctionKind family : Families) {
        if (family == TAniFunctionKind::afkExpo)
            continue; // exponential ends are 2^-10 away by design (see SpotValues)
        for (const TAniKind kind : {TAniKind::akIn, TAniKind::akOut, TAniKind::akInOut}) {
            SCOPED_TRACE(testing::Message() << "family " << int(family) << " kind " << int(kind));
            const TAniFunction f = SelectAniFunction(kind, family);
            ASSERT_NE(f, nullptr);
            EXPECT_NEAR(f(0.0f), 0.0f, 1e-6f);
            EXPECT_NEAR(f(1.0f), 1.0f, 1e-6f);
        }
        // In and Out mirror each other; InOut is point-symmetric about (0.5, 0.5).
        const TAniFunction in = SelectAniFunction(TAniKind::akIn, family);
        const TAniFunction out = SelectAniFunction(TAniKind::akOut, family);
        const TAniFunction inOut = SelectAniFunction(TAniKind::akInOut, family);
        for (const float p : {0.1f, 0.2f, 0.3f, 0.4f}) {
            SCOPED_TRACE(testing::Message() << "family " << int(family) << " P " << p);
            EXPECT_NEAR(in(p), 1.0f - out(1.0f - p), 2e-6f);
            EXPECT_NEAR(inOut(p), 1.0f - inOut(1.0f - p), 2e-6f);
        }
    }
}

// Linear comes back for every kind, and a kind or family outside the enumerations gives nullptr
// rather than a default curve.
TEST(EasingCurves, Selection) {
    for (const TAniKind kind : {TAniKind::akIn, TAniKind::akOut, TAniKind::akInOut})
        EXPECT_EQ(SelectAniFunction(kind, TAniFunctionKind::afkLinear), C::Linear);
    EXPECT_EQ(SelectAniFunction(TAniKind::akOut, TAniFunctionKind::afkBounce), C::Bounce_Out);
    EXPECT_EQ(SelectAniFunction(TAniKind::akInOut, TAniFunctionKind::afkCircle), C::Circle_InOut);
    EXPECT_EQ(SelectAniFunction(static_cast<TAniKind>(3), TAniFunctionKind::afkSine), nullptr);
    EXPECT_EQ(SelectAniFunction(TAniKind::akIn, static_cast<TAniFunctionKind>(10)), nullptr);
}

TEST(EasingCurves, IntAniRuns) {
    // 400 ms in 25 steps: 16 ms apart, ending exactly at the end value.
    EXPECT_EQ(IntAniInterval(400, 25), 16u);
    // Values are start + delta * progress for steps 1 to 25, plus a 26th entry repeating the last
    // step's value. Since 16 * 25 = 400, the last progress is exactly 1.
    std::vector<int> values = IntAniSyncValues(C::Linear, 25, 400, 0, 100);
    ASSERT_EQ(values.size(), 26u);
    EXPECT_EQ(values.front(), 4); // first value at progress 1/25, never at 0
    EXPECT_EQ(values[24], 100);
    EXPECT_EQ(values[25], 100);

    // 330 ms in 25 steps: 13 ms apart, last progress 325/330, so it stops at 98, twice.
    EXPECT_EQ(IntAniInterval(330, 25), 13u);
    values = IntAniSyncValues(C::Linear, 25, 330, 0, 100);
    ASSERT_EQ(values.size(), 26u);
    EXPECT_EQ(values[24], 98);
    EXPECT_EQ(values[25], 98);

    // Rounding half to even: 10 / 4 = 2.5 -> 2; 30 / 4 = 7.5 -> 8; and value halves likewise.
    EXPECT_EQ(IntAniInterval(10, 4), 2u);
    EXPECT_EQ(IntAniInterval(30, 4), 8u);
    // Values round halves the same way: 2.5 -> 2, 3.5 -> 4, and 10 - 2.5 = 7.5 -> 8.
    EXPECT_EQ(IntAniValue(0, 5, 0.5f), 2);
    EXPECT_EQ(IntAniValue(0, 7, 0.5f), 4);
    EXPECT_EQ(IntAniValue(10, -5, 0.5f), 8);

    EXPECT_TRUE(IntAniSyncValues(nullptr, 25, 400, 0, 100).empty()); // bad curve: no callbacks
}

// With no steps the interval is 0 and progress is taken as 1, so each reported value is start +
// delta = 10 + 90 = 100.
TEST(EasingCurves, ZeroStepsOrDurationNeverDivideByZero) {
    EXPECT_EQ(IntAniInterval(400, 0), 0u);
    EXPECT_EQ(IntAniProgress(3, 0, 0), 1.0);
    // No duration: every step is at the end.
    const std::vector<int> instant = IntAniSyncValues(C::Quadratic_Out, 3, 0, 10, 90);
    EXPECT_EQ(instant, (std::vector<int>{100, 100, 100, 100}));
    // No steps: straight to the end value, once.
    EXPECT_EQ(IntAniSyncValues(C::Linear, 0, 400, 10, 90), (std::vector<int>{100}));
    // Extreme values saturate instead of overflowing.
    EXPECT_EQ(IntAniValue(2147483600, 1000, 1.0f), 2147483647);
}
