// A later (or first) copy for the single-instance tests. Its command line: mode identifier.
//   show   exit 0: another copy runs and was asked to show itself; 1: it runs, nothing sent;
//          2: this is the first copy
//   hold   as a first copy, keeps the semaphore until the event "<identifier>_release"
//          is set (at most 60 s) and exits 2; a later copy exits 0 at once
//   read   prints the record's three fields and exits 0 (1 when it cannot be opened)
#include "shell/Vex.Instances.h"

#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t* commandLine, int) {
    const std::wstring line = commandLine ? commandLine : L"";
    const auto space = line.find(L' ');
    if (space == std::wstring::npos)
        return 9;
    const std::wstring mode = line.substr(0, space);
    const std::wstring identifier = line.substr(space + 1);
    vex::SetInstanceIdentifier(identifier);
    vex::InitializeInstance(true, true, nullptr);
    const bool other = vex::OtherInstanceRunning();

    if (mode == L"show") {
        if (!other)
            return 2;
        return vex::ShowOtherInstance() ? 0 : 1;
    }
    if (mode == L"hold") {
        if (other)
            return 0;
        HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, (identifier + L"_release").c_str());
        ::WaitForSingleObject(release, 60000);
        return 2;
    }
    if (mode == L"read") {
        if (!vex::AppInfoAvailable())
            return 1;
        const auto info = vex::ReadAppInfo();
        char text[128];
        const int length = std::snprintf(text, sizeof text, "%u %lu %llu\n", unsigned(info.Marker),
                                         static_cast<unsigned long>(info.ProcessID),
                                         static_cast<unsigned long long>(info.WindowHandle));
        DWORD written = 0;
        ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(length), &written, nullptr);
        return 0;
    }
    return 9;
}
