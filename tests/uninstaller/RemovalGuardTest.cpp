#include "FakeInstall.h"

#include "common/FolderRemoval.h"
#include "common/Utf.h"
#include "common/Vex.Registry.h"
#include "common/Vex.ShellFolders.h"
#include "common/Vex.Windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using fake::FakeInstall;
using testsupport::PathExists;

namespace {

std::wstring Env(const wchar_t* name) {
    wchar_t buffer[MAX_PATH]{};
    return std::wstring(buffer, ::GetEnvironmentVariableW(name, buffer, MAX_PATH));
}

using testsupport::MakeDirectoryLink;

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

namespace {

void PutProgramAndCanary(const std::wstring& folder) {
    std::filesystem::create_directories(folder);
    testsupport::WriteFileBytes(folder + L"\\Melodeck.exe", "program");
    testsupport::WriteFileBytes(folder + L"\\md-canary.txt", "canary");
}

// The user's Documents folder with a program and a canary of ours in it, gone again after.
struct DocumentsCanary {
    std::wstring Folder = vex::GetUserShellFolder(vex::TUserFolder::Documents);
    std::wstring Program = Folder + L"\\Melodeck.exe";
    std::wstring Canary = Folder + L"\\md-canary-" + testsupport::UniqueName(L"") + L".txt";
    DocumentsCanary() {
        testsupport::WriteFileBytes(Program, "program");
        testsupport::WriteFileBytes(Canary, "canary");
    }
    ~DocumentsCanary() {
        ::DeleteFileW(Program.c_str());
        ::DeleteFileW(Canary.c_str());
    }
};

} // namespace

// Each case would have the text rules let a folder of someone else's go. Every one holds a
// Melodeck.exe, so only the rule under test stands in the way.
TEST(SweepkitGuard, ABypassOfTheTextRulesDeletesNothing) {
    const std::wstring profile = Env(L"USERPROFILE");
    const DocumentsCanary documents;
    struct Case {
        const char* Description;
        // Prepares the case in the scratch tree; returns the location and sets the canary.
        std::function<std::wstring(const FakeInstall&, std::wstring& canary)> Prepare;
        const char* Reason;
    } cases[] = {
        {"a link on the way to some other folder",
         [](const FakeInstall& install, std::wstring& canary) {
             PutProgramAndCanary(install.Root() + L"\\elsewhere\\Melodeck");
             canary = install.Root() + L"\\elsewhere\\Melodeck\\md-canary.txt";
             EXPECT_TRUE(MakeDirectoryLink(install.Root() + L"\\j", install.Root() + L"\\elsewhere"));
             return install.Root() + L"\\j\\Melodeck\\";
         },
         "through a link"},
        {"a link on the way into the profile",
         [&](const FakeInstall& install, std::wstring& canary) {
             canary = documents.Canary;
             EXPECT_TRUE(MakeDirectoryLink(install.Root() + L"\\j", profile));
             const std::wstring name = documents.Folder.substr(documents.Folder.find_last_of(L'\\') + 1);
             return install.Root() + L"\\j\\" + name + L"\\";
         },
         "through a link"},
        {"the install folder itself a link",
         [](const FakeInstall& install, std::wstring& canary) {
             PutProgramAndCanary(install.Root() + L"\\elsewhere");
             canary = install.Root() + L"\\elsewhere\\md-canary.txt";
             EXPECT_TRUE(MakeDirectoryLink(install.Root() + L"\\linked", install.Root() + L"\\elsewhere"));
             return install.Root() + L"\\linked";
         },
         "through a link"},
        {"the per-user program folder",
         [](const FakeInstall&, std::wstring& canary) {
             const std::wstring programs = Env(L"LOCALAPPDATA") + L"\\Programs";
             PutProgramAndCanary(programs);
             PutProgramAndCanary(programs + L"\\Another");
             canary = programs + L"\\Another\\md-canary.txt";
             return programs + L"\\";
         },
         "is a system or shell folder"},
        {"a stream of a folder",
         [&](const FakeInstall&, std::wstring& canary) {
             canary = documents.Canary;
             return documents.Folder + L"::$INDEX_ALLOCATION";
         },
         "is not a full path on a local drive"},
        {"a folder without the program",
         [](const FakeInstall& install, std::wstring& canary) {
             canary = install.Root() + L"\\Other\\md-canary.txt";
             std::filesystem::create_directories(install.Root() + L"\\Other");
             testsupport::WriteFileBytes(canary, "canary");
             return install.Root() + L"\\Other\\";
         },
         "holds other files than Melodeck's and no Melodeck.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        FakeInstall install;
        std::wstring canary;
        install.SetInstallLocation(c.Prepare(install, canary));
        const auto result = install.RunFromConsole(L"-silent");
        EXPECT_EQ(result.ExitCode, 1u);
        EXPECT_TRUE(vex::TQuickReg::KeyExists(install.RecordKey()));
        EXPECT_TRUE(PathExists(install.DataFolder()));
        EXPECT_TRUE(PathExists(canary));
        // Why, in a line of its own before the error line.
        EXPECT_NE(result.Output.find("<!> The install folder "), std::string::npos) << result.Output;
        EXPECT_NE(result.Output.find(c.Reason), std::string::npos) << result.Output;
    }
}

// A protected folder that is itself a link is protected where it leads as well.
TEST(SweepkitGuard, AProtectedFolderIsAlsoProtectedWhereItLeads) {
    FakeInstall install;
    const std::wstring real = install.Root() + L"\\LocalReal";
    std::filesystem::create_directories(real);
    ASSERT_TRUE(MakeDirectoryLink(install.Root() + L"\\LocalLink", real));
    fake::ScopedVariable local(L"LOCALAPPDATA", install.Root() + L"\\LocalLink");
    PutProgramAndCanary(real + L"\\Programs");
    PutProgramAndCanary(real + L"\\Programs\\Another");
    install.SetInstallLocation(real + L"\\Programs");
    const auto result = install.RunFromConsole(L"-silent");
    EXPECT_EQ(result.ExitCode, 1u);
    EXPECT_TRUE(vex::TQuickReg::KeyExists(install.RecordKey()));
    EXPECT_TRUE(PathExists(real + L"\\Programs\\Another\\md-canary.txt"));
}

// Nothing of ours to delete there: the data folder and the record still go, so that a broken
// record can be removed at all.
TEST(SweepkitGuard, AnEmptyOrMissingInstallLocationStillRemovesTheDataAndTheRecord) {
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        FakeInstall install;
        install.SetInstallLocation(empty ? L"" : install.Root() + L"\\Gone\\");
        const auto result = install.RunFromConsole(L"-silent");
        EXPECT_EQ(result.ExitCode, 0u);
        EXPECT_FALSE(vex::TQuickReg::KeyExists(install.RecordKey()));
        EXPECT_FALSE(PathExists(install.DataFolder()));
        EXPECT_TRUE(PathExists(install.InstallFolder() + L"\\Melodeck.exe")); // not named by the record
        EXPECT_TRUE(PathExists(install.Root() + L"\\canary.txt"));
    }
}

// Deleting a read-only file means clearing its attributes, which a hard link shares with
// its other names: such a file stays, and so do the attributes of the file outside.
TEST(SweepkitGuard, AHardLinkToAFileOutsideLeavesThatFileAsItWas) {
    FakeInstall install;
    const std::wstring readOnly = install.Root() + L"\\outside-readonly.txt";
    const std::wstring writable = install.Root() + L"\\outside-writable.txt";
    testsupport::WriteFileBytes(readOnly, "keep me read-only");
    testsupport::WriteFileBytes(writable, "keep me");
    ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::CreateHardLinkW((install.InstallFolder() + L"\\resources\\ro.dat").c_str(),
                                  readOnly.c_str(), nullptr));
    ASSERT_TRUE(
        ::CreateHardLinkW((install.InstallFolder() + L"\\rw.dat").c_str(), writable.c_str(), nullptr));

