/*
 * Answers queries about this process's switches by re-reading and re-splitting the system command
 * line on every call, keeping no state between calls, and hands the matching and quoting work to
 * the cmdline rules.
 */
#include "Vex.CommandLine.h"

#include "WinHandles.h"

#include <shellapi.h>

namespace vex {

cmdline::Arguments ProcessArguments() {
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    UniqueLocalMemory owner(argv);
    cmdline::Arguments args;
    // The argv test leaves the list empty when splitting fails.
    for (int i = 0; argv && i < count; ++i)
        args.emplace_back(argv[i]);
    return args;
}

int ParamCount() {
    // Index 0 is the program, so no arguments gives 0 and a failed split gives -1.
    return static_cast<int>(ProcessArguments().size()) - 1;
}

std::wstring ParamAt(int index) {
    const auto args = ProcessArguments();
    if (index < 0 || static_cast<std::size_t>(index) >= args.size())
        return {};
    return cmdline::NormaliseSwitchPrefix(args[static_cast<std::size_t>(index)]);
}

int FindParameter(std::wstring_view name) {
    return cmdline::FindParameterIn(ProcessArguments(), name);
}

bool HasParameter(std::wstring_view name) {
    return FindParameter(name) != -1;
}

std::wstring GetParameters() {
    return cmdline::JoinParameters(ProcessArguments());
}

} // namespace vex
