/*
 * Exercises TWinRegistry and TQuickReg against a real registry key under HKEY_CURRENT_USER, and
 * reg::ListNames against a scripted reader. The RegistryTest fixture creates a fresh ScratchKey
 * for each test and deletes it afterwards, so no test sees another's values. At() turns a relative
 * subkey into the full location string that the registry class parses. Many checks compare the
 * typed API with the bytes actually stored, written or read through raw Win32 calls or
 * ScratchKey::SetRaw. Errors are silenced by default, so failures show up as false, empty or zero
 * results until SetSilenceErrors(false) is called.
 */
#include "common/Vex.Registry.h"
#include "common/WinError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

using namespace vex;
using testsupport::ScratchKey;

class RegistryTest : public testing::Test {
protected:
    ScratchKey Scratch;
    TWinRegistry Reg;
    // An empty sub gives the scratch key itself; otherwise one backslash joins them, so
    // At(L"A\\B") names a grandchild of the scratch key.
    std::wstring At(const std::wstring& sub = L"") const {
        return sub.empty() ? Scratch.Location() : Scratch.Location() + L"\\" + sub;
    }
};

TEST_F(RegistryTest, TypedValuesRoundTrip) {
    // The non-ASCII character checks that text survives the trip to UTF-16 and back.
    ASSERT_TRUE(Reg.WriteStringValue(At(), L"s", L"Melodeck \u266b"));
    ASSERT_TRUE(Reg.WriteIntValue(At(), L"i", -42));
    ASSERT_TRUE(Reg.WriteBooleanValue(At(), L"b", true));
    ASSERT_TRUE(Reg.WriteFloatValue(At(), L"f", 2.5));
    ASSERT_TRUE(Reg.WriteDateTimeValue(At(), L"dt", 46000.75));
    ASSERT_TRUE(Reg.WriteCurrency(At(), L"c", 12.3456));
    EXPECT_EQ(Reg.GetStringValue(At(), L"s"), L"Melodeck \u266b");
    EXPECT_EQ(Reg.GetIntValue(At(), L"i"), -42);
    EXPECT_TRUE(Reg.GetBooleanValue(At(), L"b"));
    EXPECT_EQ(Reg.GetFloatValue(At(), L"f"), 2.5);
    EXPECT_EQ(Reg.GetDateTimeValue(At(), L"dt"), 46000.75);
    EXPECT_DOUBLE_EQ(Reg.GetCurrencyValue(At(), L"c"), 12.3456);
    EXPECT_EQ(Reg.GetValueType(At(), L"s"), rdString);
    EXPECT_EQ(Reg.GetValueType(At(), L"i"), rdInteger);
    // A boolean is stored as an integer, so its type reads back as rdInteger; a double is stored
    // as binary data.
    EXPECT_EQ(Reg.GetValueType(At(), L"b"), rdInteger);
    EXPECT_EQ(Reg.GetValueType(At(), L"f"), rdBinary);
    EXPECT_EQ(Reg.GetValueType(At(), L"missing"), rdUnknown);

    // The stored forms: REG_SZ with its terminating zero counted, 8-byte doubles and currency.
    vex::UniqueRegKey key;
    // Scratch.Path() carries no hive name, so it is opened relative to HKEY_CURRENT_USER directly.
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, Scratch.Path().c_str(), 0, KEY_READ, key.put()),
              ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    ::RegQueryValueExW(key.get(), L"s", nullptr, &type, nullptr, &size);
    EXPECT_EQ(type, DWORD(REG_SZ));
    // Ten characters plus the terminator give 22 bytes, so the writer counts the zero in the size.
    EXPECT_EQ(size, (std::wstring(L"Melodeck \u266b").size() + 1) * sizeof(wchar_t));
    std::int64_t scaled = 0;
    size = sizeof scaled;
    ::RegQueryValueExW(key.get(), L"c", nullptr, &type, reinterpret_cast<BYTE*>(&scaled), &size);
    EXPECT_EQ(type, DWORD(REG_BINARY));
    // 12.3456 times 10000 gives 123456, kept as a 64-bit integer inside a binary value.
    EXPECT_EQ(scaled, 123456);
}

