/*
 * Checks the wizard's window-free decision functions against tables of inputs and expected
 * results. The tables cover which page follows which, what showing a page sets off, which page
 * controls slide, hide or stay, which navigation button each page has and when Enter presses it,
 * how the timed removal advances, and how texts are formatted. SCOPED_TRACE names the row or page
 * of any failing check, so one broken row does not hide the others.
 */
#include "uninstaller/WizardRules.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vex::wizard;

// NextPageFor ignores Running on the Welcome page: it always names Uninstall, and DecideShowPage
// turns that into Processes. Only on Processes does Running keep the wizard in place, and only
// Success and Error set Finish.
TEST(WizardRules, NextPageFor) {
    struct Case {
        std::uint8_t Page;
        bool Running;
        std::uint8_t Next;
        bool Finish;
    } cases[] = {
        {PageWelcome, false, PageUninstall, false},
        {PageWelcome, true, PageUninstall, false}, // the Uninstall page itself turns into Processes
        {PageProcesses, true, NoPage, false},      // stays while the program runs
        {PageProcesses, false, PageUninstall, false},
        {PageUninstall, false, PageSuccess, false},
        {PageSuccess, false, NoPage, true},
        {PageError, true, NoPage, true},
        {NoPage, false, PageWelcome, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << int(c.Page) << " running " << c.Running);
        const TNextPage next = NextPageFor(c.Page, c.Running);
        EXPECT_EQ(next.Page, c.Next);
        EXPECT_EQ(next.Finish, c.Finish);
    }
}

