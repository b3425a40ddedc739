#include "uninstaller/InstallerConfig.h"

#include "../common/TestSupport.h"
#include "common/WinHandles.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <string>
#include <vector>

namespace {

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text))
        return {};
    std::wstring result = text;
    ::LocalFree(text);
    return result;
}

} // namespace

// The folder of a copy that runs with rights: nobody but SYSTEM and the administrators may
// write there, whatever the folder it is made in allows. Wine does not keep a descriptor
// given to CreateDirectoryW (the folder reads back with its default access), so the
// descriptor handed over is what is checked.
TEST(SweepkitStartup, TheFolderOfACopyWithRightsIsWritableByAdministratorsOnly) {
    testsupport::ScratchFolder parent;
    const std::wstring folder = vex::NewTempFolder(parent.Path(), true);
    ASSERT_EQ(folder.rfind(parent.Path() + L"\\Sweepkit-", 0), 0u);
    EXPECT_NE(vex::NewTempFolder(parent.Path(), true), folder); // a new one every time

    const vex::UniqueLocalMemory descriptor = vex::AdminOnlyFolderSecurity();
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(::GetSecurityDescriptorControl(descriptor.get(), &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED); // nothing inherited from the parent
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(::GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted));
    ASSERT_TRUE(present && dacl);
    std::vector<std::wstring> granted;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        ASSERT_TRUE(::GetAce(dacl, i, reinterpret_cast<void**>(&ace)));
        ASSERT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        EXPECT_EQ(ace->Mask & FILE_ALL_ACCESS, DWORD{FILE_ALL_ACCESS});
        granted.push_back(SidText(&ace->SidStart));
    }
    EXPECT_EQ(granted, (std::vector<std::wstring>{L"S-1-5-18", L"S-1-5-32-544"}));
}

TEST(SweepkitStartup, TheFolderOfACopyWithoutRightsIsAnOrdinaryNewFolder) {
    testsupport::ScratchFolder parent;
    const std::wstring folder = vex::NewTempFolder(parent.Path(), false);
    EXPECT_EQ(folder.rfind(parent.Path() + L"\\Sweepkit-", 0), 0u);
    EXPECT_TRUE(testsupport::PathExists(folder));
}