TEST_F(RegistryTest, EveryRegistryTypeAsText) {
    // Each raw value below is written with its exact byte size; the expandable string counts its
    // terminator at two bytes per character.
    const std::wstring expand = L"%TEMP%\\x";
    // With all bits set, this reads back as -1 when taken as a signed 32-bit value.
    const DWORD dword = 4294967295u;
    // 1 << 40 is 1099511627776, too large for 32 bits.
    const std::uint64_t qword = 1ull << 40;
    const BYTE binary[] = {0x01, 0xAB, 0xFF};
    // With the literal's own terminator this is five characters, or ten bytes, ending in the
    // double zero that REG_MULTI_SZ needs.
    const wchar_t multi[] = L"a\0b\0";
    // Stored little-endian and read without byte swapping, this comes back as 16777216.
    const DWORD bigEndian = 0x01000000;
    Scratch.SetRaw(L"", L"expand", REG_EXPAND_SZ, expand.c_str(), DWORD((expand.size() + 1) * 2));
    Scratch.SetRaw(L"", L"dword", REG_DWORD, &dword, 4);
    Scratch.SetRaw(L"", L"qword", REG_QWORD, &qword, 8);
    Scratch.SetRaw(L"", L"binary", REG_BINARY, binary, 3);
    Scratch.SetRaw(L"", L"multi", REG_MULTI_SZ, multi, sizeof multi);
    Scratch.SetRaw(L"", L"be", REG_DWORD_BIG_ENDIAN, &bigEndian, 4);
    Scratch.SetRaw(L"", L"none", REG_NONE, binary, 2);
    // A zero-length value exists but holds no data.
    Scratch.SetRaw(L"", L"empty", REG_BINARY, nullptr, 0);

    // AsString is the expected result of GetValueAsString and AsStringEx that of
    // GetValueAsStringEx. In these cases the plain form renders only the expandable string and the
    // DWORD. The extended form prints 64-bit and big-endian integers in decimal and other data as
    // two-digit uppercase hex bytes joined by commas, so the multi-string shows all ten of its
    // bytes.
    struct Case {
        const wchar_t* Name;
        TRegDataType Type;
        const wchar_t* AsString;
        const wchar_t* AsStringEx;
    } cases[] = {
        {L"expand", rdExpandString, L"%TEMP%\\x", L"%TEMP%\\x"}, // never expanded
        {L"dword", rdInteger, L"-1", L"-1"},
        {L"qword", rdInt64, L"", L"1099511627776"},
        {L"binary", rdBinary, L"", L"01,AB,FF"},
        {L"multi", rdMultiString, L"", L"61,00,00,00,62,00,00,00,00,00"},
        {L"be", rdIntegerBE, L"", L"16777216"},
        {L"none", rdUnknown, L"", L"01,AB"},
        {L"empty", rdBinary, L"", L""},
        {L"missing", rdUnknown, L"", L""},
    };
    for (const auto& c : cases) {
        // Labels any failure with the value name being checked.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Name)));
        EXPECT_EQ(Reg.GetValueType(At(), c.Name), c.Type);
        EXPECT_EQ(Reg.GetValueAsString(At(), c.Name), c.AsString);
        EXPECT_EQ(Reg.GetValueAsStringEx(At(), c.Name), c.AsStringEx);
    }
    EXPECT_EQ(Reg.GetIntValue(At(), L"be"), 0x01000000); // read as stored
    // GetStringValue also returns the expandable string unexpanded.
    EXPECT_EQ(Reg.GetStringValue(At(), L"expand"), expand);
}

TEST_F(RegistryTest, FailuresGiveDefaultsOrRaiseWhenNotSilenced) {
    ASSERT_TRUE(Reg.WriteStringValue(At(), L"s", L"text"));
    // The value is a string, so reading it as an integer or a float fails and, while errors are
    // silenced, yields 0.
    EXPECT_EQ(Reg.GetIntValue(At(), L"s"), 0);
    EXPECT_EQ(Reg.GetFloatValue(At(), L"s"), 0.0);
    EXPECT_EQ(Reg.GetStringValue(At(), L"missing"), L"");
    // A missing key likewise yields the default rather than an error.
    EXPECT_EQ(Reg.GetIntValue(At(L"nokey"), L"x"), 0);
    EXPECT_FALSE(Reg.WriteStringValue(At(L"nokey"), L"x", L"y")); // writers never create keys
    EXPECT_FALSE(Reg.KeyExists(At(L"nokey")));

    // From here on, failures throw EOSError instead of returning defaults.
    Reg.SetSilenceErrors(false);
    EXPECT_THROW(Reg.GetIntValue(At(), L"s"), EOSError);
    EXPECT_THROW(Reg.GetIntValue(At(L"nokey"), L"x"), EOSError);
    EXPECT_THROW(Reg.WriteIntValue(At(L"nokey"), L"x", 1), EOSError);
    EXPECT_EQ(Reg.GetStringValue(At(), L"missing"), L""); // a missing value is no error
}

