/*
 * Checks small decision rules of a browser shell: which status codes get a name and still show the
 * page, which home and update addresses are accepted, and when the daily update check is due. It
 * also covers how extension folders are synced with the known list, how a stored zoom becomes a
 * slider position, and how many browser recoveries a minute allows.
 */
#include "shell/ShellRules.h"

#include <gtest/gtest.h>

#include <limits>

using namespace melodeck;

TEST(ErrorStatusNames, EveryStatusHasItsTextAndOnlyZeroAndNineShowThePage) {
    const struct {
        int Status;
        const wchar_t* Name;
    } cases[] = {
        {0, L""},
        {1, L"CERTIFICATE_COMMON_NAME_IS_INCORRECT"},
        {5, L"CERTIFICATE_IS_INVALID"},
        {7, L"TIMEOUT"},
        {9, L""},
        {12, L"CANNOT_CONNECT"},
        {13, L"HOST_NAME_NOT_RESOLVED"},
        {18, L"VALID_PROXY_AUTHENTICATION_REQUIRED"},
        {19, L"An unknown error has occured"},
        {-1, L"An unknown error has occured"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorStatusName(c.Status), c.Name) << c.Status;
        // Only 0 and 9 have empty names, and exactly those two show the page. Codes outside the
        // table, such as 19 or -1, fall back to the generic text.
        EXPECT_EQ(ShowsPage(c.Status), c.Status == 0 || c.Status == 9) << c.Status;
    }
}

