/*
 * These tests check two animation mechanisms with integer values. TIntAni is a worker that passes
 * each value to OnSync on the GUI thread, then calls OnDone, and can free itself. FXIntAnim writes
 * an integer published property of a component, found by name, or only reports values;
 * FXAsyncIntAnim reports them through OnValue. Both raise OnStart, OnStep, OnLoop and OnFinish.
 * The fixture forces client-area animation on and restores the system setting afterwards; tests
 * that turn it off expect runs to jump straight to their end. Most tests start a run, pump
 * messages until a finish counter moves, then compare the recorded values and step numbers. The
 * last tests destroy animators and targets mid-run and check that no callback arrives afterwards.
 */
#include "toolkit/Lumo.Animation.h"
#include "toolkit/Lumo.Controls.h"
#include "ui/Forms.h"
#include "ui/Controls.h"
#include "ui/Timers.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace lumo;
using uitest::PumpUntil;

namespace {

class AnimationTest : public testing::Test {
protected:
    void SetUp() override {
        ui::InitializeGuiThread();
        // Forcing the override on keeps the timing tests independent of the machine's setting.
        // TearDown passes nullopt to go back to the system value.
        SetClientAreaAnimationOverride(true);
    }
    void TearDown() override { SetClientAreaAnimationOverride(std::nullopt); }
};

// Pumps for a while so that anything still queued would arrive.
void Drain(DWORD ms = 60) {
    // The predicate never holds, so this always pumps the full ms.
    PumpUntil([] { return false; }, ms);
}

// Seen records the values passed to OnSync, how many times OnDone ran, and whether any OnSync ran
// off the GUI thread.
struct Seen {
    std::vector<int> Values;
    int Done = 0;
    bool OffGuiThread = false;
};

// The callbacks hold seen by reference, so seen must outlive the whole run, including any queued
// hand-offs.
std::unique_ptr<TIntAni> MakeIntAni(Seen& seen, std::uint32_t duration, std::uint8_t steps, int start,
                                    int delta) {
    auto ani = std::make_unique<TIntAni>();
    ani->Duration = duration;
    ani->Step = steps;
    ani->StartValue = start;
    ani->DeltaValue = delta;
    ani->OnSync = [&seen](int value) {
        seen.Values.push_back(value);
        seen.OffGuiThread |= !ui::IsGuiThread();
    };
    ani->OnDone = [&seen] { ++seen.Done; };
    return ani;
}

// A component with an object-valued property, for two-segment names.
class THolder : public ui::TComponent {
public:
    // Inner is owned by the holder. The published list adds the object-valued Inner and a string
    // Caption, which gives a valid two-segment name "Inner.Left" and a non-integer name "Caption".
    explicit THolder(ui::TComponent* owner) : ui::TComponent(owner), Inner(new ui::TControl(this)) {}
    ui::TControl* InnerControl() const { return Inner; }
    std::wstring Caption() const { return L"text"; }
    void SetCaption(std::wstring) {}
    const ui::TPropertyList& Published() const override {
        // The list is built once, on first use, and chains the base component's published list.
        static const ui::TPropertyList properties = [] {
            ui::TPropertyList list(&ui::TComponent::PublishedList());
            list.Object(L"Inner", &THolder::InnerControl)
                .String(L"Caption", &THolder::Caption, &THolder::SetCaption);
            return list;
        }();
        return properties;
    }
    ui::TControl* Inner;
};

struct StepRecord {
    std::vector<int> Steps;
    std::vector<int> Values;
    int Total = 0;
    int Starts = 0;
    int Finishes = 0;
};

// Records each step's number and the animated control's Left as written by then.
void Record(FXIntAnim& anim, StepRecord& record, const ui::TControl* control) {
    // With a control, each step records the control's Left; without one, it records
    // anim.CurrentValue(). The lambda holds anim by reference, so anim must outlive the run.
    anim.OnStart = [&record](FXAnimationController*) { ++record.Starts; };
    anim.OnFinish = [&record](FXAnimationController*) { ++record.Finishes; };
    anim.OnStep = [&record, control, &anim](FXAnimationController*, int step, int total) {
        record.Steps.push_back(step);
        record.Values.push_back(control ? control->Left() : anim.CurrentValue());
        record.Total = total;
    };
}

} // namespace

