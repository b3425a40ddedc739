/*
 * Checks that AppProcessRunning matches a running Melodeck.exe only at the full path in AppInfo,
 * that TerminateFoundProcess ends only a recorded process that is still that program, and that a
 * missing executable means no match. Both children wait on one named manual-reset event, so each
 * stays alive until the test sets it.
 */
#include "uninstaller/InstallerConfig.h"
#include "uninstaller/Removal.h"
#include "FakeInstall.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vex;
using testsupport::StartProcess;

TEST(SweepkitProcesses, TheInstalledProgramIsFoundByItsFullPathAndEndedSafely) {
    testsupport::ScratchFolder root;
    const std::wstring installed = root.Path() + L"\\Melodeck";
    const std::wstring elsewhere = root.Path() + L"\\Other";
    std::filesystem::create_directories(installed);
    std::filesystem::create_directories(elsewhere);
    std::filesystem::copy_file(testsupport::HelperPath(L"test_child.exe"), installed + L"\\Melodeck.exe");
    std::filesystem::copy_file(testsupport::HelperPath(L"test_child.exe"), elsewhere + L"\\Melodeck.exe");
    AppInfo.InstallPath = installed;
    AppInfo.ExeLocation = installed + L"\\Melodeck.exe";

    const std::wstring event = testsupport::UniqueName(L"mdhold");
    UniqueKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, event.c_str()));
    // Same name, other folder: not ours.
    auto other = StartProcess(L"\"" + elsewhere + L"\\Melodeck.exe\" wait " + event);
    EXPECT_FALSE(AppProcessRunning());

    auto ours = StartProcess(L"\"" + AppInfo.ExeLocation + L"\" wait " + event);
    ASSERT_TRUE(AppProcessRunning());
    EXPECT_EQ(FoundProcess.PID, ::GetProcessId(ours.get()));
    // Acts on the PID that AppProcessRunning stored in FoundProcess.
    EXPECT_TRUE(TerminateFoundProcess());
    EXPECT_EQ(::WaitForSingleObject(ours.get(), 10000), WAIT_OBJECT_0);
    EXPECT_FALSE(AppProcessRunning());

    // A record whose id now belongs to another program is not ended.
    FoundProcess.PID = ::GetProcessId(other.get());
    // The stored PID now names the copy in the other folder, whose path differs, so it is refused
    // and keeps running until the event releases it.
    EXPECT_FALSE(TerminateFoundProcess());
    ::SetEvent(release.get());
    EXPECT_EQ(::WaitForSingleObject(other.get(), 10000), WAIT_OBJECT_0);

    // No executable, no check.
    AppInfo.ExeLocation = root.Path() + L"\\Missing\\Melodeck.exe";
    // With no file at the executable path the check reports false.
    EXPECT_FALSE(AppProcessRunning());
}
