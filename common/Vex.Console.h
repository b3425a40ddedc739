#pragma once
// Status lines from a GUI program to the console of the shell that started it (or to the
// pipe or file its standard output was given).
#include <string>
#include <string_view>

namespace vex {

class sysconsole {
public:
    static std::wstring GetParentProcessName();
    // Started from cmd.exe or powershell.exe.
    static bool ConsoleCalled();
    static bool Connect(bool force);
    // Writes text and a line break; raises EOSError when the output refuses it.
    static void QuickOutput(std::wstring_view text);
    static void Disconnect();
    static bool Connected() { return FConnected; }

private:
    static inline bool FConnected = false;
};

} // namespace vex