// 330 ms over 25 steps is 13 ms a step, so the last step is at 325/330 of the way and gives 98
// rather than 100. The first value is 4, since 13/330 of 100 rounds to 4. The 26th value is that
// last value handed again. WaitFor joins the worker after OnDone.
TEST_F(AnimationTest, IntAniHandsEveryValueToTheGuiThreadThenTheLastAgain) {
    Seen seen;
    auto ani = MakeIntAni(seen, 330, 25, 0, 100);
    ani->Start();
    ASSERT_TRUE(PumpUntil([&] { return seen.Done == 1; }));
    ani->WaitFor();
    EXPECT_FALSE(seen.OffGuiThread);
    ASSERT_EQ(seen.Values.size(), 26u);
    EXPECT_EQ(seen.Values, IntAniSyncValues(TIntAniCollection::Linear, 25, 330, 0, 100));
    // 13 ms steps: the last progress is 325/330, so the run stops at 98, handed twice.
    EXPECT_EQ(seen.Values[24], 98);
    EXPECT_EQ(seen.Values[25], 98);
    EXPECT_EQ(seen.Values.front(), 4);
    EXPECT_FALSE(ani->Running());
    EXPECT_EQ(ani->CurrentValue(), 98);
}

TEST_F(AnimationTest, IntAniWithoutStepsOrDurationEndsAtOnce) {
    struct Case {
        const char* Name;
        std::uint32_t Duration;
        std::uint8_t Steps;
        std::vector<int> Expected;
    };
    // With no steps, a single end value (10 + 40 = 50) is handed. With no duration, all four steps
    // land on the end value, and the final hand-off repeats it.
    const Case cases[] = {
        {"no steps", 400, 0, {50}},
        {"no duration", 0, 4, {50, 50, 50, 50, 50}},
        {"neither", 0, 0, {50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Seen seen;
        auto ani = MakeIntAni(seen, c.Duration, c.Steps, 10, 40);
        ani->Start();
        ASSERT_TRUE(PumpUntil([&] { return seen.Done == 1; }));
        EXPECT_EQ(seen.Values, c.Expected);
    }
}

TEST_F(AnimationTest, IntAniJumpsToItsEndWhenTheSystemDoesNotAnimate) {
    SetClientAreaAnimationOverride(false);
    Seen seen;
    auto ani = MakeIntAni(seen, 330, 25, 0, 100);
    // Even a 5000 ms delay is skipped when animation is off: only the end value arrives, well
    // inside the 2000 ms wait.
    ani->DelayStartTime = 5000;
    ani->Start();
    ASSERT_TRUE(PumpUntil([&] { return seen.Done == 1; }, 2000));
    EXPECT_EQ(seen.Values, std::vector<int>{100});
}

TEST_F(AnimationTest, TerminatedIntAniHandsNothingMore) {
    Seen seen;
    auto ani = MakeIntAni(seen, 2000, 200, 0, 1000);
    ani->Start();
    ASSERT_TRUE(PumpUntil([&] { return seen.Values.size() >= 3; }));
    ani->Terminate();
    // The count is taken at Terminate. WaitFor and Drain then let anything queued arrive, so any
    // late value or OnDone would show.
    const std::size_t atTerminate = seen.Values.size();
    ani->WaitFor();
    Drain();
    EXPECT_EQ(seen.Values.size(), atTerminate);
    EXPECT_EQ(seen.Done, 0);
    EXPECT_FALSE(ani->Running());
}

TEST_F(AnimationTest, IntAniFreesItselfWhenAskedTo) {
    Seen seen;
    // The leading true asks the animator to free itself, so the test never deletes it.
    auto* ani = new TIntAni(
        true, TAniKind::akOut, TAniFunctionKind::afkCubic, 0, 10,
        [&seen](int value) { seen.Values.push_back(value); }, [&seen] { ++seen.Done; });
    ani->Duration = 40;
    ani->Step = 4;
    ani->Start();
    ASSERT_TRUE(PumpUntil([&] { return seen.Done == 1; }));
    Drain(); // the deletion is queued after OnDone; a leak or double free shows under a checker
    EXPECT_EQ(seen.Values.back(), 10);
}

TEST_F(AnimationTest, SlideFromTheCurrentLeftToZero) {
    ui::TControl control(nullptr);
    control.SetLeft(458);
    FXIntAnim anim(nullptr);
    anim.SetComponent(&control);
    anim.PropertyName = L"Left";
    // Half a second gives 50 steps here, matching the "from the duration" case below (0.1 s, 10
    // steps). The first recorded Left is still 458 and the last is 0.
    anim.SetDuration(0.5f);
    anim.Kind = FXAnimationKind::ReverseExpo;
    anim.StartFromCurrent = true;
    anim.EndValue = 0;
    StepRecord record;
    Record(anim, record, &control);
    anim.Start();
    EXPECT_TRUE(anim.Running());
    EXPECT_EQ(anim.StartValue, 458); // read as the run began
    ASSERT_TRUE(PumpUntil([&] { return record.Finishes == 1; }));
    EXPECT_EQ(record.Starts, 1);
    EXPECT_EQ(record.Total, 50);
    ASSERT_EQ(record.Steps.size(), 50u);
    EXPECT_EQ(record.Values.front(), 458);
    EXPECT_EQ(record.Values.back(), 0);
    EXPECT_EQ(control.Left(), 0);
    // Fast first, slow at the end.
    EXPECT_GT(record.Values[0] - record.Values[1], record.Values[48] - record.Values[49]);
    EXPECT_EQ(anim.Status(), FXTaskStatus::Stopped);
    EXPECT_EQ(anim.Percent(), 1.0f);
}

TEST_F(AnimationTest, StepPlansOfTheController) {
    struct Case {
        const char* Name;
        float Duration;
        int Steps;
        int ExpectedSteps;
    };
    // Without a duration or steps, and with a single step, the plan still has two steps, so both
    // the start and the end value are written. Five steps are kept even when 1 ms is too short for
    // them.
    const Case cases[] = {
        {"no duration, no steps", 0.0f, 0, 2},
        {"one step", 0.05f, 1, 2},
        {"five short steps", 0.001f, 5, 5},
        {"from the duration", 0.1f, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ui::TControl control(nullptr);
        FXIntAnim anim(nullptr);
        anim.SetComponent(&control);
        anim.PropertyName = L"Left";
        anim.SetDuration(c.Duration);
        anim.SetSteps(c.Steps);
        anim.StartValue = 10;
        anim.EndValue = 30;
        StepRecord record;
        Record(anim, record, &control);
        anim.Start();
        ASSERT_TRUE(PumpUntil([&] { return record.Finishes == 1; }));
        EXPECT_EQ(record.Steps.size(), static_cast<std::size_t>(c.ExpectedSteps));
        EXPECT_EQ(record.Values.front(), 10);
        EXPECT_EQ(record.Values.back(), 30);
    }
}

// The fresh object reads back 2.0, 0, 0 and 2 after the negative calls, so each negative value is
// ignored.
TEST_F(AnimationTest, NegativeSettingsAreRefused) {
    FXIntAnim anim(nullptr);
    anim.SetDuration(-1.0f);
    anim.SetSteps(-3);
    anim.SetDelay(-0.5f);
    anim.SetDelayMaxSegment(-1);
    EXPECT_EQ(anim.Duration(), 2.0f);
    EXPECT_EQ(anim.Steps(), 0);
    EXPECT_EQ(anim.Delay(), 0.0f);
    EXPECT_EQ(anim.DelayMaxSegment(), 2);
}

TEST_F(AnimationTest, InverseRunsBackAndPulseReturns) {
    struct Case {
        const char* Name;
        FXAnimationKind Kind;
        bool Inverse;
        int First, Last;
    };
    // Inverse runs 100 down to 0. Pulse and Wobbly go out and come back, ending where they began.
    const Case cases[] = {
        {"inverse", FXAnimationKind::Linear, true, 100, 0},
        {"pulse", FXAnimationKind::Pulse, false, 0, 0},
        {"wobbly", FXAnimationKind::Wobbly, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FXIntAnim anim(nullptr); // no component: values only through CurrentValue and OnStep
        anim.SetDuration(0.1f);
        anim.Kind = c.Kind;
        anim.SetInverse(c.Inverse);
        anim.StartValue = 0;
        anim.EndValue = 100;
        StepRecord record;
        Record(anim, record, nullptr);
        anim.Start();
        ASSERT_TRUE(PumpUntil([&] { return record.Finishes == 1; }));
        EXPECT_EQ(record.Values.front(), c.First);
        EXPECT_EQ(record.Values.back(), c.Last);
    }
}

// One successful run sets Inner's Left to 77. The failed starts below must not add to Starts,
// which is checked after Drain. Plain "Left" is refused because it belongs to Inner, not to
// THolder.
TEST_F(AnimationTest, TwoSegmentNamesAndInvalidNames) {
    THolder holder(nullptr);
    FXIntAnim anim(nullptr);
    anim.SetComponent(&holder);
    anim.PropertyName = L"Inner.Left";
    anim.SetDuration(0.0f);
    anim.EndValue = 77;
    StepRecord record;
    Record(anim, record, holder.Inner);
    anim.Start();
    ASSERT_TRUE(PumpUntil([&] { return record.Finishes == 1; }));
    EXPECT_EQ(holder.Inner->Left(), 77);

    // A name that is missing or not an integer: Start does nothing at all.
    for (const wchar_t* name : {L"Caption", L"Inner.Visible", L"Missing", L"Inner.Missing", L"Left", L""}) {
        anim.PropertyName = name;
        anim.Start();
        EXPECT_EQ(anim.Status(), FXTaskStatus::Stopped);
    }
    // Without a component a current value cannot be read.
    anim.SetComponent(nullptr);
    anim.StartFromCurrent = true;
    anim.Start();
    EXPECT_EQ(anim.Status(), FXTaskStatus::Stopped);
    Drain();
    EXPECT_EQ(record.Starts, 1);
}

TEST_F(AnimationTest, LatencyCompensationSkipsStepsButNeverTheLast) {
    for (const bool canSkip : {true, false}) {
        SCOPED_TRACE(canSkip ? "may skip" : "no skipping");
        FXIntAnim anim(nullptr);
        anim.SetDuration(0.2f);
        anim.SetSteps(20); // 10 ms apart
        anim.LatencyAdjustments = true;
        anim.LatencyCanSkipSteps = canSkip;
        anim.EndValue = 20;
        StepRecord record;
        Record(anim, record, nullptr);
        // The recording handler is copied so the wrapper can call it and then add the delay.
        auto onStep = anim.OnStep;
        // A slow GUI thread: every step takes 35 ms there, three and a half intervals.
        anim.OnStep = [onStep](FXAnimationController* sender, int step, int total) {
            onStep(sender, step, total);
            ::Sleep(35);
        };
        anim.Start();
        ASSERT_TRUE(PumpUntil([&] { return record.Finishes == 1; }, 10000));
        ASSERT_FALSE(record.Steps.empty());
        EXPECT_EQ(record.Steps.back(), 19);
        if (!canSkip) {
            EXPECT_EQ(record.Steps.size(), 20u);
            continue;
        }
        // With skipping, every gap between steps is at least 3 intervals. The loop stops before
        // the final gap, because the jump to step 19 can be shorter.
        EXPECT_LT(record.Steps.size(), 20u);
        for (std::size_t i = 1; i + 1 < record.Steps.size(); ++i)
            EXPECT_GE(record.Steps[i] - record.Steps[i - 1], 3) << "at " << i;
    }
}

// Five seconds makes 500 steps, yet with animation off only step 499 runs, with the end value 9.
// Finish still fires, though Loop is set.
TEST_F(AnimationTest, ControllerJumpsToItsEndWhenTheSystemDoesNotAnimate) {
    SetClientAreaAnimationOverride(false);
    FXIntAnim anim(nullptr);
    anim.SetDelay(5.0f);
    anim.SetDuration(5.0f);
    anim.Loop = true;
    anim.StartValue = 3;
    anim.EndValue = 9;
    StepRecord record;
    Record(anim, record, nullptr);
    anim.Start();
    ASSERT_TRUE(PumpUntil([&] { return record.Finishes == 1; }, 2000));
    EXPECT_EQ(record.Steps, std::vector<int>{499});
    EXPECT_EQ(record.Values, std::vector<int>{9});
}

TEST_F(AnimationTest, StopRestartAndPause) {
    FXIntAnim anim(nullptr);
    anim.SetDuration(2.0f);
    anim.EndValue = 1000;
    StepRecord record;
    Record(anim, record, nullptr);
    anim.Start();
    ASSERT_TRUE(PumpUntil([&] { return record.Steps.size() >= 2; }));
    anim.SetPaused(true);
    EXPECT_EQ(anim.Status(), FXTaskStatus::Paused);
    Drain(30);
    const std::size_t paused = record.Steps.size();
    Drain(100);
    // One step may already be on its way when the pause takes effect; the same holds for Stop
    // below.
    EXPECT_LE(record.Steps.size(), paused + 1); // at most the step already under way
    anim.SetPaused(false);
    ASSERT_TRUE(PumpUntil([&] { return record.Steps.size() >= paused + 3; }));
    anim.Stop();
    EXPECT_EQ(anim.Status(), FXTaskStatus::Stopped);
    const std::size_t stopped = record.Steps.size();
    Drain();
    EXPECT_LE(record.Steps.size(), stopped + 1);
    EXPECT_EQ(record.Finishes, 0);
    // Started again at once: a fresh run from step 0.
    record.Steps.clear();
    anim.Start();
    ASSERT_TRUE(PumpUntil([&] { return !record.Steps.empty(); }));
    EXPECT_EQ(record.Steps.front(), 0);
    anim.Stop();
}

// At 0.03 s each pass has three steps. Indices 0 to 2 rise to 30, and 3 to 5 fall back to 0,
// because LoopInverse reverses every other pass.
TEST_F(AnimationTest, LoopsFlipWhenAskedAndStopOnRequest) {
    FXIntAnim anim(nullptr);
    anim.SetDuration(0.03f);
    anim.Loop = true;
    anim.LoopInverse = true;
    anim.EndValue = 30;
    StepRecord record;
    Record(anim, record, nullptr);
    int loops = 0;
    anim.OnLoop = [&](FXAnimationController*) { ++loops; };
    anim.Start();
    ASSERT_TRUE(PumpUntil([&] { return loops >= 3; }));
    anim.Stop();
    // Passes alternate: 0..30, 30..0, 0..30.
    EXPECT_EQ(record.Values[0], 0);
    EXPECT_EQ(record.Values[2], 30);
    EXPECT_EQ(record.Values[3], 30);
    EXPECT_EQ(record.Values[5], 0);
    EXPECT_EQ(record.Finishes, 0);
}

TEST_F(AnimationTest, HandlersSetDuringARunAreHeard) {
    FXIntAnim anim(nullptr);
    anim.SetDuration(0.1f);
    anim.EndValue = 50;
    int steps = 0, loops = 0, finishes = 0;
    // Nothing is set when the run starts: each handler comes while it goes on.
    anim.Start();
    anim.OnStep = [&](FXAnimationController*, int, int) { ++steps; };
    anim.OnFinish = [&](FXAnimationController*) { ++finishes; };
    ASSERT_TRUE(PumpUntil([&] { return finishes == 1; }));
    EXPECT_GT(steps, 0);
    anim.Loop = true;
    anim.Start();
    anim.OnLoop = [&](FXAnimationController*) { ++loops; };
    ASSERT_TRUE(PumpUntil([&] { return loops > 0; }));
    anim.Stop();
}

// A destroyed animator or target with a running animation: nothing crashes, nothing hangs and
// nothing reaches a freed object, many times over with different timings.
TEST_F(AnimationTest, ASelfFreeingIntAniStoppedByItsOwnCallbackIsFreedToo) {
    // The token is held only by the value callback, so its expiry shows that the self-freeing
    // animator and its callback were destroyed. The callback terminates its own animator at the
    // second value.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    TIntAni* ani = nullptr;
    int values = 0;
    ani = new TIntAni(
        true, TAniKind::akOut, TAniFunctionKind::afkLinear, 0, 100,
        [token, &ani, &values](int) {
            if (++values == 2)
                ani->Terminate();
        },
        nullptr);
    token.reset(); // only the animator's callback holds it now
    ani->Duration = 2000;
    ani->Step = 100;
    ani->Start();
    EXPECT_TRUE(PumpUntil([&] { return watch.expired(); }, 5000));
    EXPECT_EQ(values, 2);
}

// A control that fades itself with self-freeing animators, as buttons do, and cancels them when
// it goes.
class TFadingControl : public FXWindowsControl {
public:
    using FXWindowsControl::FXWindowsControl;
    // Cancelling the shared FFade token stops every animator started by Fade from calling
    // SetOpacity on the destroyed control.
    ~TFadingControl() override { FFade.Cancel(); }
    void Fade() {
        auto* ani = new TIntAni(
            true, TAniKind::akOut, TAniFunctionKind::afkCubic, 0, 100,
            [this](int value) { SetOpacity(value); }, nullptr);
        ani->Duration = 200;
        ani->Step = 40;
        ani->Cancel = FFade;
        ani->Start();
    }

private:
    TIntAniCancel FFade;
};

TEST_F(AnimationTest, AControlDestroyedWhileItsSelfFreeingFadeRunsIsNeverCalledBack) {
    ui::TForm form(nullptr);
    form.SetClientSize(200, 120);
    form.Show();
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        auto* control = new TFadingControl(&form);
        control->SetBoundsRect({10, 10, 150, 90});
        control->SetParent(&form);
        control->Fade();
        // Both animators take a copy of the same FFade, so one Cancel reaches both.
        control->Fade(); // two at once, sharing the token
        // The delay cycles through 0 to 25 ms, so the control is deleted at different points of
        // the fades.
        Drain(round % 6 * 5);
        delete control;
    }
    Drain(300); // the animators end and free themselves; nothing writes into a freed control
}

TEST_F(AnimationTest, DestroyedWhileRunningNeitherCrashesNorHangs) {
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        auto holder = std::make_unique<THolder>(nullptr);
        auto anim = std::make_unique<FXIntAnim>(nullptr);
        anim->SetComponent(holder.get());
        anim->PropertyName = L"Inner.Left";
        anim->SetDuration(0.05f);
        // Every seventh round uses no step count, so the plan comes from the duration.
        anim->SetSteps(round % 7 == 0 ? 0 : 50);
        anim->EndValue = 500;
        // The shared counter lives in the step lambda, so it stays valid whichever object is freed
        // first.
        auto steps = std::make_shared<int>(0);
        anim->OnStep = [steps](FXAnimationController*, int, int) { ++*steps; };
        Seen seen;
        auto ani = MakeIntAni(seen, 50, 25, 0, 100);
        anim->Start();
        ani->Start();
        const int wait = round % 5;
        PumpUntil([&] { return *steps >= wait; }, 200);
        switch (round % 3) {
        case 0: // the animator goes first
            anim.reset();
            break;
        case 1: // the animated component goes first: the animator stops
            holder.reset();
            EXPECT_EQ(anim->Component(), nullptr);
            EXPECT_EQ(anim->Status(), FXTaskStatus::Stopped);
            break;
        default: // the animator is freed by its own step handler
            // The step handler frees its own animator while the step is running. The reset after
            // the wait covers the case where no step came within the timeout.
            anim->OnStep = [&anim](FXAnimationController*, int, int) { anim.reset(); };
            PumpUntil([&] { return !anim; }, 500);
            anim.reset();
            break;
        }
        ani.reset();
        const int stepsAtEnd = *steps;
        const std::size_t valuesAtEnd = seen.Values.size();
        Drain(15);
        // After every teardown order, no step or value may arrive any more.
        EXPECT_EQ(*steps, stepsAtEnd);
        EXPECT_EQ(seen.Values.size(), valuesAtEnd);
    }
}

TEST_F(AnimationTest, LatencyCompensationCountsTheTimeTheValueTakesToWrite) {
    FXAsyncIntAnim anim;
    anim.SetDuration(0.2f);
    anim.SetSteps(20); // 10 ms apart
    anim.LatencyAdjustments = true;
    anim.EndValue = 19;
    std::vector<int> values;
    // A slow write, as a repaint of a big control is: 35 ms, three and a half intervals.
    anim.OnValue = [&](int value) {
        values.push_back(value);
        ::Sleep(35);
    };
    // Start returns only when the run is over, so the checks below see the whole run. Fewer than
    // 12 of the 20 values show that steps were dropped to keep to 0.2 s.
    anim.Start();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 19);
    EXPECT_LT(values.size(), 12u); // steps were skipped to keep to the duration
}

TEST_F(AnimationTest, AsyncAnimRunsOnTheCallingThread) {
    FXAsyncIntAnim anim;
    // With zero duration, eight steps still hand eight values, from 0 to 255.
    anim.SetDuration(0.0f);
    anim.SetSteps(8);
    anim.StartValue = 0;
    anim.EndValue = 255;
    std::vector<int> values;
    int starts = 0, steps = 0, finishes = 0;
    anim.OnValue = [&](int value) { values.push_back(value); };
    anim.OnStart = [&] { ++starts; };
    anim.OnStep = [&] {
        ++steps;
        EXPECT_TRUE(anim.Running());
    };
    anim.OnFinish = [&] { ++finishes; };
    anim.Start(); // returns when the run is over
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(steps, 8);
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values.front(), 0);
    EXPECT_EQ(values.back(), 255);
    EXPECT_EQ(anim.Status(), FXTaskStatus::Stopped);

    // Paused from its own step there is nobody to resume it: the pause is refused.
    values.clear();
    finishes = 0;
    anim.OnStep = [&] {
        anim.SetPaused(true);
        EXPECT_FALSE(anim.Paused());
    };
    anim.Start();
    EXPECT_EQ(values.size(), 8u);
    EXPECT_EQ(finishes, 1);

    // Stopped from its own step: no finish, and it can run again.
    values.clear();
    anim.OnStep = [&] {
        if (values.size() == 3)
            anim.Stop();
    };
    anim.Start();
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(finishes, 1); // none more
    EXPECT_FALSE(anim.Running());
}