TEST_F(RegistryTest, LocationFormsAddressTheSameKey) {
    ASSERT_TRUE(Reg.WriteIntValue(At(), L"v", 7));
    const std::wstring path = Scratch.Path();
    for (const std::wstring& location :
         {L"Computer\\HKEY_CURRENT_USER\\" + path, L"hkcu\\" + path + L"\\", L"HKEY_USER\\" + path, path}) {
        SCOPED_TRACE(testing::PrintToString(location));
        EXPECT_EQ(Reg.GetIntValue(location, L"v"), 7);
    }
    EXPECT_FALSE(Reg.KeyExists(L"computer\\HKCU\\" + path)); // "Computer\" is case-sensitive

    // With a manual hive, the location is taken as a path under that hive, and no hive name is
    // parsed from it.
    TWinRegistry manual;
    manual.SetManualHive(HKEY_CURRENT_USER);
    EXPECT_FALSE(manual.AutomaticHive());
    EXPECT_EQ(manual.GetIntValue(path, L"v"), 7);
    EXPECT_EQ(manual.GetIntValue(L"HKEY_CURRENT_USER\\" + path, L"v"), 0); // a key named HKEY_CURRENT_USER
}

TEST_F(RegistryTest, KeyExistence) {
    // The hive alone counts as an existing key.
    EXPECT_TRUE(Reg.KeyExists(L"HKEY_CURRENT_USER"));
    EXPECT_TRUE(Reg.KeyExists(At()));
    ASSERT_TRUE(Reg.CreateKey(At(L"Leaf")));
    EXPECT_TRUE(Reg.CreateKey(At(L"Leaf"))); // an existing key is fine
    EXPECT_FALSE(Reg.KeyExists(At(L"Missing")));
    EXPECT_TRUE(Reg.CreateKey(At(L"Missing\\Child"))); // missing parents are made as well
    EXPECT_TRUE(Reg.KeyExists(At(L"Missing\\Child")));
    // A leaf of that name directly under the hive does not make a key under a missing parent.
    EXPECT_FALSE(Reg.KeyExists(L"HKEY_CURRENT_USER\\NoSuchParent\\Software"));
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTree) {
    // Builds a tree holding a deep value, plus a sibling that must survive the delete.
    for (const wchar_t* sub : {L"T", L"T\\a", L"T\\a\\deep", L"T\\b", L"T\\c", L"Sibling"})
        ASSERT_TRUE(Reg.CreateKey(At(sub)));
    ASSERT_TRUE(Reg.WriteIntValue(At(L"T\\a\\deep"), L"v", 1));
    // DeleteKey removes the subkeys and their values as well, not only an empty key.
    EXPECT_TRUE(Reg.DeleteKey(At(L"T")));
    EXPECT_FALSE(Reg.KeyExists(At(L"T")));
    EXPECT_TRUE(Reg.KeyExists(At(L"Sibling")));
    EXPECT_FALSE(Reg.DeleteKey(At(L"T"))); // already gone
}

TEST_F(RegistryTest, HiveOnlyAndEmptyComponentsAreRefused) {
    ASSERT_TRUE(Reg.CreateKey(At(L"Keep")));
    // Each location either names only the hive or contains an empty component; At() + L"\\\\Keep"
    // has one between the scratch key and Keep. Every destructive or copying call must refuse all
    // of them, so a malformed path never acts on the hive root or on a parent key.
    for (const std::wstring& location : {std::wstring(L"HKEY_CURRENT_USER"), std::wstring(L"HKCU\\"),
                                         std::wstring(L"Computer\\HKEY_CURRENT_USER\\"), At() + L"\\\\",
                                         At() + L"\\\\Keep", std::wstring(L"")}) {
        SCOPED_TRACE(testing::PrintToString(location));
        EXPECT_FALSE(Reg.DeleteKey(location));
        EXPECT_FALSE(Reg.RenameKey(location, L"Other"));
        EXPECT_FALSE(Reg.MoveKey(location, Scratch.Path() + L"\\Moved", true));
        EXPECT_EQ(Reg.CloneKey(location), L"");
    }
    // After the loop, none of the refused calls may have touched Keep or the hive's Software key.
    EXPECT_TRUE(Reg.KeyExists(At(L"Keep")));
    EXPECT_TRUE(Reg.KeyExists(L"HKEY_CURRENT_USER\\Software"));
}

