#pragma once
// Starting programs through the shell, the running processes, and icons from icon locations.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "IconLocation.h"
#include "WinHandles.h"

namespace vex {

struct TProcess {
    std::wstring Module;   // file name as the snapshot reports it
    std::wstring FileName; // full path; "" when the process could not be opened
    std::wstring Command;  // command line when it could be read
    DWORD PID = 0;
    DWORD ParentPID = 0;
    DWORD Modules = 0;
    DWORD Threads = 0;
    LONG Priority = 0;
    DWORD Flags = 0;

    // Ask the process to end, or end it by force, through the system's taskkill.
    void CloseProcess() const;
    void KillProcess() const;
    // The icon associated with FileName; empty when the file does not exist.
    UniqueIcon GetIcon() const;
};

// ShellExecute with "runas" or "open"; nothing is waited for or reported.
void ExecuteProgram(std::wstring_view fileName, bool show, std::wstring_view parameters, bool elevated,
                    std::wstring_view directory);
bool IsAdministrator();
// The elevated half of a split token: this process has rights that the same user's other
// processes lack. Never under Wine, where both halves are the same host account.
bool IsElevatedAboveUser();

// A program of the system folder by its full path, never looked up through the current or
// program folder.
std::wstring SystemProgramPath(std::wstring_view fileName);

std::vector<TProcess> GetRunningProcesses();

// The full path of this process's executable.
std::wstring RunningExecutablePath();

// A file named location wins over "file,index" splitting.
IconLocation ResolveIconLocation(std::wstring_view location);
// Whether the icon could be loaded; icon is untouched otherwise.
bool LoadIconFromLocation(std::wstring_view location, UniqueIcon& icon);

} // namespace vex