// DecideShowPage takes the requested page, the page now shown and whether the program runs. For
// example, "uninstall while running" (Uninstall requested over Welcome, running) shows Processes,
// lists processes, starts no removal and slides. Only the very first Welcome page restores the
// check mark.
TEST(WizardRules, ShowPage) {
    struct Case {
        const char* Description;
        std::uint8_t Page, Current;
        bool Running;
        std::uint8_t Shown;
        bool List, Restore, Start, Slide;
    } cases[] = {
        {"nothing", NoPage, PageWelcome, false, NoPage, false, false, false, false},
        {"first page", PageWelcome, NoPage, false, PageWelcome, false, true, false, true},
        {"-start", PageUninstall, NoPage, false, PageUninstall, false, false, true, true},
        {"-start while running", PageUninstall, NoPage, true, PageProcesses, true, false, false, true},
        {"uninstall", PageUninstall, PageWelcome, false, PageUninstall, false, false, true, true},
        {"uninstall while running", PageUninstall, PageWelcome, true, PageProcesses, true, false, false,
         true},
        {"still running: stays in place", PageUninstall, PageProcesses, true, PageProcesses, true, false,
         false, false},
        {"process gone", PageUninstall, PageProcesses, false, PageUninstall, false, false, true, true},
        {"success", PageSuccess, PageUninstall, false, PageSuccess, false, false, false, true},
        {"error", PageError, PageUninstall, true, PageError, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        const TShowPage d = DecideShowPage(c.Page, c.Current, c.Running);
        EXPECT_EQ(d.Shown, c.Shown);
        EXPECT_EQ(d.ListProcesses, c.List);
        EXPECT_EQ(d.RestoreCheckMark, c.Restore);
        EXPECT_EQ(d.StartRemoval, c.Start);
        EXPECT_EQ(d.Slide, c.Slide);
    }
}

// The expected strings pin the tags: Uninstall is tag 3 ("HHNHH"), Welcome 1 and Processes 2
// ("ONHHH"), Error 5 ("HHOHN"), which leaves 4 for Success.
TEST(WizardRules, PagesSlideOverTheOldOneAndTheRestHide) {
    // Every page control's role, for pages 1 to 5, as a string of O(ld), N(ew), H(idden), S(tays).
    auto roles = [](std::uint8_t current, std::uint8_t shown) {
        std::string out;
        for (std::uint8_t tag = 1; tag <= 5; ++tag)
            switch (RoleOf(tag, current, shown)) {
            case TPageRole::Old:
                out += 'O';
                break;
            case TPageRole::New:
                out += 'N';
                break;
            case TPageRole::Hidden:
                out += 'H';
                break;
            case TPageRole::Stays:
                out += 'S';
                break;
            }
        return out;
    };
    // With no current page nothing is marked Old, so the new page slides in alone.
    EXPECT_EQ(roles(NoPage, PageWelcome), "NHHHH");   // first page: nothing to hide behind it
    EXPECT_EQ(roles(NoPage, PageUninstall), "HHNHH"); // "-start"
    EXPECT_EQ(roles(PageWelcome, PageProcesses), "ONHHH");
    EXPECT_EQ(roles(PageProcesses, PageProcesses), "SSSSS"); // shown again: nothing moves
    EXPECT_EQ(roles(PageProcesses, PageUninstall), "HONHH");
    EXPECT_EQ(roles(PageUninstall, PageError), "HHOHN");
}

TEST(WizardRules, NavigationButtonPerPage) {
    struct Case {
        std::uint8_t Page;
        bool Visible;
        const wchar_t* Caption;
    } cases[] = {
        {PageWelcome, true, L"Uninstall"}, {PageProcesses, true, L"Next"}, {PageUninstall, false, L"Next"},
        {PageSuccess, true, L"Close"},     {PageError, true, L"Close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Page));
        const TNavigation nav = NavigationFor(c.Page);
        EXPECT_EQ(nav.Visible, c.Visible);
        EXPECT_EQ(nav.Caption, c.Caption);
    }
    // Enter presses the button only when both arguments hold; the messages tie a false second
    // argument to a running slide and a false first one to the Uninstall page, whose button is
    // hidden.
    EXPECT_TRUE(EnterPresses(true, true));
    EXPECT_FALSE(EnterPresses(true, false)) << "during a slide";
    EXPECT_FALSE(EnterPresses(false, true)) << "on the Uninstall page";
}

namespace {

// Progress and StepsRun are appended to tick by tick; DoneOnTick stays 0 until a tick reports
// Done, which also ends the loop in Simulate.
struct TRun {
    std::vector<int> Progress, StepsRun;
    int DoneOnTick = 0;
};

// Ticks until done, failing the steps in failing.
TRun Simulate(std::vector<int> failing) {
    TRun run;
    int step = 0;
    bool failed = false;
    // At most 10 ticks, so a sequence that never reports Done still ends, with DoneOnTick left at
    // 0.
    for (int tick = 1; tick <= 10 && run.DoneOnTick == 0; ++tick) {
        // The returned Step is fed back as the next tick's step, and failed is carried forward, so
        // this loop plays the role of the wizard's timer.
        const TUninstallTick t = NextUninstallTick(step, failed);
        run.Progress.push_back(t.Progress);
        step = t.Step;
        if (t.Done)
            run.DoneOnTick = tick;
        if (t.RunStep != 0) {
            run.StepsRun.push_back(t.RunStep);
            // A step's failure is recorded only after it runs, so the tick after it is the first
            // to see it; once true, failed stays true.
            for (int f : failing)
                failed = failed || f == t.RunStep;
        }
    }
    return run;
}

} // namespace

TEST(WizardRules, TimedRemoval) {
    const TRun ok = Simulate({});
    // With no failures, four ticks give progress 0, 33, 67 and 100, three steps run, and Done
    // comes on tick 4.
    EXPECT_EQ(ok.Progress, (std::vector<int>{0, 33, 67, 100}));
    EXPECT_EQ(ok.StepsRun, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ok.DoneOnTick, 4);

    // Files left: the record stays for a second run, and the sequence ends a tick early.
    const TRun files = Simulate({2});
    EXPECT_EQ(files.Progress, (std::vector<int>{0, 33, 67}));
    EXPECT_EQ(files.StepsRun, (std::vector<int>{1, 2}));
    EXPECT_EQ(files.DoneOnTick, 3);

    // A failure of step 3, the last one, changes nothing in the sequence, because no step is left
    // for it to skip.
    const TRun record = Simulate({3});
    EXPECT_EQ(record.Progress, (std::vector<int>{0, 33, 67, 100}));
    EXPECT_EQ(record.StepsRun, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(record.DoneOnTick, 4);

    // PageAfterRemoval's argument is whether anything failed: false leads to Success, true to
    // Error.
    EXPECT_EQ(PageAfterRemoval(false), PageSuccess);
    EXPECT_EQ(PageAfterRemoval(true), PageError);
}

TEST(WizardRules, TextsAndFormats) {
    EXPECT_EQ(Formatted(kCaptionFormat, L"Melodeck"), L"Melodeck Uninstaller");
    EXPECT_EQ(Formatted(kTitleFormat, L"Melodeck"), L"Welcome to Melodeck uninstaller");
    EXPECT_EQ(Formatted(L"no name", L"Melodeck"), L"no name");
    // Only the first %s is replaced, and the inserted text is not scanned again: "a%s" into "%s
    // and %s" gives "a%s and %s". A text without %s comes back unchanged.
    EXPECT_EQ(Formatted(L"%s and %s", L"a%s"), L"a%s and %s");
}
