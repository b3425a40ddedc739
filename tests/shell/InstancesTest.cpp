/*
 * Checks how one running copy of the program is told apart from later starts. It covers deriving
 * the identifier from an executable path, the error raised before initialisation, the shared
 * record a first copy publishes and later copies read, and the race when many copies start at
 * once. Each test takes a fresh identifier, so named kernel objects from other tests or runs do
 * not interfere, and TearDown finalises the instance even when a test stops early. Children of
 * instance_child.exe act as the later copies and report through exit codes. The tests expect 0
 * when the call was forwarded, 1 when the record was refused and 2 when the child found itself
 * first.
 */
#include "shell/Vex.Instances.h"
#include "../common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

using namespace vex;
using namespace testsupport;

namespace {

// Runs a child to its end while this thread keeps answering sent messages.
DWORD RunPumping(const std::wstring& commandLine, DWORD timeoutMs = 30000) {
    // The deadline is taken once, so each pass waits only for the time that is left.
    auto child = StartProcess(commandLine);
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    HANDLE handle = child.get();
    while (true) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= end)
            break;
        // The wait ends when the child exits or when any input reaches this thread. PeekMessageW
        // then delivers messages the child sends to this thread's window. Without this loop such a
        // child would block until the timeout.
        const DWORD waited = ::MsgWaitForMultipleObjects(1, &handle, FALSE, DWORD(end - now), QS_ALLINPUT);
        if (waited == WAIT_OBJECT_0)
            break;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }
    // 0xFFFFFFFF is returned when the child did not end in time. It is then terminated with 99, so
    // it cannot outlive the test.
    DWORD code = 0xFFFFFFFF;
    if (::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(handle, &code);
    else
        ::TerminateProcess(handle, 99);
    return code;
}

// Counted on the thread that owns the window. SetUp resets it to zero.
int gShowMessages = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SHOWINSTANCE) {
        ++gShowMessages;
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// A window of this process that counts WM_SHOWINSTANCE.
class MainWindowStandIn {
public:
    // A failed RegisterClassW, as on a second construction in the same process, is not checked.
    // CreateWindowExW still finds the class registered earlier.
    MainWindowStandIn() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MdInstancesTestWindow";
        ::RegisterClassW(&wc);
        // The HWND_MESSAGE parent makes a message-only window. It receives sent messages but is
        // never shown.
        FWindow = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    wc.hInstance, nullptr);
    }
    ~MainWindowStandIn() { ::DestroyWindow(FWindow); }
    HWND Get() const { return FWindow; }

private:
    HWND FWindow;
};

// The helper path is quoted so that spaces in it survive, for example "…\instance_child.exe" read
// <identifier>.
std::wstring Child(const std::wstring& mode, const std::wstring& identifier) {
    return L"\"" + HelperPath(L"instance_child.exe") + L"\" " + mode + L" " + identifier;
}

class InstancesTest : public testing::Test {
protected:
    void SetUp() override {
        // The unique name keeps this test's mapping, semaphore and events apart from those of any
        // other run.
        Identifier = UniqueName(L"com.vantrelsoft.melodeck.test");
        gShowMessages = 0;
    }
    void TearDown() override { FinalizeInstance(); }
    std::wstring Identifier;
};

} // namespace

TEST(InstanceIdentifier, DerivedFromTheExecutablePath) {
    EXPECT_EQ(DeriveInstanceIdentifier(L"C:\\Program Files\\Melodeck\\Melodeck.exe"),
              L"C_Program Files_Melodeck_Melodeck_exe");
    // This worked example shows that the identifier keeps the tail of the path. The full form has
    // 2 + 120 + 8 = 130 characters. substr(29, 100) takes characters 29 to 128 and drops the final
    // one.
    const std::wstring longPath = L"C:\\" + std::wstring(120, L'a') + L"\\app.exe";
    const std::wstring derived = DeriveInstanceIdentifier(longPath);
    const std::wstring full = L"C_" + std::wstring(120, L'a') + L"_app_exe";
    EXPECT_EQ(derived.size(), 100u);
    EXPECT_EQ(derived, full.substr(full.size() - 101, 100)); // the last character is dropped
}

TEST_F(InstancesTest, RecordLayoutAndQueriesBeforeInitialisation) {
    try {
        // Every query needs InitializeInstance first. Before it, a std::logic_error with this
        // exact text is expected.
        OtherInstanceRunning();
        FAIL() << "must raise before InitializeInstance";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Semaphore is not created.");
    }
    // The record is packed. A one-byte marker is followed directly by the process id at offset 1
    // and the window handle at offset 5, with no padding.
    static_assert(offsetof(TInstanceInfo, ProcessID) == 1 && offsetof(TInstanceInfo, WindowHandle) == 5);
    EXPECT_EQ(WM_SHOWINSTANCE, 0x0464u);
}

