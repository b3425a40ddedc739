/*
 * Runs the built uninstaller against fake installations and checks its exit code (0 on success, 1
 * on failure, 10 when nothing is installed), its exact console output, and what is left on disk
 * and in the registry. Most runs go through cmd so the output is captured. A run from a copy
 * inside the install folder hands over to a temporary copy under the Windows Temp folder, which
 * tests find by comparing that folder or the process list with what existed before. WaitFor polls
 * with sleeps, since these checks wait on other processes.
 */
#include "FakeInstall.h"
#include "WizardDriver.h"

#include "common/Utf.h"
#include "common/Vex.Registry.h"
#include "common/Vex.Windows.h"
#include "uninstaller/InstallerConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>
#include <vector>

using fake::FakeInstall;
using testsupport::PathExists;

namespace {

// Polls (bounded) until pred holds.
template <typename Pred> bool WaitFor(Pred pred, DWORD timeoutMs = 30000) {
    // Checks pred every 50 ms; on timeout it returns false without a last check and pumps no
    // messages while waiting.
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!pred()) {
        if (::GetTickCount64() > end)
            return false;
        ::Sleep(50);
    }
    return true;
}

// Where a copy with rights (every process under Wine) makes its folder: the system's own
// temporary folder.
std::wstring CopyParent() {
    wchar_t windows[MAX_PATH]{};
    // GetWindowsDirectoryW returns the number of characters written, so the string takes exactly
    // those, e.g. C:\Windows plus \Temp.
    return std::wstring(windows, ::GetWindowsDirectoryW(windows, MAX_PATH)) + L"\\Temp";
}

std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    // Each line, the last included, ends with CRLF as console output does; an empty entry gives a
    // blank line.
    for (const char* line : lines)
        out += std::string(line) + "\r\n";
    return out;
}

} // namespace

TEST(SweepkitSilent, RemovesEverythingAndReportsToTheConsole) {
    FakeInstall install;
    const auto result = install.RunFromConsole(L"-silent");
    ASSERT_TRUE(result.Finished);
    EXPECT_EQ(result.ExitCode, 0u);
    // Wine runs as an administrator, so no "(!) User Install Type" line.
    EXPECT_EQ(result.Output, Lines({"", "(!) Uninstall type: silent", "(!) Successfully uninstalled!"}));
    EXPECT_TRUE(install.NothingLeft());
    // The root canary shows the removal stayed within the installation.
    EXPECT_TRUE(PathExists(install.Root() + L"\\canary.txt"));
}

TEST(SweepkitSilent, KeepAppDataKeepsTheDataFolder) {
    FakeInstall install;
    // Switches match regardless of case and of a '/' or '-' prefix.
    const auto result = install.RunFromConsole(L"/SILENT -Keep-App-Data");
    EXPECT_EQ(result.ExitCode, 0u);
    EXPECT_FALSE(PathExists(install.InstallFolder()));
    EXPECT_TRUE(PathExists(install.DataFolder() + L"\\settings.ini"));
    EXPECT_FALSE(vex::TQuickReg::KeyExists(install.RecordKey()));
}

TEST(SweepkitSilent, ALockedFileKeepsTheRecordAndASecondRunFinishes) {
    FakeInstall install;
    const std::wstring locked = install.InstallFolder() + L"\\resources\\locked.dat";
    testsupport::WriteFileBytes(locked, "busy");
    // Share mode 0 keeps any other process from deleting the file while the handle is open, so the
    // first run must fail.
    HANDLE file = ::CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const auto first = install.RunFromConsole(L"-silent");
    EXPECT_EQ(first.ExitCode, 1u);
    // No per-file detail is printed, only the generic error line.
    EXPECT_EQ(first.Output, Lines({"", "(!) Uninstall type: silent", "<!> Error: an error occured"}));
    // The record stays so the uninstaller can still be found and run again.
    EXPECT_TRUE(vex::TQuickReg::KeyExists(install.RecordKey()));
    EXPECT_TRUE(PathExists(locked));
    EXPECT_TRUE(PathExists(install.InstallFolder() + L"\\Melodeck.exe")); // the mark for the second run
    ::CloseHandle(file);

    // With the handle closed the same command completes the removal.
    const auto second = install.RunFromConsole(L"-silent");
    EXPECT_EQ(second.ExitCode, 0u);
    EXPECT_TRUE(install.NothingLeft());
}

