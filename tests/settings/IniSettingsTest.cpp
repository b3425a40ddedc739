/*
 * Tests the INI settings managers against real files in a scratch folder. A file-wide manager
 * addresses values by key and section, and a section manager is bound to one section. The tests
 * either write UTF-16LE files directly and check what reads return, or write through a manager and
 * check the raw bytes and what a second manager reads back. Reads of missing values return the
 * given default and create no file. Unsupported kinds and refused writes raise ESettingsError.
 */
#include "settings/Vex.IniSettings.h"
#include "../common/TestSupport.h"

#include <gtest/gtest.h>

using namespace vex;
using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

namespace {

// UTF-16LE with a byte-order mark, as the managers create files.
std::string Utf16File(const std::wstring& text) {
    // The byte-order mark comes first, then each UTF-16 unit low byte first, so L"A" becomes FF FE
    // 41 00.
    std::string bytes = "\xFF\xFE";
    for (const wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Kept to one byte so that reading 16 into it still fits the underlying type.
enum class TColour : std::uint8_t { Red, Green, Blue };

} // namespace

class IniSettingsTest : public testing::Test {
protected:
    // Folder is declared before the path and both managers, so it exists before their initialisers
    // call Folder.File.
    ScratchFolder Folder;
    std::wstring SettingsPath = Folder.File(L"settings.ini");
    TSettingsManager Settings{SettingsPath};
    // Bound to the "status" section of its own file, so its calls take no section argument.
    TSectionSettingsManager Status{Folder.File(L"status.ini"), L"status"};
};

TEST_F(IniSettingsTest, FreshProfileReadsEveryDefault) {
    EXPECT_TRUE(Settings.ReadValue(L"minimize-to-tray", L"general", true));
    EXPECT_TRUE(Settings.ReadValue(L"general", L"continue-playback", true));
    EXPECT_TRUE(Settings.ReadValue(L"app", L"check-updates", true));
    EXPECT_EQ(Settings.ReadValue(L"zoom", L"accessibility", 1.0), 1.0);
    EXPECT_EQ(Settings.ReadValue(L"last-location", L"session", L""), L"");
    EXPECT_EQ(Status.ReadValue(L"last-update-check", 0.0), 0.0);
    EXPECT_FALSE(testsupport::PathExists(SettingsPath)); // reading touches no disk
}

// Once a key is present, a value that does not parse reads as the kind's zero, even where the
// default differs.
TEST_F(IniSettingsTest, PresentKeysUseTheKindsZeroNotTheDefault) {
    WriteFileBytes(SettingsPath,
                   Utf16File(L"[accessibility]\r\nzoom=abc\r\n[general]\r\nminimize-to-tray=true\r\n"
                             L"a=0x1\r\nb=2\r\nc=256\r\nd=0XFF\r\n[n]\r\ni=0x10\r\nj=-3\r\nk=x\r\n"));
    EXPECT_EQ(Settings.ReadValue(L"zoom", L"accessibility", 1.0), 0.0);
    struct Case {
        const wchar_t* Key;
        bool Expected;
    } booleans[] = {{L"minimize-to-tray", false}, {L"a", true}, {L"b", true}, {L"c", false}, {L"d", true}};
    for (const auto& c : booleans) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Key)));
        // The default passed is the opposite of the expected value, so a read that fell back to
        // the default would fail.
        EXPECT_EQ(Settings.ReadValue(c.Key, L"general", !c.Expected), c.Expected);
    }
    EXPECT_EQ(Settings.ReadValue(L"i", L"n", std::int32_t(7)), 16);
    EXPECT_EQ(Settings.ReadValue(L"j", L"n", std::int32_t(7)), -3);
    EXPECT_EQ(Settings.ReadValue(L"k", L"n", std::int32_t(7)), 0);
    // An enum is read as its integer, so 16 comes back as an enumerator value that TColour does
    // not name.
    EXPECT_EQ(Settings.ReadValue(L"i", L"n", TColour::Blue), static_cast<TColour>(16));
}

TEST_F(IniSettingsTest, WritesAreImmediateAndInTheDocumentedForm) {
    Settings.WriteValue(L"minimize-to-tray", L"general", false);
    Settings.WriteValue(L"general", L"continue-playback", true);
    Settings.WriteValue(L"zoom", L"accessibility", 1.25);
    Settings.WriteValue(L"count", L"n", std::int32_t(-12));
    Settings.WriteValue(L"colour", L"n", TColour::Green);
    Settings.WriteValue(L"last-location", L"session", L"https://music.example/explore \u266b");

    const std::string bytes = ReadFileBytes(SettingsPath);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE"); // UTF-16LE with a byte-order mark
    // Each expected line has its byte-order mark cut off so it can be found inside the file's
    // bytes. Booleans are written as 0 or 1 and enums as their integer.
    const std::string expected[] = {Utf16File(L"minimize-to-tray=0").substr(2),
                                    Utf16File(L"general=1").substr(2), Utf16File(L"zoom=1.25").substr(2),
                                    Utf16File(L"count=-12").substr(2), Utf16File(L"colour=1").substr(2)};
    for (const auto& line : expected)
        EXPECT_NE(bytes.find(line), std::string::npos);

    // Another manager on the same file sees every write at once, Unicode included.
    TSettingsManager other(SettingsPath);
    EXPECT_FALSE(other.ReadValue(L"minimize-to-tray", L"general", true));
    EXPECT_EQ(other.ReadValue(L"zoom", L"accessibility", 1.0), 1.25);
    EXPECT_EQ(other.ReadValue(L"last-location", L"session", L""), L"https://music.example/explore \u266b");
    EXPECT_EQ(other.ReadValue(L"colour", L"n", TColour::Red), TColour::Green);
}

