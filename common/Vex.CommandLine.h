#pragma once
// The program's own switches ("-name" or "/name", any letter case, no values) and passing
// its arguments on to another process.
#include <string>
#include <string_view>

#include "CommandLineRules.h"

namespace vex {

// The process's arguments as the system splits them; index 0 is the program.
cmdline::Arguments ProcessArguments();

int ParamCount();
// A leading "/" is given back as "-".
std::wstring ParamAt(int index);
// Index of the switch, or -1; name is lower case.
int FindParameter(std::wstring_view name);
bool HasParameter(std::wstring_view name);
// Arguments 1..n, quoted so that the receiving process gets them back unchanged.
std::wstring GetParameters();

} // namespace vex