TEST_F(RegistryTest, CloneRenameMoveAndCopy) {
    ASSERT_TRUE(Reg.CreateKey(At(L"Settings")));
    ASSERT_TRUE(Reg.CreateKey(At(L"Settings\\Sub")));
    ASSERT_TRUE(Reg.WriteStringValue(At(L"Settings\\Sub"), L"s", L"deep"));
    // With Settings(2) already taken, the clone below is named Settings(3).
    ASSERT_TRUE(Reg.CreateKey(At(L"Settings(2)")));
    // CloneKey returns only the new key's name and copies the subkeys and their values along with
    // it.
    EXPECT_EQ(Reg.CloneKey(At(L"Settings")), L"Settings(3)");
    EXPECT_EQ(Reg.GetStringValue(At(L"Settings(3)\\Sub"), L"s"), L"deep");
    // A missing source gives an empty name.
    EXPECT_EQ(Reg.CloneKey(At(L"Absent")), L"");

    EXPECT_TRUE(Reg.RenameKey(At(L"Settings(3)"), L"Renamed"));
    EXPECT_FALSE(Reg.KeyExists(At(L"Settings(3)")));
    EXPECT_EQ(Reg.GetStringValue(At(L"Renamed\\Sub"), L"s"), L"deep");
    // Onto an existing name: nothing changes, and the answer is still true.
    EXPECT_TRUE(Reg.RenameKey(At(L"Renamed"), L"Settings(2)"));
    EXPECT_TRUE(Reg.KeyExists(At(L"Renamed")));
    EXPECT_FALSE(Reg.KeyExists(At(L"Settings(2)\\Sub")));

    // CopyKey and MoveKey take their destination without a hive, which resolves under
    // HKEY_CURRENT_USER like the bare path earlier; the source survives a copy.
    EXPECT_TRUE(Reg.CopyKey(At(L"Renamed"), Scratch.Path() + L"\\Copy"));
    EXPECT_TRUE(Reg.KeyExists(At(L"Renamed")));
    // A move leaves no source behind.
    EXPECT_TRUE(Reg.MoveKey(At(L"Renamed"), Scratch.Path() + L"\\Moved", true));
    EXPECT_FALSE(Reg.KeyExists(At(L"Renamed")));
    EXPECT_EQ(Reg.GetStringValue(At(L"Moved\\Sub"), L"s"), L"deep");
    EXPECT_EQ(Reg.GetStringValue(At(L"Copy\\Sub"), L"s"), L"deep");

    // Into its own subtree: refused, and the source stays whole.
    EXPECT_FALSE(Reg.MoveKey(At(L"Moved"), Scratch.Path() + L"\\Moved\\Sub\\Inner", true));
    // Renaming to a name below the key itself is refused in the same way as the move above.
    EXPECT_FALSE(Reg.RenameKey(At(L"Moved"), L"Moved\\Inner"));
    EXPECT_EQ(Reg.GetStringValue(At(L"Moved\\Sub"), L"s"), L"deep");
    // Nothing was created at the would-be destination either.
    EXPECT_FALSE(Reg.KeyExists(At(L"Moved\\Sub\\Inner")));
}

TEST_F(RegistryTest, Enumerations) {
    ASSERT_TRUE(Reg.CreateKey(At(L"A")));
    ASSERT_TRUE(Reg.CreateKey(At(L"B")));
    ASSERT_TRUE(Reg.WriteIntValue(At(), L"x", 1));
    ASSERT_TRUE(Reg.WriteIntValue(At(), L"y", 2));
    auto keys = Reg.GetKeyNames(At());
    auto values = Reg.GetValueNames(At());
    // Enumeration order is not fixed, so both lists are sorted before comparison.
    std::sort(keys.begin(), keys.end());
    std::sort(values.begin(), values.end());
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(values, (std::vector<std::wstring>{L"x", L"y"}));
    // A missing key lists nothing, without an error.
    EXPECT_TRUE(Reg.GetKeyNames(At(L"Missing")).empty());
    EXPECT_TRUE(Reg.DeleteValue(At(), L"x"));
    EXPECT_FALSE(Reg.GetValueExists(At(), L"x"));
    // Deleting the same value a second time reports false.
    EXPECT_FALSE(Reg.DeleteValue(At(), L"x"));
}

