/*
 * Tests the progress bar's value slide, the priority of its worker threads, and the running
 * segment of the intermediate kind. It also covers the paused and error colours, published
 * properties, and reset. Bars come from MakeProgress on a FormFixture form, 20 high at (10, 40).
 * Tests watch painting through OnPaintBuffer, read FilledRect and FinishedBuffer, and pump with
 * PumpUntil while animations run. Setting Animations to false makes value changes take effect at
 * once.
 */
#include "toolkit/Lumo.Progress.h"
#include "tests/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <algorithm>
#include <vector>

using namespace lumo;
using controlstest::FormFixture;
using controlstest::ThemeScope;
using uitest::PumpUntil;

namespace {

FXProgress* MakeProgress(ui::TForm& form, int width) {
    auto* bar = new FXProgress(&form);
    bar->SetBounds(10, 40, width, 20);
    bar->SetParent(&form);
    return bar;
}

} // namespace

TEST(Progress, ValueSlidesToItsWidthIn25Steps) {
    FormFixture f(460, 120);
    FXProgress* bar = MakeProgress(f.Form, 423);
    bar->Animations = false;
    bar->SetValue(33);
    // Without animation the fill is 423 * 33 / 100 = 139.59, kept as 139.
    EXPECT_EQ(bar->FilledRect().Width(), 139);

    std::vector<int> widths;
    // OnPaintBuffer records the filled width at each paint, so every frame of the slide is seen.
    bar->OnPaintBuffer = [&](FXWindowsControl&) { widths.push_back(bar->FilledRect().Width()); };
    bar->Animations = true;
    bar->SetValue(67);
    EXPECT_TRUE(bar->ValueAnimating());
    ASSERT_TRUE(PumpUntil([&] { return !bar->ValueAnimating(); }, 5000));
    // At least 26 paints are expected: the starting frame plus 25 steps, ending at 423 * 67 / 100
    // = 283.
    ASSERT_GE(widths.size(), 26u);
    EXPECT_EQ(widths.front(), 139);
    EXPECT_EQ(widths.back(), 283);
    for (size_t i = 1; i < widths.size(); ++i)
        EXPECT_GE(widths[i], widths[i - 1]) << i;
    EXPECT_EQ(bar->FilledRect().Width(), 283);
    EXPECT_EQ(controlstest::ReadAccessible(bar->Handle()).Value, L"67%");

    widths.clear();
    // 101 and -1 change nothing, and 67 is already the value, so no paint happens.
    bar->SetValue(101);
    bar->SetValue(-1);
    bar->SetValue(67);
    EXPECT_TRUE(widths.empty());
    EXPECT_EQ(bar->Value(), 67);
}

namespace {

// Threads of this process that run at the lowest priority.
int LowestPriorityThreads() {
    // The snapshot lists threads of every process, so entries are filtered by owner. The function
    // returns -1 if the snapshot fails, and threads that cannot be opened are not counted.
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != ::GetCurrentProcessId())
            continue;
        if (const HANDLE thread = ::OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID)) {
            // The comparison adds 1 or 0.
            count += ::GetThreadPriority(thread) == THREAD_PRIORITY_LOWEST;
            ::CloseHandle(thread);
        }
    }
    ::CloseHandle(snapshot);
    return count;
}

} // namespace

TEST(Progress, WorkersRunAtTheLowestPriority) {
    FormFixture f(460, 120);
    FXProgress* bar = MakeProgress(f.Form, 423);
    // The count is taken before the slide, so a rise means the bar started a lowest-priority
    // thread.
    const int before = LowestPriorityThreads();
    bar->SetValue(80);
    ASSERT_TRUE(bar->ValueAnimating());
    EXPECT_TRUE(
        uitest::PumpUntil([&] { return LowestPriorityThreads() > before || !bar->ValueAnimating(); }, 2000));
    EXPECT_GT(LowestPriorityThreads(), before);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !bar->ValueAnimating(); }, 3000));
    // The intermediate kind must start such a thread too.
    bar->SetProgressKind(FXProgressKind::Intermediate);
    ASSERT_TRUE(bar->IntermediateRunning());
    EXPECT_TRUE(uitest::PumpUntil([&] { return LowestPriorityThreads() > before; }, 2000));
    bar->SetProgressKind(FXProgressKind::Normal);
}

