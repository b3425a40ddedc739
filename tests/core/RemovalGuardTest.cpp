/*
 * Tests the checks that decide whether a folder may be deleted on removal or used as an install
 * target. Each check returns a TGuardVerdict. CheckRemoval judges a path by its text against
 * protected folders and the program's executable. CheckInstallFolder, CheckDataFolder and
 * CheckInstallTarget judge a location together with facts gathered about it on disk (TFolderFacts,
 * TTargetFacts), so the tests feed those facts directly. JoinPath, PathWithin, IsInstalledItem and
 * RefusalReason are checked last.
 */
#include "uninstaller/RemovalGuard.h"

#include <gtest/gtest.h>

using namespace vex::removal;

TEST(RemovalGuard, OnlyAProgramFolderOfItsOwnMayGo) {
    // A target equal to one of these folders, or containing one, is refused. A folder beneath one,
    // such as a program's own folder under Program Files, is not.
    const std::vector<std::wstring> protectedFolders = {L"C:\\windows",
                                                        L"C:\\windows\\system32",
                                                        L"C:\\Program Files",
                                                        L"C:\\ProgramData",
                                                        L"C:\\users",
                                                        L"C:\\users\\root",
                                                        L"C:\\users\\root\\AppData\\Roaming",
                                                        L"C:\\users\\root\\Desktop"};
    struct Case {
        const wchar_t* Target;
        const wchar_t* Exe;
        // The text must be a plain local absolute path, with no share, device prefix,
        // drive-relative form, dot segment or colon stream. A drive root is DriveRoot even though
        // it holds the executable and every protected folder. Otherwise the target is checked
        // against protected folders and must contain the executable by whole components; an empty
        // Exe skips that test. All comparisons ignore case.
        TGuardVerdict Expected;
    } cases[] = {
        {L"C:\\Program Files\\Melodeck\\", L"C:\\Program Files\\Melodeck\\Melodeck.exe",
         TGuardVerdict::Allowed},
        {L"c:\\program files\\melodeck", L"C:\\PROGRAM FILES\\MELODECK\\Melodeck.exe",
         TGuardVerdict::Allowed},
        {L"C:\\users\\root\\AppData\\Roaming\\Vantrel Software\\Melodeck", L"", TGuardVerdict::Allowed},
        {L"", L"", TGuardVerdict::NotLocalAbsolute},
        {L"Melodeck", L"MelodeckMelodeck.exe", TGuardVerdict::NotLocalAbsolute},
        {L"\\\\server\\share\\Melodeck", L"", TGuardVerdict::NotLocalAbsolute},
        {L"\\\\?\\C:\\Melodeck", L"", TGuardVerdict::NotLocalAbsolute},
        {L"C:Melodeck", L"", TGuardVerdict::NotLocalAbsolute},
        {L"C:\\Program Files\\..\\windows", L"", TGuardVerdict::NotLocalAbsolute},
        {L"C:\\windows::$INDEX_ALLOCATION", L"", TGuardVerdict::NotLocalAbsolute},
        {L"C:\\users\\root\\Desktop:x\\Melodeck", L"", TGuardVerdict::NotLocalAbsolute},
        {L"C:\\", L"C:\\Melodeck.exe", TGuardVerdict::DriveRoot},
        {L"D:\\\\", L"", TGuardVerdict::DriveRoot},
        {L"C:\\windows", L"C:\\windows\\Melodeck.exe", TGuardVerdict::Protected},
        {L"C:\\WINDOWS\\System32\\", L"C:\\windows\\system32\\Melodeck.exe", TGuardVerdict::Protected},
        {L"C:\\Program Files", L"C:\\Program Files\\Melodeck.exe", TGuardVerdict::Protected},
        {L"C:\\users\\root\\AppData", L"", TGuardVerdict::Protected}, // a parent of a shell folder
        {L"C:\\users", L"", TGuardVerdict::Protected},
        {L"C:\\users\\root\\Desktop", L"", TGuardVerdict::Protected},
        {L"C:\\Program Files\\Melodeck", L"C:\\Program Files\\Other\\Melodeck.exe",
         TGuardVerdict::ExeOutside},
        {L"C:\\Program Files\\Melo", L"C:\\Program Files\\Melodeck\\Melodeck.exe", TGuardVerdict::ExeOutside},
        {L"C:\\Program Files\\Melodeck", L"C:\\Program Files\\Melodeck", TGuardVerdict::ExeOutside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Target)));
        EXPECT_EQ(CheckRemoval(c.Target, protectedFolders, c.Exe), c.Expected);
    }
}