TEST(SweepkitStart, NothingInstalledEndsWithCode10) {
    testsupport::ScratchFolder temp;
    fake::ScopedVariable redirect(L"TEMP", temp.Path());
    // Deletes any real per-user record so nothing is found; TEMP points at an empty folder to show
    // no temporary copy is made before giving up.
    vex::TWinRegistry().DeleteKey(L"HKCU\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Melodeck");
    const auto result = testsupport::RunAndCapture(L"\"" + vex::SystemProgramPath(L"cmd.exe") +
                                                   L"\" /c \"\"" + fake::SweepkitPath() + L"\" -silent\"");
    EXPECT_EQ(result.ExitCode, 10u);
    EXPECT_EQ(result.Output, "There is no version of this software installed.\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path())); // no temporary copy
}

TEST(SweepkitStart, HelpIsPrintedExactly) {
    FakeInstall install;
    const auto result = install.RunFromConsole(L"/Help");
    EXPECT_EQ(result.ExitCode, 0u);
    EXPECT_EQ(
        result.Output,
        Lines({"Avalabile Parameters:", "", "------------------------", "-help -> Shows this information",
               "-silent -> Installs the program in the background with no GUI",
               "-start -> Starts the instalation process after opening the program",
               "-auto-close -> Close the uninstaller after the operation completed",
               "-keep-app-data -> Set the install path", "-auto-delete -> Auto-delete installer when closed",
               "-r <filename> -> Load installer report", ""}));
    // The length of HelpText is pinned, so any change to the text, visible or not, fails here.
    EXPECT_EQ(vex::HelpText.size(), 404u);
    // Printing help removes nothing.
    EXPECT_FALSE(install.NothingLeft());
}

TEST(SweepkitStart, SwitchSpelling) {
    struct Case {
        const wchar_t* Arguments;
        bool Silent;
    } cases[] = {
        {L"/silent", true},   {L"-SiLeNt", true}, {L"-start -silent", true},
        {L"--silent", false}, {L"silent", false}, {L"-silently", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Arguments)));
        FakeInstall install;
        if (c.Silent) {
            EXPECT_EQ(install.RunFromConsole(c.Arguments).ExitCode, 0u);
            EXPECT_TRUE(install.NothingLeft());
            continue;
        }
        // Not silent: the wizard opens, and closing it on its Welcome page removes nothing.
        wizardtest::TWizardRun run(c.Arguments);
        // Closing the wizard from its Welcome page ends the run with exit code 1.
        ASSERT_TRUE(run.WaitForPage(wizardtest::kWelcome));
        ::PostMessageW(run.Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(run.WaitForExit(), 1u);
        EXPECT_FALSE(install.NothingLeft());
    }
}

TEST(SweepkitStart, ACopyInTheInstalledFolderHandsOverToATemporaryCopyThatDeletesItself) {
    FakeInstall install;
    const std::wstring inInstall = install.InstallFolder() + L"\\Sweepkit.exe";
    std::filesystem::copy_file(fake::SweepkitPath(), inInstall);
    // The snapshot of the Temp folder taken before the run lets a new Sweepkit- folder be told
    // apart from earlier ones.
    std::set<std::filesystem::path> earlier;
    for (const auto& entry : std::filesystem::directory_iterator(CopyParent()))
        earlier.insert(entry.path());
    // The quoted argument and the /x switch are extra arguments the next test checks are passed
    // on; exit code 0 is the original's, and removal goes on in the copy, so the checks after it
    // poll.
    const auto result = testsupport::RunAndCapture(L"\"" + inInstall + L"\" -silent \"with space\" /x");
    EXPECT_EQ(result.ExitCode, 0u);

    // The copy lives in a folder of its own under the temporary folder...
    std::wstring copyFolder;
    ASSERT_TRUE(WaitFor([&] {
        // Any new folder whose name starts with Sweepkit- is taken; if several appear, the last
        // one listed wins.
        for (const auto& entry : std::filesystem::directory_iterator(CopyParent()))
            if (entry.path().filename().wstring().starts_with(L"Sweepkit-") &&
                !earlier.contains(entry.path()))
                copyFolder = entry.path().wstring();
        return !copyFolder.empty();
    }));
    // ...removes the installation (the original uninstaller may stay while it still runs)...
    EXPECT_TRUE(WaitFor([&] { return !vex::TQuickReg::KeyExists(install.RecordKey()); }));
    EXPECT_TRUE(WaitFor([&] { return !PathExists(install.DataFolder()); }));
    // Checked only after the data folder is gone, by which point the copy had already waited for
    // the original to end.
    EXPECT_FALSE(PathExists(install.InstallFolder())); // it waited for the original to end
    // ...and a few seconds after it ended, it and its folder are gone.
    EXPECT_TRUE(WaitFor([&] { return !PathExists(copyFolder); }));
    EXPECT_TRUE(PathExists(install.Root() + L"\\canary.txt"));
}

