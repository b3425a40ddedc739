#include "FakeInstall.h"

#include "common/Utf.h"
#include "common/Vex.Registry.h"
#include "common/Vex.ShellFolders.h"
#include "common/Vex.Windows.h"

#include <gtest/gtest.h>

#include <filesystem>

using fake::FakeInstall;
using testsupport::PathExists;

namespace {

std::wstring Env(const wchar_t* name) {
    wchar_t buffer[MAX_PATH]{};
    return std::wstring(buffer, ::GetEnvironmentVariableW(name, buffer, MAX_PATH));
}

// The Unix path of a Windows one, to have a Linux program make a link that Windows sees as
// a reparse point.
std::string UnixPath(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto convert = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert)
        return {};
    char* unix = convert(path.c_str());
    std::string result = unix ? unix : "";
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

// A directory link at link pointing at target: a symbolic link made by the system, or by
// ln under Wine (where the system call makes nothing usable).
bool MakeDirectoryLink(const std::wstring& link, const std::wstring& target) {
    if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2) &&
        ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    ::RemoveDirectoryW(link.c_str());
    ::DeleteFileW(link.c_str());
    const std::string from = UnixPath(target), to = UnixPath(link);
    if (from.empty() || to.empty())
        return false;
    // Waiting on a Linux process's handle does not work under Wine: poll for its result.
    testsupport::StartProcess(L"Z:\\bin\\ln -s \"" + vex::text::FromUtf8(from) + L"\" \"" +
                              vex::text::FromUtf8(to) + L"\"");
    const ULONGLONG end = ::GetTickCount64() + 10000;
    while (::GetTickCount64() < end) {
        const DWORD attributes = ::GetFileAttributesW(link.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
        ::Sleep(20);
    }
    return false;
}

} // namespace

TEST(SweepkitGuard, ADangerousInstallLocationDeletesNothing) {
    const std::wstring profile = Env(L"USERPROFILE");
    struct Case {
        std::wstring Location;
        std::wstring Canary; // a folder that must keep a file of ours
    } cases[] = {
        {L"C:\\", L"C:\\"},
        {L"C:\\windows\\", L"C:\\windows"},
        {L"C:\\windows\\system32", L"C:\\windows\\system32"},
        {L"C:\\Program Files", L"C:\\Program Files"},
        {L"C:\\Program Files (x86)\\", L"C:\\Program Files (x86)"},
        {L"C:\\ProgramData", L"C:\\ProgramData"},
        {L"C:\\users", L"C:\\users"},
        {profile, profile},
        {profile + L"\\AppData", profile + L"\\AppData"}, // a parent of shell folders
        {vex::GetUserShellFolder(vex::TUserFolder::Desktop),
         vex::GetUserShellFolder(vex::TUserFolder::Desktop)},
        {vex::GetUserShellFolder(vex::TUserFolder::Documents),
         vex::GetUserShellFolder(vex::TUserFolder::Documents)},
        {L"Melodeck", L""},
        {L"", L""},
        {L"C:\\Program Files\\..\\windows\\", L"C:\\windows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Location));
        FakeInstall install;
        install.SetInstallLocation(c.Location);
        const std::wstring canary =
            c.Canary.empty() ? L"" : c.Canary + L"\\md-canary-" + testsupport::UniqueName(L"") + L".txt";
        if (!canary.empty())
            testsupport::WriteFileBytes(canary, "canary");
        const auto result = install.RunFromConsole(L"-silent");
        EXPECT_EQ(result.ExitCode, 1u);
        EXPECT_TRUE(vex::TQuickReg::KeyExists(install.RecordKey())); // a retry can still find it
        EXPECT_TRUE(PathExists(install.DataFolder()));               // nothing deleted at all
        if (!canary.empty()) {
            EXPECT_TRUE(PathExists(canary));
            ::DeleteFileW(canary.c_str());
        }
    }
}

TEST(SweepkitGuard, LinksInsideTheInstallFolderNeverTakeTheirTargetsWithThem) {
    FakeInstall install;
    const std::wstring full = install.Root() + L"\\outside";
    const std::wstring empty = install.Root() + L"\\outside-empty";
    std::filesystem::create_directories(full + L"\\inner");
    std::filesystem::create_directories(empty);
    testsupport::WriteFileBytes(full + L"\\inner\\canary.txt", "keep me");
    ASSERT_TRUE(MakeDirectoryLink(install.InstallFolder() + L"\\resources\\link", full));
    ASSERT_TRUE(MakeDirectoryLink(install.InstallFolder() + L"\\to-empty", empty));
    ASSERT_TRUE(PathExists(install.InstallFolder() + L"\\resources\\link\\inner\\canary.txt"));

    const auto result = install.RunFromConsole(L"-silent");
    EXPECT_TRUE(PathExists(full + L"\\inner\\canary.txt"));
    EXPECT_TRUE(PathExists(empty));
    if (result.ExitCode == 0) {
        // The system removed the links themselves.
        EXPECT_FALSE(PathExists(install.InstallFolder()));
    } else {
        // It could only reach the targets (Wine): the links stay, and so does the record.
        EXPECT_EQ(result.ExitCode, 1u);
        EXPECT_TRUE(vex::TQuickReg::KeyExists(install.RecordKey()));
        EXPECT_FALSE(PathExists(install.InstallFolder() + L"\\Melodeck.exe")); // the rest went
    }
}
