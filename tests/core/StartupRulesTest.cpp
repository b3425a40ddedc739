/*
 * Checks the uninstaller's start-up decisions: whether to restart elevated, move to a temporary
 * copy or continue. It also checks the command lines of those restarts, which install record a
 * process with rights reads, and where the temporary copy is placed.
 */
#include "uninstaller/StartupRules.h"

#include <gtest/gtest.h>

using namespace vex::startup;

TEST(StartupRules, ElevationComesBeforeTheHandOver) {
    struct Case {
        const char* Description;
        bool NeedsElevation, HelpAsked, InInstalledFolder;
        TStartStep Expected;
    } cases[] = {
        {"all users, no rights, in the installed folder", true, false, true, TStartStep::Elevate},
        {"all users, no rights, elsewhere", true, false, false, TStartStep::Elevate},
        {"with rights, in the installed folder", false, false, true, TStartStep::Relocate},
        {"with rights, elsewhere", false, false, false, TStartStep::Continue},
        {"help needs no rights", true, true, true, TStartStep::Relocate},
        {"help elsewhere", true, true, false, TStartStep::Continue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        // Elevation is chosen whenever it is needed and no help was asked for. Otherwise, running
        // from the installed folder leads to relocation, and running anywhere else leads to
        // continuing.
        EXPECT_EQ(NextStartStep(c.NeedsElevation, c.HelpAsked, c.InInstalledFolder), c.Expected);
    }
}

TEST(StartupRules, CommandLinesOfTheRestarts) {
    // "-alluser" is what makes the process with rights read only the all-users record.
    EXPECT_EQ(ElevatedParameters(L"-silent \"with space\" -x"), L"-alluser -force -silent \"with space\" -x");
    // The prefix keeps its trailing space even when there are no other arguments.
    EXPECT_EQ(ElevatedParameters(L""), L"-alluser -force ");
    EXPECT_EQ(HandOverParameters(L"-alluser -force -silent"), L"-auto-delete -alluser -force -silent");
}

TEST(StartupRules, AProcessWithRightsReadsOnlyTheAllUsersRecord) {
    EXPECT_FALSE(ReadsOnlyAllUsersRecord(false, false)) << "the user's own run: per-user first";
    EXPECT_TRUE(ReadsOnlyAllUsersRecord(true, false)) << "restarted for the all-users install";
    EXPECT_TRUE(ReadsOnlyAllUsersRecord(false, true)) << "started with rights by other means";
    EXPECT_TRUE(ReadsOnlyAllUsersRecord(true, true));
}

TEST(StartupRules, AProcessWithRightsCopiesItselfIntoTheSystemsTemporaryFolder) {
    // With rights, the parent is the Temp folder under the Windows folder, joined by a single
    // backslash whether or not the Windows path ends with one. Without rights, the user's temp
    // folder gains a trailing backslash.
    EXPECT_EQ(TempCopyParent(true, L"C:\\Windows", L"C:\\Users\\u\\AppData\\Local\\Temp\\"),
              L"C:\\Windows\\Temp\\");
    EXPECT_EQ(TempCopyParent(true, L"C:\\Windows\\", L""), L"C:\\Windows\\Temp\\");
    EXPECT_EQ(TempCopyParent(false, L"C:\\Windows", L"C:\\Users\\u\\AppData\\Local\\Temp"),
              L"C:\\Users\\u\\AppData\\Local\\Temp\\");
}
