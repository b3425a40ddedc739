/*
 * Runs console_child.exe in several modes and compares the bytes that reach this test's pipe.
 * "force" always writes, "auto" writes only when cmd.exe started it, and "parent" prints its
 * parent's path.
 */
#include "common/Vex.Windows.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {
std::wstring Child() {
    return L"\"" + HelperPath(L"console_child.exe") + L"\"";
}
// The second line ends in non-ASCII bytes, so the output must pass through as bytes, unchanged.
const char kLines[] = "(!) first line\r\n<!> second line \xc3\xa9\r\nthird line\r\n";
} // namespace

TEST(Console, ForcedLinesReachTheParentsPipeInOrder) {
    const auto result = RunAndCapture(Child() + L" force");
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0u);
    EXPECT_EQ(result.Output, kLines);
}

TEST(Console, StartedFromCmdTheLinesAppearWithoutForce) {
    // The whole child command is quoted for cmd /c, so cmd becomes the child's parent.
    const auto result =
        RunAndCapture(L"\"" + vex::SystemProgramPath(L"cmd.exe") + L"\" /c \"" + Child() + L" auto\"");
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.Output, kLines);
}

TEST(Console, StartedFromAnotherProgramNothingIsWritten) {
    const auto result = RunAndCapture(Child() + L" auto");
    ASSERT_TRUE(result.Finished);
    // Exit code 1 is how the child reports that it wrote nothing.
    EXPECT_EQ(result.ExitCode, 1u);
    EXPECT_EQ(result.Output, "");
}

TEST(Console, ParentProcessNameIsTheFullPath) {
    const auto result = RunAndCapture(Child() + L" parent");
    ASSERT_TRUE(result.Finished);
    wchar_t self[MAX_PATH]{};
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring expected(self, length);
    std::string output = result.Output;
    ASSERT_GE(output.size(), 2u);
    // Drops the trailing "\r\n" before comparing.
    output.resize(output.size() - 2);
    EXPECT_EQ(output.size(), expected.size());
    // Each byte is widened as a char, so this holds only for an ASCII path; the comparison ignores
    // case.
    EXPECT_EQ(::CompareStringOrdinal(std::wstring(output.begin(), output.end()).c_str(), -1, expected.c_str(),
                                     -1, TRUE),
              CSTR_EQUAL);
}
