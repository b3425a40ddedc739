// A console child for process tests:
//   wait <event>        waits (at most 60 s) until the named event is set
//   touch <file>        creates the file
//   params              prints GetParameters() and the switches it sees, one per line
//   args                prints each argument as the system split it, one per line
#include "common/Utf.h"
#include "common/Vex.CommandLine.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {
void Print(const std::wstring& line) {
    std::printf("%s\n", vex::text::ToUtf8(line).c_str());
}
} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return 2;
    const std::wstring mode = argv[1];
    if (mode == L"wait" && argc > 2) {
        HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, argv[2]);
        const DWORD waited = ::WaitForSingleObject(event, 60000);
        return waited == WAIT_OBJECT_0 ? 0 : 3;
    }
    if (mode == L"touch" && argc > 2) {
        HANDLE file = ::CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 4;
        ::CloseHandle(file);
        return 0;
    }
    if (mode == L"params") {
        Print(vex::GetParameters());
        for (const wchar_t* name : {L"tray", L"debug", L"silent"})
            Print(std::wstring(name) + L"=" + (vex::HasParameter(name) ? L"1" : L"0"));
        Print(L"count=" + std::to_wstring(vex::ParamCount()));
        return 0;
    }
    if (mode == L"args") {
        for (const auto& arg : vex::ProcessArguments())
            Print(L"[" + arg + L"]");
        return 0;
    }
    return 2;
}
