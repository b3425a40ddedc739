/*
 * Tests the command-line helpers against Windows' own parsing. Arguments joined by JoinParameters
 * are split again by CommandLineToArgvW and by SplitCommandLine, and a helper child reports how it
 * read its switches.
 */
#include "common/CommandLineRules.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <shellapi.h>

using namespace vex;

namespace {

// CommandLineToArgvW returns one LocalAlloc block; UniqueLocalMemory frees it on return, after
// Arguments has copied the strings.
cmdline::Arguments SystemSplit(const std::wstring& line) {
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(line.c_str(), &count);
    UniqueLocalMemory owner(argv);
    return cmdline::Arguments(argv, argv + count);
}

} // namespace

TEST(CommandLine, QuotedArgumentsRoundTripThroughTheSystemSplitter) {
    // Covers the quoting edge cases: a trailing backslash, an empty argument, embedded quotes,
    // backslashes before a quote, and a tab.
    const cmdline::Arguments args = {L"prog.exe", L"C:\\Program Files\\Melodeck\\",
                                     L"",         L"say \"hi\"",
                                     L"x\\\\\"y", L"trailing\\",
                                     L"/Silent",  L"tab\tin",
                                     L"plain"};
    const auto back = SystemSplit(L"prog.exe " + cmdline::JoinParameters(args));
    ASSERT_EQ(back.size(), args.size());
    // Index 0 is skipped, and "/Silent" comes back with its prefix normalised.
    for (std::size_t i = 1; i < args.size(); ++i)
        EXPECT_EQ(back[i], cmdline::NormaliseSwitchPrefix(args[i])) << i;
    // Our splitter agrees with the system's on the same line.
    EXPECT_EQ(cmdline::SplitCommandLine(L"prog.exe " + cmdline::JoinParameters(args)), back);
}

TEST(CommandLine, AChildSeesItsSwitchesAndPassesItsArgumentsOn) {
    const auto result =
        testsupport::RunAndCapture(L"\"" + testsupport::HelperPath(L"test_child.exe") +
                                   L"\" params /TRAY --debug \"C:\\Program Files\\x\" -Silent");
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0u);
    // /TRAY is passed on as -TRAY; count=5 counts the arguments after the program name.
    EXPECT_EQ(result.Output, "params -TRAY --debug \"C:\\Program Files\\x\" -Silent\r\n"
                             "tray=1\r\ndebug=0\r\nsilent=1\r\ncount=5\r\n");
}
