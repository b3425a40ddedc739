/*
 * Tests registry path handling in vex::reg. ResolveLocation splits a location into a hive and a
 * key path, and HiveToString and StringToHive convert hive names. ParentPath and LeafName split a
 * resolved path, and NamesSubkey decides whether a path names a real subkey. KeyPathWithin
 * compares key paths by whole components.
 */
#include "common/RegistryLocation.h"

#include <gtest/gtest.h>

using namespace vex::reg;

TEST(RegistryLocation, ResolvesHiveNamesAndComputerPrefix) {
    struct Case {
        const wchar_t* Location;
        bool AutoHive;
        HiveValue Default;
        HiveValue Hive;
        // With AutoHive true, a leading hive name, long or short and in any letter case, becomes
        // the hive and is cut from the path. Otherwise Default is used and the name stays in the
        // path. The resolved path gains one trailing delimiter unless only a hive name was given,
        // and an empty location gives a lone delimiter.
        const wchar_t* Path;
    } cases[] = {
        {L"HKEY_LOCAL_MACHINE\\Software\\X", true, kCurrentUser, kLocalMachine, L"Software\\X\\"},
        {L"Computer\\HKEY_LOCAL_MACHINE\\Software\\X", true, kCurrentUser, kLocalMachine, L"Software\\X\\"},
        {L"hklm\\Software\\X\\", true, kCurrentUser, kLocalMachine, L"Software\\X\\"},
        // "Computer\" matches with its exact letter case only.
        {L"computer\\HKLM\\Software\\X", true, kCurrentUser, kCurrentUser, L"computer\\HKLM\\Software\\X\\"},
        {L"HKEY_CURRENT_USER\\Software\\X", false, kLocalMachine, kLocalMachine,
         L"HKEY_CURRENT_USER\\Software\\X\\"},
        {L"Software\\X", true, kLocalMachine, kLocalMachine, L"Software\\X\\"},
        {L"HKEY_CURRENT_USER", true, kLocalMachine, kCurrentUser, L""},
        {L"HKEY_DD\\A", true, kCurrentUser, kDynData, L"A\\"},
        {L"HKCC", true, kCurrentUser, kCurrentConfig, L""},
        {L"", true, kCurrentUser, kCurrentUser, L"\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "location " << testing::PrintToString(std::wstring(c.Location)));
        const auto r = ResolveLocation(c.Location, c.Default, c.AutoHive);
        EXPECT_EQ(r.Hive, c.Hive);
        EXPECT_EQ(r.Path, c.Path);
    }
}

TEST(RegistryLocation, HiveNameConversions) {
    EXPECT_EQ(HiveToString(kCurrentConfig), L"HKEY_CURRENT_CONFIG");
    EXPECT_EQ(HiveToString(kDynData), L"HKEY_DYN_DATA");
    EXPECT_EQ(HiveToString(0), L"Unknown");
    EXPECT_EQ(StringToHive(L"hklm", kCurrentUser), kCurrentUser); // no upper-casing here
    EXPECT_EQ(StringToHive(L"HKLM", kCurrentUser), kLocalMachine);
    HiveValue hive = 0;
    // StringToHiveEx reports success through its return value and writes the hive to the out
    // argument.
    EXPECT_TRUE(StringToHiveEx(L"HKEY_USER", hive));
    EXPECT_EQ(hive, kCurrentUser);
    EXPECT_FALSE(StringToHiveEx(L"HKEY", hive));
}

TEST(RegistryLocation, ParentAndLeaf) {
    // A trailing delimiter is ignored: the parent drops the last component, and the leaf is that
    // component. A single component has an empty parent.
    EXPECT_EQ(ParentPath(L"Software\\A\\B\\"), L"Software\\A");
    EXPECT_EQ(LeafName(L"Software\\A\\B\\"), L"B");
    EXPECT_EQ(ParentPath(L"Software\\"), L"");
    EXPECT_EQ(LeafName(L"Software"), L"Software");
    EXPECT_EQ(LeafName(L""), L"");
}

TEST(RegistryLocation, OnlyRealSubkeysMayBeDeletedOrMoved) {
    EXPECT_TRUE(NamesSubkey(L"Software\\X"));
    EXPECT_TRUE(NamesSubkey(L"Software"));
    // Callers strip the one delimiter that resolution adds; one more is an empty leaf.
    for (const wchar_t* bad :
         {L"", L"\\", L"Software\\\\X", L"\\Software", L"Software\\", L"Software\\X\\"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        EXPECT_FALSE(NamesSubkey(bad));
    }
}

TEST(RegistryLocation, KeyPathWithinComparesWholeComponentsWithoutCase) {
    // Components compare without regard to case, and a trailing delimiter on either side does not
    // matter. Software\AB is not within Software\A, and a parent is not within its child.
    EXPECT_TRUE(KeyPathWithin(L"Software\\A\\B", L"software\\a\\"));
    EXPECT_TRUE(KeyPathWithin(L"Software\\A\\", L"Software\\A"));
    EXPECT_FALSE(KeyPathWithin(L"Software\\AB", L"Software\\A"));
    EXPECT_FALSE(KeyPathWithin(L"Software", L"Software\\A"));
}
