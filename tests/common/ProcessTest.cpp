#include "common/Vex.Windows.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>

using namespace vex;
using namespace testsupport;

namespace {

// Polls until pred holds, pumping nothing; at most timeoutMs.
template <typename Pred> bool WaitUntil(Pred pred, DWORD timeoutMs = 20000) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!pred()) {
        if (::GetTickCount64() > end)
            return false;
        ::Sleep(20);
    }
    return true;
}

std::wstring Lower(std::wstring s) {
    ::CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

} // namespace

TEST(Processes, AChildIsListedAndKilled) {
    const std::wstring eventName = UniqueName(L"mdwait");
    UniqueKernelHandle event(::CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    const std::wstring exe = HelperPath(L"test_child.exe");
    auto child = StartProcess(L"\"" + exe + L"\" wait " + eventName);
    const DWORD pid = ::GetProcessId(child.get());

    const auto processes = GetRunningProcesses();
    const auto found =
        std::find_if(processes.begin(), processes.end(), [&](const TProcess& p) { return p.PID == pid; });
    ASSERT_NE(found, processes.end());
    EXPECT_EQ(Lower(found->Module), L"test_child.exe");
    EXPECT_EQ(Lower(found->FileName), Lower(exe));
    EXPECT_EQ(found->ParentPID, ::GetCurrentProcessId());
    EXPECT_GE(found->Threads, 1u);
    EXPECT_NE(found->Command.find(L"wait " + eventName), std::wstring::npos);

    // The child would wait 60 s for its event, which is never set: ending well within that is
    // taskkill's doing. (Its exit code is taskkill's choice, and differs between systems.)
    found->KillProcess();
    EXPECT_EQ(::WaitForSingleObject(child.get(), 30000), WAIT_OBJECT_0)
        << "taskkill /F did not end the child";
}

TEST(Processes, ExecuteProgramStartsThroughTheShell) {
    ScratchFolder scratch;
    const std::wstring marker = scratch.File(L"started by the shell.txt");
    ExecuteProgram(HelperPath(L"test_child.exe"), false, L"touch \"" + marker + L"\"", false, L"");
    EXPECT_TRUE(WaitUntil([&] { return PathExists(marker); }));
}

TEST(Processes, SystemProgramsAreNamedByFullPath) {
    const std::wstring taskkill = SystemProgramPath(L"taskkill.exe");
    wchar_t system[MAX_PATH]{};
    ::GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(taskkill, std::wstring(system) + L"\\taskkill.exe");
    EXPECT_TRUE(PathExists(taskkill));
    EXPECT_TRUE(PathExists(SystemProgramPath(L"cmd.exe")));
}

TEST(Processes, IconLocations) {
    ScratchFolder scratch;
    // A file whose own name holds a comma is taken whole.
    const std::wstring odd = scratch.File(L"app,1");
    WriteFileBytes(odd, "x");
    const auto resolved = ResolveIconLocation(odd);
    EXPECT_EQ(resolved.File, odd);
    EXPECT_EQ(resolved.Index, 0);

    // A system program that carries an icon of its own.
    const std::wstring withIcon = SystemProgramPath(L"notepad.exe");
    UniqueIcon icon;
    EXPECT_TRUE(LoadIconFromLocation(withIcon + L",0", icon));
    EXPECT_TRUE(static_cast<bool>(icon));
    const HICON before = icon.get();
    EXPECT_FALSE(LoadIconFromLocation(scratch.File(L"missing.exe") + L",2", icon));
    EXPECT_EQ(icon.get(), before); // untouched

    TProcess self;
    self.FileName = withIcon;
    EXPECT_TRUE(static_cast<bool>(self.GetIcon()));
    self.FileName = scratch.File(L"missing.exe");
    EXPECT_FALSE(static_cast<bool>(self.GetIcon()));
}

TEST(Processes, AdministratorQueryAnswers) {
    // Wine reports an administrator; the value itself is the system's.
    EXPECT_EQ(IsAdministrator(), ::IsUserAnAdmin() != FALSE);
}