TEST_F(IniSettingsTest, NamesMatchWithoutCase) {
    Settings.WriteValue(L"Minimize-To-Tray", L"GENERAL", false);
    EXPECT_FALSE(Settings.ReadValue(L"minimize-to-tray", L"general", true));
    EXPECT_TRUE(Settings.Exists(L"MINIMIZE-TO-TRAY", L"General"));
    EXPECT_TRUE(Settings.SectionExists(L"general"));
}

TEST_F(IniSettingsTest, LongStringsAreCutTo2047Characters) {
    const std::wstring url = L"https://music.example/" + std::wstring(3000, L'a');
    Settings.WriteValue(L"last-location", L"session", url);
    // 2000 characters of padding push the URL past the 2047-character limit, so only its first
    // 2047 come back.
    EXPECT_EQ(Settings.ReadValue(L"last-location", L"session", L""), url.substr(0, 2047));
}

TEST_F(IniSettingsTest, FloatsFromAnotherLocaleStillRead) {
    WriteFileBytes(SettingsPath, Utf16File(L"[accessibility]\r\nzoom=1,5\r\n[other]\r\nzoom=2.5\r\n"));
    // A comma decimal separator is read like a point, so "1,5" gives 1.5.
    EXPECT_EQ(Settings.ReadValue(L"zoom", L"accessibility", 1.0), 1.5);
    EXPECT_EQ(Settings.ReadValue(L"zoom", L"other", 1.0), 2.5);
    Status.WriteValue(L"last-update-check", 46000.5);
    EXPECT_EQ(Status.ReadValue(L"last-update-check", 0.0), 46000.5);
}

TEST_F(IniSettingsTest, SectionsValuesAndDeletion) {
    Settings.WriteValue(L"b", L"first", std::int32_t(2));
    Settings.WriteValue(L"a", L"first", std::int32_t(1));
    Settings.WriteValue(L"x", L"second", L"y");
    EXPECT_EQ(Settings.GetSections(), (std::vector<std::wstring>{L"first", L"second"}));
    // Values come back in the order they were written (b before a), not sorted.
    EXPECT_EQ(Settings.GetValues(L"first"), (std::vector<std::wstring>{L"b=2", L"a=1"}));
    Settings.DeleteValue(L"b", L"first");
    EXPECT_FALSE(Settings.ValueExists(L"b", L"first"));
    Settings.DeleteSection(L"first");
    EXPECT_FALSE(Settings.SectionExists(L"first"));
    EXPECT_TRUE(Settings.SectionExists(L"second"));

    Status.WriteValue(L"k", L"v");
    EXPECT_TRUE(Status.SelfExists());
    EXPECT_EQ(Status.GetValues(), (std::vector<std::wstring>{L"k=v"}));
    EXPECT_TRUE(Status.Exists(L"K"));
    Status.DeleteValue(L"k");
    EXPECT_FALSE(Status.ValueExists(L"k"));
    Status.WriteValue(L"k", L"v");
    Status.DeleteSelf();
    EXPECT_FALSE(Status.SelfExists());
    EXPECT_EQ(Status.Section(), L"status");
}

TEST_F(IniSettingsTest, UnsupportedKindsRaise) {
    try {
        // If the read of a float did not raise, the write is tried too. Only reaching FAIL shows
        // that neither raised.
        Settings.ReadValue(L"k", L"s", 1.5f);
        Settings.WriteValue(L"k", L"s", 1.5f);
        FAIL() << "a float is not a supported kind";
    } catch (const ESettingsError& e) {
        EXPECT_STREQ(e.what(), "Type not supported.");
    }
    Settings.WriteValue(L"k", L"s", std::int32_t(1));
    // A stored int32 still raises when read as int64, because the kind is checked before the
    // value.
    EXPECT_THROW(Settings.ReadValue(L"k", L"s", std::int64_t(0)), ESettingsError);
}

TEST_F(IniSettingsTest, RefusedWritesRaiseAndLeaveTheFileAsItWas) {
    const std::wstring missing = Folder.File(L"no such folder\\settings.ini");
    TSettingsManager lost(missing);
    try {
        lost.WriteValue(L"k", L"s", true);
        FAIL() << "a missing folder must refuse the write";
    } catch (const ESettingsError& e) {
        // The wide path is narrowed one character at a time, which matches only because this path
        // is ASCII.
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + std::string(missing.begin(), missing.end()));
    }
    EXPECT_FALSE(testsupport::PathExists(missing));

    Settings.WriteValue(L"k", L"s", std::int32_t(1));
    const std::string before = ReadFileBytes(SettingsPath);
    // A read-only file makes the write fail after the manager has tried it. The attribute is reset
    // before the asserts below, so the scratch folder can still be removed.
    ASSERT_TRUE(::SetFileAttributesW(SettingsPath.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(Settings.WriteValue(L"k", L"s", std::int32_t(2)), ESettingsError);
    ::SetFileAttributesW(SettingsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFileBytes(SettingsPath), before);
    EXPECT_EQ(Settings.ReadValue(L"k", L"s", std::int32_t(0)), 1);
    // No temporary copies are left behind.
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(Folder.File(L"*.tmp").c_str(), &found);
    // FindFirstFileW returns INVALID_HANDLE_VALUE when nothing matches, which shows that no .tmp
    // file was left in the folder.
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE)
        ::FindClose(search);
}
