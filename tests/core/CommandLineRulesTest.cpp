/*
 * Tests the command-line helpers: finding a switch, joining arguments into one line, quoting a
 * single argument, and splitting a line into arguments. The quoting cases are checked as a round
 * trip, in which each quoted form is split again and must give back the original argument.
 */
#include "common/CommandLineRules.h"

#include <gtest/gtest.h>

using namespace vex::cmdline;

TEST(CommandLineRules, SwitchMatching) {
    const Arguments args = {L"prog.exe", L"tray",    L"--tray", L"-",
                            L"/DEBUG",   L"-Silent", L"-trayx", L"-tray"};
    // A switch matches with a single '-' or '/' prefix, in any letter case; the bare word, "--", a
    // lone "-" and longer words do not match.
    EXPECT_EQ(FindParameterIn(args, L"debug"), 4);
    EXPECT_EQ(FindParameterIn(args, L"silent"), 5);
    EXPECT_EQ(FindParameterIn(args, L"tray"), 7); // not the bare word, the doubled prefix or a longer word
    EXPECT_EQ(FindParameterIn(args, L"help"), -1);
    EXPECT_EQ(FindParameterIn({L"/tray"}, L"tray"), -1); // index 0 is the program
}

TEST(CommandLineRules, JoinNormalisesPrefixesAndQuotesOnlyWhenNeeded) {
    // The program name is dropped, a '/' prefix is rewritten as '-', and only arguments that
    // contain a space are quoted.
    EXPECT_EQ(JoinParameters({L"p"}), L"");
    EXPECT_EQ(JoinParameters({L"p", L"/Silent", L"C:\\Program Files\\Melodeck", L"x"}),
              L"-Silent \"C:\\Program Files\\Melodeck\" x");
    EXPECT_EQ(JoinParameters({L"p", L"a\\b\\"}), L"a\\b\\"); // no quotes: backslashes stay literal
}

TEST(CommandLineRules, QuotingFollowsTheSplittingRules) {
    struct Case {
        const wchar_t* Argument;
        const wchar_t* Quoted;
    } cases[] = {
        {L"", L"\"\""},
        {L"a b", L"\"a b\""},
        {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
        {L"C:\\Dir With Space\\", L"\"C:\\Dir With Space\\\\\""},
        {L"x\\\"y", L"\"x\\\\\\\"y\""},
        {L"tab\there", L"\"tab\there\""},
    };
    // Backslashes are doubled only before a quote, including the closing one, so a trailing
    // backslash does not escape the closing quote.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Argument)));
        EXPECT_EQ(QuoteArgument(c.Argument), c.Quoted);
        // The round trip proves that the quoting agrees with the splitter.
        const Arguments back = SplitCommandLine(std::wstring(L"p ") + c.Quoted);
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[1], c.Argument);
    }
}

TEST(CommandLineRules, SplitsLikeTheSystem) {
    struct Case {
        const wchar_t* Line;
        Arguments Args;
    } cases[] = {
        {L"\"C:\\Program Files\\a.exe\" -x", {L"C:\\Program Files\\a.exe", L"-x"}},
        {L"a.exe  one\ttwo ", {L"a.exe", L"one", L"two"}},
        {L"a.exe \"\" b", {L"a.exe", L"", L"b"}},
        {L"a.exe a\\\\\\b d\"e f\"g h", {L"a.exe", L"a\\\\\\b", L"de fg", L"h"}},
        {L"a.exe a\\\\\\\"b c d", {L"a.exe", L"a\\\"b", L"c", L"d"}},
        {L"a.exe a\\\\\\\\\"b c\" d e", {L"a.exe", L"a\\\\b c", L"d", L"e"}},
        {L"a.exe \"a\"\"b\"", {L"a.exe", L"a\"b"}},
    };
    // 2n backslashes before a quote give n backslashes and toggle quoting; 2n+1 give n backslashes
    // and a literal quote; other backslashes stay literal; a doubled quote inside quotes gives one
    // quote.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Line)));
        EXPECT_EQ(SplitCommandLine(c.Line), c.Args);
    }
}
