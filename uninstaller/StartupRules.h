#pragma once
// The order of the uninstaller's start-up and the command lines and folders of its restarts.
#include <string>
#include <string_view>

namespace vex::startup {

enum class TStartStep {
    Elevate,  // restart with administrator rights, from where the program stands
    Relocate, // hand over to a copy in a temporary folder
    Continue,
};

// Elevation comes before the hand-over: the copy that runs with rights is then made by a
// process with rights, where no process of the user can replace it before the consent
// prompt. Help needs no rights.
TStartStep NextStartStep(bool needsElevation, bool helpAsked, bool inInstalledFolder);

// "-alluser -force " and what this process received; "-alluser" makes the restarted process
// read only the all-users record.
std::wstring ElevatedParameters(std::wstring_view received);

// Which records a run may read: the all-users record alone when it was restarted for it
// ("-alluser") or when it runs with rights a user's own processes lack (the per-user record is
// theirs to write, so it must not steer a process with rights); else the per-user record first.
bool ReadsOnlyAllUsersRecord(bool allUserAsked, bool elevatedAboveUser);

// "-auto-delete " and what this process received.
std::wstring HandOverParameters(std::wstring_view received);

// The folder in which the temporary copy's own folder is made: for a process with rights the
// system's temporary folder (the copy's folder there is made writable by administrators
// only), else the user's.
std::wstring TempCopyParent(bool elevated, std::wstring_view windowsFolder, std::wstring_view userTemp);

} // namespace vex::startup
