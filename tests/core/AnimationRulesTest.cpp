/*
 * Tests the animation helpers: how each curve maps a step to a value, how the integer steps run,
 * how durations and delays become step plans, and how late frames are caught up. Most tests are
 * tables of cases checked one by one under a trace that names the case.
 */
#include "toolkit/AnimationRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace lumo;

namespace {

// Gathers the integer value of every step from 0 to total - 1. The generator always returns 0, so
// a Random curve would keep to its first slot.
std::vector<int> StepValues(FXAnimationKind kind, int total, int start, int end, bool inverse = false) {
    std::vector<int> values;
    for (int step = 0; step < total; ++step)
        values.push_back(IntAnimValue(kind, step, total, start, end, inverse, [](int) { return 0; }));
    return values;
}

} // namespace

// AnimationValue takes the curve, the step, the step count and the full change. Every curve starts
// at 0 at step 0. The last step, total - 1, reaches the full change for curves that travel, and is
// back at 0 for Wobbly and Pulse, which return to where they began.
TEST(AnimationRules, ValueFunctionEnds) {
    struct Case {
        FXAnimationKind Kind;
        const char* Name;
        double First, Last;
    } cases[] = {
        {FXAnimationKind::Linear, "Linear", 0, 100},
        {FXAnimationKind::Exponential, "Exponential", 0, 100},
        {FXAnimationKind::ReverseExpo, "ReverseExpo", 0, 100},
        {FXAnimationKind::Sinus, "Sinus", 0, 100},
        {FXAnimationKind::SinusArc, "SinusArc", 0, 100},
        {FXAnimationKind::Wobbly, "Wobbly", 0, 0},
        {FXAnimationKind::Pulse, "Pulse", 0, 0},
        {FXAnimationKind::Spring, "Spring", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(AnimationValue(c.Kind, 0, 50, 100), c.First, 1e-9);
        // Spring is left out here because it stops short of the target; the checks after the loop
        // cover it.
        if (c.Kind != FXAnimationKind::Spring) {
            EXPECT_NEAR(AnimationValue(c.Kind, 49, 50, 100), c.Last, 1e-9);
        }
    }
    // Spring first moves back by up to a fifth, then stops slightly short of the target.
    const double springLast = AnimationValue(FXAnimationKind::Spring, 49, 50, 100);
    EXPECT_LT(springLast, 100);
    EXPECT_GT(springLast, 98);
    EXPECT_LT(AnimationValue(FXAnimationKind::Spring, 5, 50, 100), 0);
    EXPECT_GE(AnimationValue(FXAnimationKind::Spring, 5, 50, 100), -20);
    // Spot values of the formulas.
    EXPECT_NEAR(AnimationValue(FXAnimationKind::Exponential, 1, 3, 99), 9.0, 1e-9);  // 100^0.5 - 1
    EXPECT_NEAR(AnimationValue(FXAnimationKind::ReverseExpo, 1, 3, 99), 90.0, 1e-9); // 99 - 9
    // With 5 steps the expected value takes a quarter of pi for step 1, halves the sine and scales
    // it by the change of 100.
    EXPECT_NEAR(AnimationValue(FXAnimationKind::SinusArc, 1, 5, 100),
                std::sin(0.25 * std::numbers::pi) / 2 * 100, 1e-9);
    // Pulse gives the full change at the middle step, step 2 of 5, between its two zero ends.
    EXPECT_NEAR(AnimationValue(FXAnimationKind::Pulse, 2, 5, 100), 100, 1e-9);
    // A negative change mirrors the positive spot value: -99 gives -9 where 99 gives 9.
    EXPECT_NEAR(AnimationValue(FXAnimationKind::Exponential, 1, 3, -99), -9.0, 1e-9);
    // A kind value that matches no curve gives 0.
    EXPECT_EQ(AnimationValue(static_cast<FXAnimationKind>(42), 1, 3, 99), 0.0);
}

// Random asks the generator for a slot below the step count and scales it by change / steps. Slot
// 4 with 50 / 10 = 5 gives 20. A slot of 99 is held to the highest slot, 9, which gives 45. With
// the built-in generator, 70 over 7 steps only gives multiples of 10 below 70.
TEST(AnimationRules, RandomUsesTheGivenRange) {
    int askedRange = 0;
    const double value = AnimationValue(FXAnimationKind::Random, 3, 10, 50, [&](int range) {
        askedRange = range;
        return 4;
    });
    EXPECT_EQ(askedRange, 10);
    EXPECT_DOUBLE_EQ(value, 20.0);
    // A generator out of range is held to it.
    EXPECT_DOUBLE_EQ(AnimationValue(FXAnimationKind::Random, 0, 10, 50, [](int) { return 99; }), 45.0);
    for (int i = 0; i < 100; ++i) {
        const double v = AnimationValue(FXAnimationKind::Random, 0, 7, 70);
        EXPECT_TRUE(v >= 0 && v < 70 && std::fmod(v, 10.0) == 0.0) << v;
    }
}

TEST(AnimationRules, IntAnimRuns) {
    // The page slide: 458 to 0 over 0.5 s, ReverseExpo: 50 steps, fastest first.
    const FXStepPlan plan = PlanSteps(0.5f, 0);
    // With no step count given, 0.5 s becomes 50 steps 10 ms apart.
    EXPECT_EQ(plan, (FXStepPlan{50, 10}));
    const std::vector<int> slide = StepValues(FXAnimationKind::ReverseExpo, plan.TotalSteps, 458, 0);
    EXPECT_EQ(slide.front(), 458);
    EXPECT_EQ(slide.back(), 0);
    // Never back, and no later step covers as much as the first.
    for (std::size_t i = 1; i < slide.size(); ++i) {
        EXPECT_LE(slide[i], slide[i - 1]) << "step " << i;
        if (i > 1) {
            EXPECT_LT(slide[i - 1] - slide[i], slide[0] - slide[1]) << "step " << i;
        }
    }

    // Inverse runs the curve from the end value back to the start: over 11 steps from 0 to 100,
    // step 5 lands on 50.
    const std::vector<int> inverse = StepValues(FXAnimationKind::Linear, 11, 0, 100, true);
    EXPECT_EQ(inverse.front(), 100);
    EXPECT_EQ(inverse[5], 50);
    EXPECT_EQ(inverse.back(), 0);

    // Pulse and Wobbly come back to the start value at both ends.
    for (const auto kind : {FXAnimationKind::Pulse, FXAnimationKind::Wobbly}) {
        const std::vector<int> there = StepValues(kind, 20, 30, 130);
        EXPECT_EQ(there.front(), 30);
        EXPECT_EQ(there.back(), 30);
    }
    // Truncation, not rounding: 1/3 of 10 is 3.33 -> 3; -3.33 -> -3.
    EXPECT_EQ(IntAnimValue(FXAnimationKind::Linear, 1, 4, 0, 10, false), 3);
    EXPECT_EQ(IntAnimValue(FXAnimationKind::Linear, 1, 4, 0, -10, false), -3);
}

// PlanSteps turns a duration and a requested step count into a step count and a gap in ms. Without
// a count, a duration becomes 100 steps per second, 10 ms apart, with at least 2 steps. With a
// count, the gap is the duration split over the steps: 1 s over 4 steps is 250 ms, a single step
// is raised to 2 steps, and the gap never falls below 1 ms. A zero, negative or NaN duration gives
// a 1 ms gap, and a negative count is treated as none.
TEST(AnimationRules, StepPlans) {
    struct Case {
        float Duration;
        int Steps;
        FXStepPlan Expected;
    } cases[] = {
        {0.5f, 0, {50, 10}}, {0.0f, 0, {2, 1}},   {2.0f, 0, {200, 10}}, {0.001f, 0, {2, 10}},
        {0.0f, 1, {2, 1}},   {1.0f, 1, {2, 500}}, {0.001f, 5, {5, 1}},  {1.0f, 4, {4, 250}},
        {0.0f, -3, {2, 1}},  {-1.0f, 0, {2, 1}},  {NAN, 4, {4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Duration << " s, " << c.Steps << " steps");
        EXPECT_EQ(PlanSteps(c.Duration, c.Steps), c.Expected);
    }
    EXPECT_EQ(PlanSteps(1e30f, 0).TotalSteps, 2147483647); // saturates rather than overflowing
}

// PlanDelay splits a delay into a number of waits and the ms of each wait, so their product is the
// delay: 0.25 s is 10 waits of 25 ms, 1.5 s is 100 waits of 15 ms, and 0.123 s is one wait of 123
// ms. Zero, negative and sub-millisecond delays plan 100 waits of 0 ms.
TEST(AnimationRules, DelayWaits) {
    struct Case {
        float Delay;
        FXDelayPlan Expected;
    } cases[] = {
        {0.25f, {10, 25}}, {1.5f, {100, 15}},  {0.0004f, {100, 0}},
        {0.0f, {100, 0}},  {0.123f, {1, 123}}, {-1.0f, {100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Delay);
        EXPECT_EQ(PlanDelay(c.Delay), c.Expected);
    }
}

// CompensateLatency returns the sleep and the step to draw next. The sleep is the gap minus the
// time already spent, so 4 ms late sleeps 6 ms. Steps are skipped only when skipping is allowed
// and the delay is at least two gaps: 20 ms skips one step, and 95 ms skips from step 3 to 11.
// Skipping never goes past total - 2. The last step never sleeps, a zero gap never sleeps, and
// negative elapsed time counts as on time.
TEST(AnimationRules, LatencyCompensation) {
    struct Case {
        const char* Name;
        int Step, Total, Interval;
        std::int64_t Elapsed;
        bool CanSkip;
        FXLatencyStep Expected;
    } cases[] = {
        {"on time", 3, 50, 10, 0, true, {10, 3}},
        {"a little late", 3, 50, 10, 4, true, {6, 3}},
        {"one interval late: no skip", 3, 50, 10, 19, true, {0, 3}},
        {"two intervals late", 3, 50, 10, 20, true, {0, 4}},
        {"far behind", 3, 50, 10, 95, true, {0, 11}},
        {"never past the last step", 45, 50, 10, 1000, true, {0, 48}},
        {"skipping off", 3, 50, 10, 95, false, {0, 3}},
        {"last step: no sleep", 49, 50, 10, 0, true, {0, 49}},
        {"no interval", 3, 50, 0, 50, true, {0, 3}},
        {"clock went back", 3, 50, 10, -5, true, {10, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CompensateLatency(c.Step, c.Total, c.Interval, c.Elapsed, c.CanSkip), c.Expected);
    }
}

// ControllerPercent counts step / (total - 1), so 5 of 11 gives 0.5. When the first flag is off,
// or there is only one step, the result is 1. AsyncAnimPercent divides by the total itself, and a
// total of 0 gives 1. A zero duration and a zero step count are accepted, while negative values
// and NaN are refused.
TEST(AnimationRules, PercentAndSetters) {
    EXPECT_FLOAT_EQ(ControllerPercent(true, 5, 11), 0.5f);
    EXPECT_FLOAT_EQ(ControllerPercent(false, 5, 11), 1.0f);
    EXPECT_FLOAT_EQ(ControllerPercent(true, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(AsyncAnimPercent(true, 5, 10), 0.5f);
    EXPECT_FLOAT_EQ(AsyncAnimPercent(true, 0, 0), 1.0f);
    EXPECT_TRUE(AcceptDuration(0.0f));
    EXPECT_FALSE(AcceptDuration(-0.1f));
    EXPECT_FALSE(AcceptDuration(NAN));
    EXPECT_TRUE(AcceptSteps(0));
    EXPECT_FALSE(AcceptSteps(-1));
}

// Step counts of -1 to 2 could divide by zero or by a negative count. Every curve must still give
// a finite value at steps 0 and 1.
TEST(AnimationRules, DegenerateStepCountsStayFinite) {
    for (const auto kind :
         {FXAnimationKind::Linear, FXAnimationKind::Exponential, FXAnimationKind::ReverseExpo,
          FXAnimationKind::Random, FXAnimationKind::Spring, FXAnimationKind::Sinus, FXAnimationKind::SinusArc,
          FXAnimationKind::Wobbly, FXAnimationKind::Pulse})
        for (const int total : {-1, 0, 1, 2})
            for (const double delta : {0.0, 100.0, -100.0}) {
                SCOPED_TRACE(testing::Message() << int(kind) << " total " << total << " delta " << delta);
                EXPECT_TRUE(std::isfinite(AnimationValue(kind, 0, total, delta)));
                EXPECT_TRUE(std::isfinite(AnimationValue(kind, 1, total, delta)));
            }
}