TEST_F(InstancesTest, ALaterCopyReadsTheRecordAndCallsTheFirstForward) {
    MainWindowStandIn window;
    SetInstanceIdentifier(Identifier);
    InitializeInstance(true, true, window.Get());
    ASSERT_FALSE(OtherInstanceRunning());
    ASSERT_TRUE(AppInfoAvailable());

    // The read child prints the marker, the process id and the window handle in decimal, for
    // example "1 <pid> <handle>\n".
    const auto read = RunAndCapture(Child(L"read", Identifier));
    EXPECT_EQ(read.ExitCode, 0u);
    EXPECT_EQ(read.Output, "1 " + std::to_string(::GetCurrentProcessId()) + " " +
                               std::to_string(reinterpret_cast<std::uintptr_t>(window.Get())) + "\n");

    // The count of exactly one shows that one WM_SHOWINSTANCE reached the window. RunPumping is
    // needed because this thread owns that window.
    EXPECT_EQ(RunPumping(Child(L"show", Identifier)), 0u);
    EXPECT_EQ(gShowMessages, 1);

    // Once the first copy is gone, the next start is a first copy itself.
    FinalizeInstance();
    // Exit code 2 and an unchanged count mean the child found no first copy and sent nothing.
    EXPECT_EQ(RunPumping(Child(L"show", Identifier)), 2u);
    EXPECT_EQ(gShowMessages, 1);
}

TEST_F(InstancesTest, AStaleOrForeignRecordIsNotUsed) {
    MainWindowStandIn window;
    SetInstanceIdentifier(Identifier);
    InitializeInstance(true, false);
    ASSERT_TRUE(AppInfoAvailable());

    // Not yet published: zeros.
    EXPECT_EQ(RunPumping(Child(L"show", Identifier)), 1u);
    // A record naming a window that is not the recorded process's.
    TInstanceInfo forged{1, ::GetCurrentProcessId() + 4, reinterpret_cast<std::uintptr_t>(window.Get())};
    // This opens the mapping the first copy created under the derived name and overwrites its
    // record directly.
    UniqueKernelHandle mapping(
        ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, (L"mem_appinfo_" + Identifier).c_str()));
    ASSERT_TRUE(static_cast<bool>(mapping));
    UniqueMappedView view(::MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, sizeof forged));
    std::memcpy(view.get(), &forged, sizeof forged);
    EXPECT_EQ(RunPumping(Child(L"show", Identifier)), 1u);
    // The marker unset.
    forged = {0, ::GetCurrentProcessId(), reinterpret_cast<std::uintptr_t>(window.Get())};
    std::memcpy(view.get(), &forged, sizeof forged);
    EXPECT_EQ(RunPumping(Child(L"show", Identifier)), 1u);
    EXPECT_EQ(gShowMessages, 0);

    // Once the window is published, the same child forwards to it and exits 0.
    PublishMainWindow(window.Get());
    EXPECT_EQ(RunPumping(Child(L"show", Identifier)), 0u);
    EXPECT_EQ(gShowMessages, 1);
}

TEST_F(InstancesTest, SimultaneousStartsAgreeOnExactlyOneFirstCopy) {
    constexpr int kCopies = 8;
    std::vector<UniqueKernelHandle> children;
    // All eight hold-mode children start almost together, so they race for the first-copy role.
    for (int i = 0; i < kCopies; ++i)
        children.push_back(StartProcess(Child(L"hold", Identifier)));
    // Every later copy ends by itself; the first holds on until released.
    const ULONGLONG end = ::GetTickCount64() + 30000;
    int running = kCopies;
    // The loop polls every 20 ms until only one child is still running, or until 30 s have passed.
    while (running > 1 && ::GetTickCount64() < end) {
        running = 0;
        for (auto& child : children)
            running += ::WaitForSingleObject(child.get(), 0) == WAIT_TIMEOUT;
        if (running > 1)
            ::Sleep(20);
    }
    EXPECT_EQ(running, 1);
    // This creates, or opens if the holder made it, the manual-reset event that the first copy
    // waits on. Setting it lets that copy end.
    UniqueKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, (Identifier + L"_release").c_str()));
    ::SetEvent(release.get());
    int firsts = 0;
    for (auto& child : children) {
        ASSERT_EQ(::WaitForSingleObject(child.get(), 30000), WAIT_OBJECT_0);
        DWORD code = 0;
        ::GetExitCodeProcess(child.get(), &code);
        // Exit code 2 marks the child that judged itself first, and exactly one may do so.
        firsts += code == 2;
    }
    EXPECT_EQ(firsts, 1);
}