TEST(RemovalGuard, TheInstallFolderIsJudgedWhereItReallyIs) {
    const std::vector<std::wstring> protectedFolders = {L"C:\\windows", L"C:\\users\\root\\Documents",
                                                        L"C:\\users\\root\\AppData\\Local\\Programs"};
    const std::wstring install = L"C:\\users\\root\\AppData\\Local\\Programs\\Melodeck";
    // Builds a TFolderFacts with the four facts these cases vary; the other fields keep their
    // defaults.
    const auto facts = [&](bool exists, bool link, const std::wstring& final, bool program) {
        TFolderFacts f;
        f.Exists = exists;
        f.LinkInPath = link;
        f.FinalPath = final;
        f.HasProgram = program;
        return f;
    };
    // An empty location, or an absolute one that does not exist, gives NothingToRemove, while a
    // relative location is NotLocalAbsolute even when absent. A stream name is refused even though
    // its final path would pass. A link anywhere on the way is refused even when the final path is
    // harmless. The final path, compared without regard to case, is checked against protected
    // folders and their parents, so another name for a protected folder does not pass. An unknown
    // or network final path is refused, and a folder without the program is NotOurs.
    struct Case {
        const char* Description;
        std::wstring Location;
        TFolderFacts Facts;
        TGuardVerdict Expected;
    } cases[] = {
        {"an installed copy", install, facts(true, false, install, true), TGuardVerdict::Allowed},
        {"no location", L"", facts(false, false, L"", false), TGuardVerdict::NothingToRemove},
        {"a folder that is gone", install, facts(false, false, L"", false), TGuardVerdict::NothingToRemove},
        {"a relative location that is gone", L"Melodeck", facts(false, false, L"", false),
         TGuardVerdict::NotLocalAbsolute},
        {"a stream of a folder", L"C:\\users\\root\\Documents::$INDEX_ALLOCATION",
         facts(true, false, L"C:\\users\\root\\Documents", true), TGuardVerdict::NotLocalAbsolute},
        {"the per-user program folder itself", L"C:\\users\\root\\AppData\\Local\\Programs\\",
         facts(true, false, L"C:\\users\\root\\AppData\\Local\\Programs", true), TGuardVerdict::Protected},
        {"a link on the way", L"C:\\users\\root\\j\\Documents",
         facts(true, true, L"C:\\users\\root\\Documents", true), TGuardVerdict::LinkInPath},
        {"a link on the way to a harmless folder", L"C:\\j\\Melodeck",
         facts(true, true, L"C:\\elsewhere\\Melodeck", true), TGuardVerdict::LinkInPath},
        {"a protected folder under another name", L"C:\\Apps\\Melodeck",
         facts(true, false, L"C:\\Users\\Root\\Documents", true), TGuardVerdict::Protected},
        {"a parent of a protected folder under another name", L"C:\\Apps\\Melodeck",
         facts(true, false, L"C:\\users\\root", true), TGuardVerdict::Protected},
        {"a final path that cannot be told", install, facts(true, false, L"", true),
         TGuardVerdict::NotLocalAbsolute},
        {"a network final path", install, facts(true, false, L"\\\\?\\UNC\\server\\share", true),
         TGuardVerdict::NotLocalAbsolute},
        {"some other folder", L"C:\\Apps\\Other", facts(true, false, L"C:\\Apps\\Other", false),
         TGuardVerdict::NotOurs},
        {"the drive root", L"C:\\", facts(true, false, L"C:\\", true), TGuardVerdict::DriveRoot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        EXPECT_EQ(CheckInstallFolder(c.Location, c.Facts, protectedFolders), c.Expected);
    }
    // The data folder needs no program, but the same links and final paths.
    const std::wstring data = L"C:\\users\\root\\AppData\\Roaming\\Vantrel Software\\Melodeck";
    // The data folder gets the same link, final-path and protected checks as the install folder,
    // but passes without HasProgram.
    EXPECT_EQ(CheckDataFolder(data, facts(true, false, data, false), protectedFolders),
              TGuardVerdict::Allowed);
    EXPECT_EQ(CheckDataFolder(data, facts(true, true, data, false), protectedFolders),
              TGuardVerdict::LinkInPath);
    EXPECT_EQ(CheckDataFolder(data, facts(true, false, L"C:\\windows", false), protectedFolders),
              TGuardVerdict::Protected);
}

TEST(RemovalGuard, JoinAddsOneDelimiter) {
    // JoinPath adds a delimiter only when the base lacks one, and returns the name alone for an
    // empty base. PathWithin compares whole components without regard to case.
    EXPECT_EQ(JoinPath(L"C:\\Apps\\Melodeck", L"Melodeck.exe"), L"C:\\Apps\\Melodeck\\Melodeck.exe");
    EXPECT_EQ(JoinPath(L"C:\\Apps\\Melodeck\\", L"Melodeck.exe"), L"C:\\Apps\\Melodeck\\Melodeck.exe");
    EXPECT_EQ(JoinPath(L"", L"Melodeck.exe"), L"Melodeck.exe");
    EXPECT_TRUE(PathWithin(L"C:\\a\\b", L"C:\\A\\"));
    EXPECT_FALSE(PathWithin(L"C:\\ab", L"C:\\a"));
}

TEST(RemovalGuard, TheInstallerTakesOnlyWhatTheRemovalTakesBack) {
    const std::vector<std::wstring> protectedFolders = {L"C:\\windows", L"C:\\users\\root\\Documents",
                                                        L"C:\\users\\root\\AppData\\Local\\Programs"};
    const std::wstring apps = L"C:\\Apps\\Melodeck";
    // IsFolder follows Exists, so a missing target is never reported as a file.
    const auto facts = [](bool exists, bool empty, bool recorded, const std::wstring& final) {
        TTargetFacts f;
        f.Exists = exists;
        f.IsFolder = exists;
        f.Empty = empty;
        f.Recorded = recorded;
        f.FinalPath = final;
        return f;
    };
    // Each variant differs from a plain fact set in one field: a link on the way, a remote final
    // path, a file in place of a folder, or another installed copy elsewhere.
    TTargetFacts link = facts(false, false, false, apps);
    link.LinkInPath = true;
    TTargetFacts remote = facts(true, true, false, L"\\\\?\\UNC\\server\\share\\Melodeck");
    remote.Remote = true;
    TTargetFacts file = facts(true, false, false, apps);
    file.IsFolder = false;
    TTargetFacts beside = facts(false, false, false, apps);
    beside.OtherCopy = true;
    struct Case {
        const char* Description;
        std::wstring Location;
        TTargetFacts Facts;
        // An install target passes when it is new, empty, or the recorded folder. Otherwise a
        // non-empty folder is NotEmpty and a file is NotAFolder. A remote target is refused even
        // behind a drive letter, and a link is refused even before the target exists. An empty
        // drive root is still DriveRoot, and protected folders are checked both by location and by
        // final path.
        TGuardVerdict Expected;
    } cases[] = {
        {"a new folder", apps, facts(false, false, false, apps), TGuardVerdict::Allowed},
        {"an empty folder", apps, facts(true, true, false, apps), TGuardVerdict::Allowed},
        {"the recorded folder", apps, facts(true, false, true, apps), TGuardVerdict::Allowed},
        {"a folder with anything in it", apps, facts(true, false, false, apps), TGuardVerdict::NotEmpty},
        {"a file in the way", apps, file, TGuardVerdict::NotAFolder},
        {"a new folder while Melodeck is installed elsewhere", apps, beside, TGuardVerdict::OtherCopy},
        {"an empty drive root", L"D:\\", facts(true, true, false, L"D:\\"), TGuardVerdict::DriveRoot},
        {"a mapped network drive", L"N:\\Melodeck", remote, TGuardVerdict::NotLocalAbsolute},
        {"a path through a junction", L"C:\\j\\Melodeck", link, TGuardVerdict::LinkInPath},
        {"the per-user program folder", L"C:\\users\\root\\AppData\\Local\\Programs",
         facts(true, true, false, L"C:\\users\\root\\AppData\\Local\\Programs"), TGuardVerdict::Protected},
        {"a protected folder where it really is", apps,
         facts(true, true, false, L"C:\\users\\root\\Documents"), TGuardVerdict::Protected},
        {"a place that cannot be told", apps, facts(false, false, false, L""),
         TGuardVerdict::NotLocalAbsolute},
        {"a relative path", L"Melodeck", facts(false, false, false, apps), TGuardVerdict::NotLocalAbsolute},
        {"a share", L"\\\\server\\share\\Melodeck", facts(false, false, false, apps),
         TGuardVerdict::NotLocalAbsolute},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        EXPECT_EQ(CheckInstallTarget(c.Location, c.Facts, protectedFolders), c.Expected);
    }
}

TEST(RemovalGuard, AFolderOfMelodecksItemsIsOursWithOrWithoutTheProgram) {
    const std::wstring apps = L"C:\\Apps\\Melodeck";
    TFolderFacts facts;
    facts.Exists = true;
    facts.FinalPath = apps;
    // Without HasProgram, OnlyOurItems or DefaultFolder, an existing folder is NotOurs. Either of
    // the last two alone is enough to allow it.
    EXPECT_EQ(CheckInstallFolder(apps, facts, {}), TGuardVerdict::NotOurs);
    facts.OnlyOurItems = true;
    EXPECT_EQ(CheckInstallFolder(apps, facts, {}), TGuardVerdict::Allowed);
    facts.OnlyOurItems = false;
    facts.DefaultFolder = true;
    EXPECT_EQ(CheckInstallFolder(apps, facts, {}), TGuardVerdict::Allowed);
    // Installed item names match only as whole names, without regard to case. A name with extra
    // characters, a bare prefix such as ~setup, or an empty name does not match.
    for (const wchar_t* name :
         {L"melodeck.EXE", L"Extensions", L"~setup-old", L"~SETUP-NEW", L"Sweepkit.exe"})
        EXPECT_TRUE(IsInstalledItem(name)) << testing::PrintToString(std::wstring(name));
    for (const wchar_t* name : {L"budget.xlsx", L"Extensions2", L"~setup", L""})
        EXPECT_FALSE(IsInstalledItem(name)) << testing::PrintToString(std::wstring(name));
    // Every refusal verdict must carry a message while Allowed has none, so a new refusal value
    // needs a reason text.
    for (const TGuardVerdict refused :
         {TGuardVerdict::NotLocalAbsolute, TGuardVerdict::DriveRoot, TGuardVerdict::Protected,
          TGuardVerdict::LinkInPath, TGuardVerdict::NotOurs, TGuardVerdict::NotEmpty,
          TGuardVerdict::NotAFolder, TGuardVerdict::OtherCopy})
        EXPECT_FALSE(RefusalReason(refused).empty());
    EXPECT_TRUE(RefusalReason(TGuardVerdict::Allowed).empty());
}
