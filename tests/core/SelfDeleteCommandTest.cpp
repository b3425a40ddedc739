/*
 * Checks the cmd argument string that waits about three seconds with ping, then force-deletes the
 * given file and, when a folder is given, removes that folder too. SelfDeleteParameters returns no
 * value for an empty file path and for paths that cmd could read as more than a path, such as
 * those holding a percent sign or a quote.
 */
#include "uninstaller/SelfDeleteCommand.h"

#include <gtest/gtest.h>

using vex::removal::SelfDeleteParameters;

TEST(SelfDeleteCommand, WaitsThenDeletesTheFileAndItsFolder) {
    EXPECT_EQ(SelfDeleteParameters(L"C:\\t\\Sweepkit-ab12\\uninstaller_temp.exe", L"C:\\t\\Sweepkit-ab12"),
              L"/d /c \"ping -n 4 127.0.0.1 >nul & del /f /q \"C:\\t\\Sweepkit-ab12\\uninstaller_temp.exe\" "
              L"& rmdir "
              L"\"C:\\t\\Sweepkit-ab12\"\"");
    // An empty folder leaves out the rmdir step.
    EXPECT_EQ(SelfDeleteParameters(L"C:\\Apps\\Sweepkit.exe", L""),
              L"/d /c \"ping -n 4 127.0.0.1 >nul & del /f /q \"C:\\Apps\\Sweepkit.exe\"\"");
}

TEST(SelfDeleteCommand, PathsThatCmdWouldReadAsCommandsAreRefused) {
    for (const wchar_t* path : {L"C:\\100%\\u.exe", L"C:\\a\"&calc&\"\\u.exe", L""}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(path)));
        EXPECT_FALSE(SelfDeleteParameters(path, L"").has_value());
    }
    EXPECT_FALSE(SelfDeleteParameters(L"C:\\ok\\u.exe", L"C:\\%TEMP%").has_value());
}

// Without /d, cmd first runs the user's "Command Processor" AutoRun command, with the rights of
// whoever started it.
TEST(SelfDeleteCommand, CmdNeverRunsAutoRun) {
    for (const wchar_t* folder : {L"", L"C:\\Windows\\Temp\\Sweepkit-ab12"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(folder)));
        const auto parameters = SelfDeleteParameters(L"C:\\Windows\\Temp\\Sweepkit-ab12\\u.exe", folder);
        ASSERT_TRUE(parameters.has_value());
        // rfind from position 0 returning 0 means the string starts with these switches.
        EXPECT_EQ(parameters->rfind(L"/d /c ", 0), 0u);
    }
}
