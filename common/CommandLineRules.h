#pragma once
// Switch matching and argument quoting over an argument vector whose index 0 is the
// program path. Pure text logic; the Windows layer feeds it the process's own arguments.
#include <string>
#include <string_view>
#include <vector>

namespace vex::cmdline {

using Arguments = std::vector<std::wstring>;

// A leading "/" becomes "-".
std::wstring NormaliseSwitchPrefix(std::wstring_view argument);

// Index (from 1) of the first argument that is "-"/"/" followed by exactly name in any
// ASCII letter case; -1 when there is none.
int FindParameterIn(const Arguments& args, std::wstring_view name);

// One argument, quoted only when needed, so that CommandLineToArgvW gives it back unchanged.
std::wstring QuoteArgument(std::wstring_view argument);

// Arguments 1..n, prefix-normalised and quoted, joined by single spaces.
std::wstring JoinParameters(const Arguments& args);

// The argument vector that CommandLineToArgvW makes of a command line.
Arguments SplitCommandLine(std::wstring_view commandLine);

} // namespace vex::cmdline