TEST(SweepkitStart, TheTemporaryCopyReceivesAutoDeleteAndTheOriginalArguments) {
    FakeInstall install;
    const std::wstring inInstall = install.InstallFolder() + L"\\Sweepkit.exe";
    std::filesystem::copy_file(fake::SweepkitPath(), inInstall);
    // With "-help" and no console the copy waits in its help dialog, where it can be looked at.
    auto original = testsupport::StartProcess(L"\"" + inInstall + L"\" -help \"with space\" /x");
    // Filled in by the search below; EndCopy ends the copy at scope exit, even when an assertion
    // returns early, because with -help the copy would otherwise keep waiting in its dialog.
    vex::TProcess copy;
    struct EndCopy {
        vex::TProcess& Copy;
        ~EndCopy() {
            vex::UniqueKernelHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, Copy.PID));
            // Copy.PID stays 0 if no copy was found, and then nothing is ended.
            if (Copy.PID && process) {
                ::TerminateProcess(process.get(), 0);
                ::WaitForSingleObject(process.get(), 10000);
            }
        }
    } endCopy{copy};
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& p : vex::GetRunningProcesses())
            if (p.Module == L"uninstaller_temp.exe" && p.FileName.size() > CopyParent().size() &&
                ::CompareStringOrdinal(p.FileName.c_str(), static_cast<int>(CopyParent().size()),
                                       CopyParent().c_str(), -1, TRUE) == CSTR_EQUAL) {
                copy = p;
                return true;
            }
        return false;
    }));
    EXPECT_EQ(::WaitForSingleObject(original.get(), 10000), WAIT_OBJECT_0);
    DWORD code = 99;
    ::GetExitCodeProcess(original.get(), &code);
    // The original hands over and ends with code 0.
    EXPECT_EQ(code, 0u);
    EXPECT_NE(copy.FileName.find(L"\\Sweepkit-"), std::wstring::npos);
    ASSERT_FALSE(copy.Command.empty());
    // The copy's command line gets -auto-delete first, then the original arguments, the quoted one
    // still quoted and /x rewritten as -x.
    EXPECT_NE(copy.Command.find(L" -auto-delete -help \"with space\" -x"), std::wstring::npos)
        << copy.Command;
}

namespace {

// A folder chosen at install time: Melodeck's items, and whatever else the user put there.
struct TChosenFolder {
    std::wstring Path;
    explicit TChosenFolder(const FakeInstall& install, const std::wstring& name)
        : Path(install.Root() + L"\\" + name) {
        std::filesystem::create_directories(Path + L"\\Extensions\\player");
        std::filesystem::create_directories(Path + L"\\~setup-old");
        std::filesystem::copy_file(testsupport::HelperPath(L"test_child.exe"), Path + L"\\Melodeck.exe");
        for (const wchar_t* file : {L"WebView2Loader.dll", L"Sweepkit.exe",
                                    L"Extensions\\player\\manifest.json", L"~setup-old\\Melodeck.exe"})
            testsupport::WriteFileBytes(Path + L"\\" + file, "ours");
        install.SetInstallLocation(Path + L"\\");
    }
};

} // namespace

