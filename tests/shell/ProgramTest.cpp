// Melodeck.exe as a user starts it: one copy per logon, the tray start, a second start
// restoring the first, many starts at once.
#include "LocalHttpServer.h"
#include "../common/TestSupport.h"
#include "../ui/UiTestSupport.h"

#include "common/Vex.ShellFolders.h"
#include "settings/Vex.IniSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using testsupport::HelperPath;

struct TFound {
    DWORD ProcessId;
    HWND Window = nullptr;
};

// The program's main window: a top-level window of that process titled like it.
HWND MainWindowOf(DWORD processId) {
    TFound found{processId};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<TFound*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            wchar_t title[64]{};
            ::GetWindowTextW(window, title, 64);
            if (owner == f->ProcessId && std::wstring(title).rfind(L"Melodeck", 0) == 0) {
                f->Window = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.Window;
}

// The first copy's published record names this window.
bool Published(HWND window) {
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE, L"mem_appinfo_com.vantrelsoft.melodeck");
    if (!mapping)
        return false;
    const auto* record = static_cast<const BYTE*>(::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 13));
    bool named = false;
    if (record) {
        std::uint64_t handle = 0;
        std::memcpy(&handle, record + 5, sizeof handle);
        named = record[0] == 1 && handle == reinterpret_cast<std::uint64_t>(window);
        ::UnmapViewOfFile(record);
    }
    ::CloseHandle(mapping);
    return named;
}

DWORD ExitCodeOf(HANDLE process) {
    DWORD code = 0xFFFFFFFF;
    ::GetExitCodeProcess(process, &code);
    return code;
}

class Program : public testing::Test {
protected:
    void SetUp() override {
        // The program's own data folder, with a close that really ends it.
        Data = vex::GetAppDataPath(L"Melodeck", vex::kCompanyFolder, vex::TAppDataKind::Roaming, true);
        std::filesystem::remove(std::filesystem::path(Data + L"settings.ini"));
        vex::TSettingsManager(Data + L"settings.ini").WriteValue(L"minimize-to-tray", L"general", false);
        ::SetEnvironmentVariableW(L"MELODECK_HOME_URL", Server.Url("/").c_str());
    }
    void TearDown() override {
        for (auto& process : Started)
            if (::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT)
                Close(process.get());
        // A copy that had to be ended by force leaves its Linux browser behind under Wine,
        // which would keep the test runner's output open: end it too.
        testsupport::KillMelodeckBrowsersOfThisPrefix();
    }
    HANDLE Start(const std::wstring& arguments = L"") {
        Started.push_back(
            testsupport::StartProcess(L"\"" + HelperPath(L"Melodeck.exe") + L"\" " + arguments));
        return Started.back().get();
    }
    // Ends a copy as a user would, through its window, so its browser ends with it.
    void Close(HANDLE process) {
        const HWND window = MainWindowOf(::GetProcessId(process));
        if (window)
            ::PostMessageW(window, WM_CLOSE, 0, 0);
        if (::WaitForSingleObject(process, 30000) != WAIT_OBJECT_0)
            ::TerminateProcess(process, 1);
    }

    std::wstring Data;
    demo::TLocalHttpServer Server{demo::DemoAppFolder()};
    std::vector<vex::UniqueKernelHandle> Started;
};

} // namespace

TEST_F(Program, ATrayStartShowsNoWindowAndASecondStartRestoresIt) {
    HANDLE first = Start(L"/TRAY");
    HWND window = nullptr;
    ASSERT_TRUE(
        uitest::PumpUntil([&] { return (window = MainWindowOf(::GetProcessId(first))) != nullptr; }, 60000));
    ASSERT_TRUE(uitest::PumpUntil([&] { return Published(window); }, 60000));
    EXPECT_FALSE(::IsWindowVisible(window));

    HANDLE second = Start();
    ASSERT_EQ(::WaitForSingleObject(second, 60000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(second), 0u);
    EXPECT_TRUE(uitest::PumpUntil([&] { return ::IsWindowVisible(window) != FALSE; }, 10000));
    EXPECT_EQ(MainWindowOf(::GetProcessId(second)), nullptr);

    // With the first one visible, a further start changes nothing and ends.
    HANDLE third = Start(L"-tray");
    ASSERT_EQ(::WaitForSingleObject(third, 60000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(third), 0u);
    EXPECT_TRUE(::IsWindowVisible(window));

    Close(first);
    EXPECT_EQ(ExitCodeOf(first), 0u);
}

TEST_F(Program, TwentySimultaneousStartsLeaveExactlyOneRunning) {
    std::vector<HANDLE> processes;
    for (int i = 0; i < 20; ++i)
        processes.push_back(Start(L"-tray"));
    const auto running = [&] {
        int count = 0;
        for (HANDLE p : processes)
            count += ::WaitForSingleObject(p, 0) == WAIT_TIMEOUT;
        return count;
    };
    ASSERT_TRUE(uitest::PumpUntil([&] { return running() == 1; }, 120000)) << running() << " still running";
    for (HANDLE p : processes) {
        if (::WaitForSingleObject(p, 0) == WAIT_OBJECT_0) {
            EXPECT_EQ(ExitCodeOf(p), 0u);
        }
    }
    // And it stays so: the survivor is the copy with the window.
    for (HANDLE p : processes) {
        if (::WaitForSingleObject(p, 0) == WAIT_TIMEOUT) {
            EXPECT_TRUE(uitest::PumpUntil([&] { return MainWindowOf(::GetProcessId(p)) != nullptr; }, 60000));
        }
    }
}
