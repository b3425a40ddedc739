#pragma once
// A fake installed Melodeck in the installer's default folder: files, a per-user (or all-users)
// uninstall key, Start-menu, desktop and start-at-logon shortcuts, the notification registration with its
// icon file, and a data folder. The data and local folders and the temporary folder are redirected into a
// scratch tree for the programs started by the test.
#include <windows.h>

#include <string>

#include "../common/TestSupport.h"

namespace fake {

using ScopedVariable = testsupport::ScopedEnvironment;

class FakeInstall {
public:
    explicit FakeInstall(bool allUsers = false);
    ~FakeInstall();

    std::wstring Root() const { return FRoot.Path(); }
    std::wstring InstallFolder() const { return FRoot.Path() + L"\\Local\\Programs\\Melodeck"; }
    std::wstring DataFolder() const { return FRoot.Path() + L"\\Roaming\\Vantrel Software\\Melodeck"; }
    std::wstring TempFolder() const { return FRoot.Path() + L"\\Temp"; }
    std::wstring ProgramsShortcut() const;
    std::wstring DesktopShortcut() const;
    std::wstring StartupShortcut() const;
    std::wstring IconFile() const;
    std::wstring RecordKey() const; // with its hive
    std::wstring AumidKey() const;
    void SetInstallLocation(const std::wstring& location) const;

    // Runs Sweepkit from the build folder through cmd, so that it reports to that console.
    testsupport::ChildResult RunFromConsole(const std::wstring& arguments) const;
    bool NothingLeft() const;

private:
    testsupport::ScratchFolder FRoot;
    bool FAllUsers;
    ScopedVariable FAppData, FLocal, FTemp, FTmp;
};

std::wstring SweepkitPath();

} // namespace fake
