// A GUI child that reports to the console it was started from:
//   force   connects whatever its parent is, writes three lines
//   auto    writes three lines only when started from a command shell
//   parent  writes its parent's path
#include "common/Vex.Console.h"

#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t* commandLine, int) {
    const std::wstring mode = commandLine ? commandLine : L"";
    if (mode == L"force")
        vex::sysconsole::Connect(true);
    if (mode == L"parent") {
        vex::sysconsole::Connect(true);
        vex::sysconsole::QuickOutput(vex::sysconsole::GetParentProcessName());
        return 0;
    }
    vex::sysconsole::QuickOutput(L"(!) first line");
    vex::sysconsole::QuickOutput(L"<!> second line \u00e9");
    vex::sysconsole::QuickOutput(L"third line");
    return vex::sysconsole::Connected() ? 0 : 1;
}