// Outside the default folder only Melodeck's items go; the folder goes only when that leaves it
// empty, and a folder kept is told.
TEST(SweepkitSilent, AChosenFolderLosesOnlyMelodecksItems) {
    const struct {
        const char* Name;
        std::vector<std::pair<std::wstring, std::string>> UsersFiles;
    } cases[] = {
        {"nothing else in it", {}},
        {"the user's files beside Melodeck", {{L"OtherTool\\tool.ini", "a tool"}, {L"budget.xlsx", "sums"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FakeInstall install;
        const TChosenFolder apps(install, L"Apps");
        for (const auto& [name, bytes] : c.UsersFiles) {
            // A user file may sit in a subfolder, whose parent folders are created first.
            std::filesystem::create_directories(
                std::filesystem::path(apps.Path + L"\\" + name).parent_path());
            testsupport::WriteFileBytes(apps.Path + L"\\" + name, bytes);
        }
        const auto result = install.RunFromConsole(L"-silent");
        EXPECT_EQ(result.ExitCode, 0u);
        EXPECT_FALSE(vex::TQuickReg::KeyExists(install.RecordKey()));
        EXPECT_FALSE(PathExists(install.DataFolder()));
        for (const auto& [name, bytes] : c.UsersFiles)
            EXPECT_EQ(testsupport::ReadFileBytes(apps.Path + L"\\" + name), bytes);
        // With no user files the folder itself goes and the output is the plain success text.
        if (c.UsersFiles.empty()) {
            EXPECT_FALSE(PathExists(apps.Path));
            EXPECT_EQ(result.Output,
                      Lines({"", "(!) Uninstall type: silent", "(!) Successfully uninstalled!"}));
            continue;
        }
        std::set<std::wstring> left;
        for (const auto& entry : std::filesystem::directory_iterator(apps.Path))
            left.insert(entry.path().filename().wstring());
        // Only the user's entries remain; every Melodeck item, the extension and old setup folders
        // included, is gone.
        EXPECT_EQ(left, (std::set<std::wstring>{L"OtherTool", L"budget.xlsx"}));
        // The kept folder is named with its trailing backslash in a line of its own before the
        // success line.
        EXPECT_EQ(result.Output, Lines({"", "(!) Uninstall type: silent",
                                        ("(!) The folder " + vex::text::ToUtf8(apps.Path) +
                                         "\\ was kept: it holds files that were not installed with Melodeck.")
                                            .c_str(),
                                        "(!) Successfully uninstalled!"}));
    }
}

// A program lost to a failed update (its copy left in the update's work folder) or to a virus
// scanner does not make the folder someone else's.
TEST(SweepkitSilent, AFolderOfMelodecksItemsWithoutTheProgramIsStillOurs) {
    FakeInstall install;
    const TChosenFolder apps(install, L"Apps");
    // Only the program is removed; every other Melodeck item is left in place.
    ASSERT_TRUE(::DeleteFileW((apps.Path + L"\\Melodeck.exe").c_str()));
    const auto result = install.RunFromConsole(L"-silent");
    EXPECT_EQ(result.ExitCode, 0u);
    EXPECT_FALSE(PathExists(apps.Path));
    EXPECT_FALSE(vex::TQuickReg::KeyExists(install.RecordKey()));
}

// Run as Windows runs the quiet uninstall string: no console, the copy in the installed folder.
// A step that fails shows no window to wait on, and the temporary copy still deletes itself.
TEST(SweepkitSilent, AFailureWithoutAConsoleShowsNoWindowAndLeavesNoTemporaryCopy) {
    FakeInstall install;
    const std::wstring inInstall = install.InstallFolder() + L"\\Sweepkit.exe";
    std::filesystem::copy_file(fake::SweepkitPath(), inInstall);
    // The icon file of the registration held open: Prepare cannot delete it.
    vex::UniqueFileHandle lock(
        ::CreateFileW(install.IconFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    std::set<std::filesystem::path> earlier;
    for (const auto& entry : std::filesystem::directory_iterator(CopyParent()))
        earlier.insert(entry.path());
    // Started directly, with no console, as the quiet uninstall string would be.
    auto original = testsupport::StartProcess(L"\"" + inInstall + L"\" -silent");

    vex::TProcess copy;
    // The copy is found by its module name, a \Sweepkit- path, and a parent folder missing from
    // the snapshot taken before the start.
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& p : vex::GetRunningProcesses())
            if (p.Module == L"uninstaller_temp.exe" &&
                p.FileName.find(L"\\Sweepkit-") != std::wstring::npos &&
                !earlier.contains(std::filesystem::path(p.FileName).parent_path()))
                copy = p;
        return copy.PID != 0;
    }));
    vex::UniqueKernelHandle process(
        ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, copy.PID));
    ASSERT_TRUE(process);
    // Any window of the copy that shows, until it ends.
    std::pair<DWORD, bool> windows{copy.PID, false};
    // Each poll walks every top-level window and records whether a visible one belongs to the
    // copy, then checks whether the copy has ended; a copy still running after the timeout is
    // ended with code 99 so the test cannot hang.
    const bool ended = WaitFor([&] {
        ::EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* found = reinterpret_cast<std::pair<DWORD, bool>*>(data);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(window, &owner);
                if (owner == found->first && ::IsWindowVisible(window))
                    found->second = true;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        return ::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0;
    });
    if (!ended)
        ::TerminateProcess(process.get(), 99);
    EXPECT_TRUE(ended) << "the silent copy waits";
    EXPECT_FALSE(windows.second);
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    // The failing step makes the copy end with code 1.
    EXPECT_EQ(code, 1u);
    // The lock is released before waiting for the copy's folder to disappear.
    lock.reset();
    EXPECT_TRUE(vex::TQuickReg::KeyExists(install.RecordKey())); // a second run finishes the job
    EXPECT_TRUE(WaitFor([&] { return !PathExists(std::filesystem::path(copy.FileName).parent_path()); }))
        << "the temporary copy stayed";
}