TEST(Progress, IntermediateSegmentRunsAndWraps) {
    FormFixture f(360, 120);
    FXProgress* bar = MakeProgress(f.Form, 300);
    std::vector<ui::TRect> segments;
    bar->OnPaintBuffer = [&](FXWindowsControl&) {
        if (bar->ProgressKind() == FXProgressKind::Intermediate)
            segments.push_back(bar->FilledRect());
    };
    bar->SetProgressKind(FXProgressKind::Intermediate);
    EXPECT_TRUE(bar->IntermediateRunning());
    ASSERT_TRUE(PumpUntil(
        [&] { return !segments.empty() && segments.back().Width() == 100 && segments.size() > 40; }, 10000));
    bar->SetProgressKind(FXProgressKind::Normal);
    EXPECT_FALSE(bar->IntermediateRunning());

    // Skip the frame drawn when the kind changed: from the first step on, a third of the bar
    // moving 10 a step, then 137 pixels moving 15.
    bool sawWide = false;
    // Starting at 2 skips the pair that includes frame 0. On this 300-wide bar, the short segment
    // is 100.
    for (size_t i = 2; i < segments.size(); ++i) {
        const ui::TRect& a = segments[i - 1];
        const ui::TRect& b = segments[i];
        if (b.Left < a.Left)
            continue; // re-entered from the left
        if (b.Width() == 100) {
            EXPECT_EQ(b.Left - a.Left, 10) << i;
        } else if (b.Width() == 137) {
            EXPECT_EQ(b.Left - a.Left, 15) << i;
            sawWide = true;
        } else {
            ADD_FAILURE() << "segment of " << b.Width();
        }
    }
    EXPECT_TRUE(sawWide);
    const size_t count = segments.size();
    // After switching back to Normal, no new frames may arrive for 100 ms.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(segments.size(), count); // stopped
}

TEST(Progress, PausedAndErrorColours) {
    struct Case {
        const char* Name;
        bool Dark;
        FXProgressKind Kind;
        TColor Fill;
    };
    const Case cases[] = {
        {"dark paused", true, FXProgressKind::Paused, 0x00E1FC},
        {"dark error", true, FXProgressKind::Error, 0xA499FF},
        {"light paused", false, FXProgressKind::Paused, 0x005D9D},
        {"light error", false, FXProgressKind::Error, 0x1C2BC4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ThemeScope theme(c.Dark);
        FormFixture f(260, 100);
        FXProgress* bar = MakeProgress(f.Form, 200);
        bar->Animations = false;
        bar->SetValue(50);
        bar->SetProgressKind(c.Kind);
        // Value 50 fills 0..100 of the 200-wide bar, so x 50 is in the fill and x 150 is in the
        // track.
        EXPECT_EQ(bar->FinishedBuffer().Pixel(50, 10), c.Fill);
        // The track beyond the filled part is the other theme's interior.
        EXPECT_EQ(bar->FinishedBuffer().Pixel(150, 10), c.Dark ? 0xFBFBFB : 0x2B2B2B);
    }
}

TEST(Progress, ValueAndOpacityByPublishedName) {
    FormFixture f;
    FXProgress* bar = MakeProgress(f.Form, 200);
    bar->Animations = false;
    const ui::TPublishedProperty* value = bar->Published().Find(L"value");
    ASSERT_NE(value, nullptr);
    // The property takes a 64-bit integer, and setting it reaches Value.
    value->Set(*bar, ui::TPropValue(std::int64_t{40}));
    EXPECT_EQ(bar->Value(), 40);
    EXPECT_NE(bar->Published().Find(L"Opacity"), nullptr); // the base's list still counts
}

TEST(Progress, ResetAndZeroSize) {
    FormFixture f;
    FXProgress* bar = MakeProgress(f.Form, 200);
    bar->Animations = false;
    bar->SetValue(80);
    bar->SetProgressKind(FXProgressKind::Intermediate);
    // Reset clears the value and stops the intermediate segment.
    bar->Reset();
    EXPECT_FALSE(bar->IntermediateRunning());
    EXPECT_EQ(bar->Value(), 0);

    // At zero size, kind changes and an animated slide must still finish, with the fill staying 0
    // wide.
    bar->SetBounds(0, 0, 0, 0);
    bar->SetProgressKind(FXProgressKind::Normal);
    bar->SetProgressKind(FXProgressKind::Intermediate);
    PumpUntil([] { return false; }, 100);
    bar->Animations = true;
    bar->SetValue(50);
    EXPECT_TRUE(PumpUntil([&] { return !bar->ValueAnimating(); }, 5000));
    EXPECT_EQ(bar->FilledRect().Width(), 0);
}

TEST(Progress, ResetDuringASlideStaysAtZero) {
    FormFixture f(460, 120);
    FXProgress* bar = MakeProgress(f.Form, 423);
    bar->SetValue(80);
    // Waits until the slide has painted some fill before resetting.
    ASSERT_TRUE(PumpUntil([&] { return bar->FilledRect().Width() > 0; }, 3000));
    bar->Reset();
    EXPECT_FALSE(bar->ValueAnimating());
    // Longer than the slide would have taken: the bar shows nothing filled all the while.
    int widest = 0;
    // Pumps for 1.2 seconds, keeping the widest fill seen.
    const ULONGLONG until = ::GetTickCount64() + 1200;
    PumpUntil([&] {
        widest = std::max(widest, bar->FilledRect().Width());
        return ::GetTickCount64() > until;
    });
    EXPECT_EQ(widest, 0);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_FALSE(bar->ValueAnimating());
}