    const auto result = install.RunFromConsole(L"-silent");
    EXPECT_EQ(::GetFileAttributesW(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY,
              DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_TRUE(PathExists(writable));
    EXPECT_FALSE(PathExists(install.InstallFolder() + L"\\rw.dat"));
    EXPECT_FALSE(PathExists(install.InstallFolder() + L"\\readonly.txt")); // a file of one name goes
    EXPECT_EQ(result.ExitCode, 1u); // the link that stayed keeps the record for a second run
    EXPECT_TRUE(vex::TQuickReg::KeyExists(install.RecordKey()));
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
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
        EXPECT_FALSE(PathExists(install.InstallFolder() + L"\\resources\\deep\\a.dat")); // the rest went
        EXPECT_FALSE(PathExists(install.InstallFolder() + L"\\readonly.txt"));
        // ...but the program, which marks the folder as ours for a second run.
        EXPECT_TRUE(PathExists(install.InstallFolder() + L"\\Melodeck.exe"));
    }
}

// The data folder is judged on its own: one that is refused stays, is told, and does not keep
// the program or its record from going.
TEST(SweepkitGuard, ARefusedDataFolderIsKeptWhileTheProgramAndTheRecordGo) {
    FakeInstall install;
    const std::wstring elsewhere = install.Root() + L"\\elsewhere-data";
    PutProgramAndCanary(elsewhere);
    vex::DeleteFolderTree(install.DataFolder());
    ASSERT_TRUE(MakeDirectoryLink(install.DataFolder(), elsewhere));
    const auto result = install.RunFromConsole(L"-silent");
    EXPECT_EQ(result.ExitCode, 0u);
    EXPECT_FALSE(vex::TQuickReg::KeyExists(install.RecordKey()));
    EXPECT_FALSE(PathExists(install.InstallFolder()));
    EXPECT_TRUE(PathExists(elsewhere + L"\\md-canary.txt"));
    EXPECT_NE(result.Output.find("(!) The data folder " + vex::text::ToUtf8(install.DataFolder()) +
                                 " was kept: it is reached through a link"),
              std::string::npos)
        << result.Output;
    EXPECT_NE(result.Output.find("(!) Successfully uninstalled!"), std::string::npos);
}
