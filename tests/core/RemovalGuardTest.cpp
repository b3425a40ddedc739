#include "uninstaller/RemovalGuard.h"

#include <gtest/gtest.h>

using namespace vex::removal;

TEST(RemovalGuard, OnlyAProgramFolderOfItsOwnMayGo) {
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

TEST(RemovalGuard, JoinAddsOneDelimiter) {
    EXPECT_EQ(JoinPath(L"C:\\Apps\\Melodeck", L"Melodeck.exe"), L"C:\\Apps\\Melodeck\\Melodeck.exe");
    EXPECT_EQ(JoinPath(L"C:\\Apps\\Melodeck\\", L"Melodeck.exe"), L"C:\\Apps\\Melodeck\\Melodeck.exe");
    EXPECT_EQ(JoinPath(L"", L"Melodeck.exe"), L"Melodeck.exe");
    EXPECT_TRUE(PathWithin(L"C:\\a\\b", L"C:\\A\\"));
    EXPECT_FALSE(PathWithin(L"C:\\ab", L"C:\\a"));
}
