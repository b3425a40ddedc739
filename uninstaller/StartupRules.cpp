/*
 * Pure start-up decisions: which step comes next, the command lines of the elevated and
 * handed-over restarts, and the parent of the temporary copy's folder.
 */
#include "StartupRules.h"

namespace vex::startup {

TStartStep NextStartStep(bool needsElevation, bool helpAsked, bool inInstalledFolder) {
    if (needsElevation && !helpAsked)
        return TStartStep::Elevate;
    return inInstalledFolder ? TStartStep::Relocate : TStartStep::Continue;
}

std::wstring ElevatedParameters(std::wstring_view received) {
    return L"-alluser -force " + std::wstring(received);
}

bool ReadsOnlyAllUsersRecord(bool allUserAsked, bool elevatedAboveUser) {
    return allUserAsked || elevatedAboveUser;
}

std::wstring HandOverParameters(std::wstring_view received) {
    return L"-auto-delete " + std::wstring(received);
}

std::wstring TempCopyParent(bool elevated, std::wstring_view windowsFolder, std::wstring_view userTemp) {
    std::wstring parent(elevated ? windowsFolder : userTemp);
    if (!parent.empty() && parent.back() != L'\\')
        parent.push_back(L'\\');
    // Example: elevated with "C:\Windows" gives "C:\Windows\Temp\". Otherwise the user's temporary
    // folder is returned with one trailing delimiter.
    return elevated ? parent + L"Temp\\" : parent;
}

} // namespace vex::startup