TEST(HomeAddress, HttpsAnywhereButPlainHttpOnlyOnLoopback) {
    const struct {
        const wchar_t* Url;
        bool Accepted;
    } cases[] = {
        {L"https://music.example.com/", true},
        {L"https://music.example.com/app/", true},
        {L"https://music.example.com", false},
        {L"http://127.0.0.1:8931/", true},
        {L"http://localhost/", true},
        {L"http://music.example.com/", false},
        {L"http://127.0.0.1.evil.test/", false},
        {L"http://127.0.0.1:80x/", false},
        {L"https://user@evil.test/", false},
        {L"file:///C:/", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceptableHomeUrl(c.Url), c.Accepted) << testing::PrintToString(std::wstring(c.Url));
    // The prefix test is case-sensitive, so a host in capitals does not match, and an empty home
    // matches nothing.
    EXPECT_TRUE(StartsWithHome(L"https://m.example/library", L"https://m.example/"));
    EXPECT_FALSE(StartsWithHome(L"https://M.example/library", L"https://m.example/"));
    EXPECT_FALSE(StartsWithHome(L"", L""));
}

TEST(ShellRules, OnlyALoopbackHttpsVersionServiceReplacesTheMakers) {
    const struct {
        const wchar_t* Url;
        bool Accepted;
    } cases[] = {
        {L"https://127.0.0.1:8932/answer?version=1.3", true},
        {L"https://localhost/", true},
        {L"http://127.0.0.1:8932/", false},
        {L"https://127.0.0.1.evil.example/", false},
        {L"https://127.0.0.1@evil.example/", false},
        {L"https://127.0.0.1:80x/", false},
        {L"https://api.example/", false},
        {L"https://127.0.0.1", false},
    };
    // Unlike the home address, the update endpoint refuses plain http even on loopback.
    for (const auto& c : cases)
        EXPECT_EQ(AcceptableLocalUpdateEndpoint(c.Url), c.Accepted)
            << testing::PrintToString(std::wstring(c.Url));
}

TEST(DailyUpdateCheck, DueAfterAWholeDayEitherWayOrWhenNeverMade) {
    // Times are days held as doubles, so 2.0 / 24 is two hours. A gap of at least one whole day in
    // either direction, or a last check of 0, makes the check due.
    const double now = 46000.5;
    const struct {
        double Last;
        bool Due;
    } cases[] = {
        {0, true},
        {now - 2.0 / 24, false}, // two hours ago
        {now - 25.0 / 24, true}, // 25 hours ago
        {now - 1.0, true},       // exactly a day
        {now + 3.0, true},       // the clock was set back
        {now + 2.0 / 24, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateCheckDue(c.Last, now), c.Due) << c.Last;
}

TEST(ExtensionSyncPlan, InstallsNewFoldersRemovesGoneNamesAndReportsChange) {
    using V = std::vector<std::wstring>;
    {
        SCOPED_TRACE("a new folder is installed and appended");
        // The first argument is the known list and the second the folders found. New names are
        // appended after the kept ones, and names compare case-sensitively.
        const auto plan = PlanExtensionSync({L"a"}, {L"a", L"abc"});
        EXPECT_EQ(plan.Install, V{L"abc"});
        EXPECT_EQ(plan.Remove, V{});
        EXPECT_EQ(plan.Known, (V{L"a", L"abc"}));
        EXPECT_TRUE(plan.Changed);
    }
    {
        SCOPED_TRACE("a gone folder is removed by its name");
        const auto plan = PlanExtensionSync({L"abc", L"b"}, {L"b"});
        EXPECT_EQ(plan.Remove, V{L"abc"});
        EXPECT_EQ(plan.Known, V{L"b"});
        EXPECT_TRUE(plan.Changed);
    }
    {
        SCOPED_TRACE("a rename in letter case only is a removal and an install");
        const auto plan = PlanExtensionSync({L"abc"}, {L"ABC"});
        EXPECT_EQ(plan.Install, V{L"ABC"});
        EXPECT_EQ(plan.Remove, V{L"abc"});
        EXPECT_EQ(plan.Known, V{L"ABC"});
    }
    {
        SCOPED_TRACE("an empty line asks for one removal with an empty identifier");
        const auto plan = PlanExtensionSync({L"", L"a"}, {L"a"});
        EXPECT_EQ(plan.Remove, V{L""});
        EXPECT_EQ(plan.Known, V{L"a"});
    }
    {
        SCOPED_TRACE("nothing changed");
        const auto plan = PlanExtensionSync({L"a", L"b"}, {L"b", L"a"});
        // Order is not compared, so the same names in another order count as no change.
        EXPECT_FALSE(plan.Changed);
        EXPECT_TRUE(plan.Install.empty() && plan.Remove.empty());
    }
}

TEST(StoredZoom, IsLimitedBeforeItBecomesASliderPosition) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double Stored;
        double Zoom;
        int Position;
    } cases[] = {
        {0.5, 0.5, 50},
        {1.25, 1.25, 125},
        {2.125, 2.125, 212},
        {2.375, 2.375, 238},
        {4.0, 4.0, 400},
        {9.0, 4.0, 400},
        {0.0, 0.5, 50},
        {-3.0, 0.5, 50},
        {1e300, 4.0, 400},
        {-1e300, 0.5, 50},
        {std::numeric_limits<double>::max(), 4.0, 400},
        {nan, 1.0, 100},
        {inf, 1.0, 100},
        {-inf, 1.0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        EXPECT_EQ(LimitZoom(c.Stored), c.Zoom);
        // The zoom is clamped to 0.5..4.0, and NaN or infinity becomes 1.0. The position is the
        // zoom times 100, rounded half to even, so 2.125 gives 212 and 2.375 gives 238.
        EXPECT_EQ(ZoomSliderPosition(c.Stored), c.Position);
    }
}

TEST(BrowserRecoveryBudget, ThreeRecoveriesInAnyMinuteAndEachFailedKindNamed) {
    TRecoveryBudget budget;
    const struct {
        unsigned long long AtMs;
        bool Allowed;
    } steps[] = {
        {1000, true},  {2000, true},   {30000, true},  {60999, false}, // three within the minute
        {61000, true},                                                 // the first has aged out
        {62000, true}, {62001, false}, {89999, false},                 // 30000, 61000, 62000 count
        {90000, true},                                                 // 30000 aged out
    };
    for (const auto& step : steps)
        EXPECT_EQ(budget.Take(step.AtMs), step.Allowed) << step.AtMs;

    EXPECT_EQ(ProcessFailedName(0), L"BROWSER_PROCESS_EXITED");
    EXPECT_EQ(ProcessFailedName(1), L"RENDER_PROCESS_EXITED");
    EXPECT_EQ(ProcessFailedName(2), L"RENDER_PROCESS_UNRESPONSIVE");
    // Kinds past the three named ones share the generic name.
    EXPECT_EQ(ProcessFailedName(7), L"PROCESS_FAILED");
}
