/*
 * Exercises FXRegistry and the static FXQuickReg helpers on a scratch key under the current user's
 * hive. The tests cover which spellings of a location resolve, whether values written through one
 * of the two read back through the other, and how failures surface. Each test makes its own
 * ScratchKey. The failure test answers message boxes through MessageBoxAnswers, and its captured
 * texts show that a failed read and a failed write raise different messages.
 */
#include "toolkit/Lumo.Registry.h"
#include "common/Utf.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {
// These texts are compared whole, so any change to the wording shown to the user breaks the
// failure test.
constexpr wchar_t ReadError[] = L"Windows Registry Error: Cannot read from the Windows Registry";
constexpr wchar_t AccessError[] = L"Windows Registry Error: Access Denied";
} // namespace

// Only the full upper-case hive name resolves, optionally behind "Computer\". Abbreviations, other
// letter case and a misspelled hive all report the key as absent. A bare path falls to the default
// hive, which the first case shows is the current user's.
TEST(ToolkitRegistry, OnlyCanonicalHiveNamesExactlyAsWritten) {
    testsupport::ScratchKey scratch;
    FXRegistry registry;
    struct Case {
        std::wstring Location;
        bool Exists;
    };
    const Case cases[] = {
        {L"HKEY_CURRENT_USER\\" + scratch.Path(), true},
        {L"Computer\\HKEY_CURRENT_USER\\" + scratch.Path(), true},
        {scratch.Path(), true}, // the default hive
        {L"HKCU\\" + scratch.Path(), false},
        {L"hkey_current_user\\" + scratch.Path(), false},
        {L"HKEY_USER\\" + scratch.Path(), false},
        {L"HKEY_CURRENT_USER", true},
    };
    for (const Case& c : cases) {
        // Prints the location as UTF-8 on failure, so the failing case can be told apart.
        SCOPED_TRACE(vex::text::ToUtf8(c.Location));
        EXPECT_EQ(registry.KeyExists(c.Location), c.Exists);
    }
}

TEST(ToolkitRegistry, ValuesGoThroughTheCommonLayer) {
    testsupport::ScratchKey scratch;
    FXRegistry registry;
    const std::wstring key = scratch.Location() + L"\\Sub";
    EXPECT_TRUE(FXQuickReg::CreateKey(key));
    EXPECT_TRUE(registry.WriteStringValue(key, L"Text", L"value"));
    EXPECT_TRUE(registry.WriteIntValue(key, L"Number", -5));
    EXPECT_EQ(FXQuickReg::GetStringValue(key, L"Text"), L"value");
    EXPECT_EQ(registry.GetIntValue(key, L"Number"), -5);
    EXPECT_TRUE(FXQuickReg::GetValueExists(key, L"Number"));
    EXPECT_TRUE(FXQuickReg::DeleteValue(key, L"Number"));
    EXPECT_FALSE(FXQuickReg::GetValueExists(key, L"Number"));
    EXPECT_EQ(FXQuickReg::GetStringValue(key, L"Missing"), L""); // no error for a missing string
    EXPECT_TRUE(FXQuickReg::RenameKey(key, L"Renamed"));
    EXPECT_TRUE(FXQuickReg::KeyExists(scratch.Location() + L"\\Renamed"));
    EXPECT_TRUE(FXQuickReg::DeleteKey(scratch.Location() + L"\\Renamed"));
    EXPECT_FALSE(FXQuickReg::KeyExists(scratch.Location() + L"\\Renamed"));
    // None of the calls above left an error on this registry object.
    EXPECT_EQ(registry.LastError(), TRegistryError::reNone);
    EXPECT_TRUE(registry.ErrorMessage());
}

TEST(ToolkitRegistry, FailuresAreShownAndGiveTheDefault) {
    testsupport::ScratchKey scratch;
    FXRegistry registry;
    // Two answers are queued, one for each expected box; the size assertion below catches an extra
    // or a missing box.
    uitest::MessageBoxAnswers answers({IDOK, IDOK});
    // A missing integer counts as a read error: it shows ReadError and gives 0, unlike a missing
    // string.
    EXPECT_EQ(registry.GetIntValue(scratch.Location(), L"Missing"), 0);
    // Writing under a key that does not exist fails with AccessError instead of creating the key,
    // as the last check confirms.
    EXPECT_FALSE(registry.WriteIntValue(scratch.Location() + L"\\NoSuchKey", L"Value", 1));
    ASSERT_EQ(answers.Texts.size(), 2u);
    EXPECT_EQ(answers.Texts[0], ReadError);
    EXPECT_EQ(answers.Texts[1], AccessError);
    EXPECT_FALSE(FXQuickReg::KeyExists(scratch.Location() + L"\\NoSuchKey"));
}