TEST(RegistryListing, AFailurePartWayKeepsTheNamesListedBeforeIt) {
    const wchar_t* names[] = {L"first", L"second", L"third"};
    struct Case {
        const char* Description;
        // AtIndex2 is the status the reader returns for the third entry. Listed is how many names
        // ListNames should append, and Raises says whether it throws.
        LSTATUS AtIndex2;
        std::size_t Listed;
        bool Raises;
    } cases[] = {
        {"a name too long for the buffer", ERROR_MORE_DATA, 2, true},
        {"access lost", ERROR_ACCESS_DENIED, 2, true},
        {"fewer entries than counted", ERROR_NO_MORE_ITEMS, 2, false},
        {"every entry read", ERROR_SUCCESS, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        // ListNames appends after what the vector already holds, so "kept" must stay first.
        std::vector<std::wstring> listed{L"kept"};
        // Copies the name at index into buffer and sets length in characters, as the system
        // enumerators do; at index 2 it may return the case's failure status instead.
        const auto read = [&](DWORD index, wchar_t* buffer, DWORD* length) -> LSTATUS {
            if (index == 2 && c.AtIndex2 != ERROR_SUCCESS)
                return c.AtIndex2;
            *length = static_cast<DWORD>(std::wcslen(names[index]));
            std::wcscpy(buffer, names[index]);
            return ERROR_SUCCESS;
        };
        // Three entries are counted. ERROR_MORE_DATA and ERROR_ACCESS_DENIED make it throw, while
        // ERROR_NO_MORE_ITEMS ends the listing quietly; in every case the first two names stay.
        if (c.Raises)
            EXPECT_THROW(reg::ListNames(3, 6, read, listed), EOSError);
        else
            EXPECT_NO_THROW(reg::ListNames(3, 6, read, listed));
        std::vector<std::wstring> expected{L"kept", L"first", L"second", L"third"};
        // Trims the full list to "kept" plus the expected names; a failure at index 2 leaves kept,
        // first, second.
        expected.resize(1 + c.Listed);
        EXPECT_EQ(listed, expected);
    }
}

TEST_F(RegistryTest, QuickRegShortcuts) {
    // The static shortcuts follow the same rules: a write to a missing key fails instead of
    // creating the key.
    EXPECT_FALSE(TQuickReg::WriteValue(At(L"Missing"), L"b", true));
    EXPECT_FALSE(TQuickReg::KeyExists(At(L"Missing")));
    ASSERT_TRUE(TQuickReg::CreateKey(At(L"Q")));
    EXPECT_TRUE(TQuickReg::WriteValue(At(L"Q"), L"b", true));
    // The cast selects the 32-bit integer overload of WriteValue.
    EXPECT_TRUE(TQuickReg::WriteValue(At(L"Q"), L"i", std::int32_t(5)));
    EXPECT_TRUE(TQuickReg::WriteValue(At(L"Q"), L"s", L"text"));
    EXPECT_TRUE(TQuickReg::GetBoolValue(At(L"Q"), L"b"));
    EXPECT_EQ(TQuickReg::GetIntValue(At(L"Q"), L"i"), 5);
    EXPECT_EQ(TQuickReg::GetStringValue(At(L"Q"), L"s"), L"text");
    EXPECT_TRUE(TQuickReg::DeleteValue(At(L"Q"), L"s"));
    EXPECT_FALSE(TQuickReg::ValueExists(At(L"Q"), L"s"));
    EXPECT_TRUE(TQuickReg::RenameKey(At(L"Q"), L"R"));
    EXPECT_TRUE(TQuickReg::DeleteKey(At(L"R")));
    EXPECT_FALSE(TQuickReg::KeyExists(At(L"R")));
}

TEST(RegistryModes, ViewFlagAndHiveNames) {
    TWinRegistry reg;
    // The mode stays Unloaded until WinModeLoaded is called, which in this run then reports
    // Windows64.
    EXPECT_EQ(reg.RegistryMode(), TRegistryMode::Unloaded);
    EXPECT_TRUE(reg.WinModeLoaded());
    EXPECT_EQ(reg.RegistryMode(), TRegistryMode::Windows64);
    EXPECT_EQ(TWinRegistry::HiveToString(HKEY_CURRENT_CONFIG), L"HKEY_CURRENT_CONFIG");
    EXPECT_EQ(TWinRegistry::StringToHive(L"HKLM", HKEY_CURRENT_USER), HKEY_LOCAL_MACHINE);
    // Short hive names match case-sensitively, and an unrecognised name gives the default passed
    // in.
    EXPECT_EQ(TWinRegistry::StringToHive(L"hklm", HKEY_CURRENT_USER), HKEY_CURRENT_USER);
    // The 64-bit view reaches the machine-wide uninstall key.
    EXPECT_TRUE(reg.KeyExists(L"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion"));
}
