/*
 * Tests the path helpers in vex::paths. ExpandEnvironmentText replaces %NAME% tokens through a
 * lookup the caller supplies. ExpandShellText replaces a leading shell: name using lists of folder
 * names. ValidateFileName replaces characters not allowed in file names. Expand gives every
 * environment case the same four variables, matched without regard to letter case.
 */
#include "common/PathExpansion.h"
#include "common/TextCase.h"

#include <gtest/gtest.h>

#include <map>

using namespace vex::paths;

namespace {

// Variable names match whatever their letter case, as the system's environment does.
std::wstring Expand(std::wstring_view path) {
    // LOOP holds a token of its own, showing that values are inserted as they are. EMPTY shows
    // that a variable with empty text leaves its token untouched, as an unknown name does.
    static const std::map<std::wstring, std::wstring> variables = {
        {L"APPDATA", L"C:\\users\\me\\AppData\\Roaming"},
        {L"TEMP", L"C:\\tmp"},
        {L"LOOP", L"%TEMP%"},
        {L"EMPTY", L""},
    };
    return ExpandEnvironmentText(path, [](const std::wstring& name) {
        for (const auto& [key, value] : variables)
            if (vex::text::EqualsIgnoreCase(key, name))
                return value;
        // Unknown names answer with empty text, which the expansion treats as no match.
        return std::wstring();
    });
}

} // namespace

// A percent sign with no closing partner, or two adjacent signs with no name between them, is
// copied as written.
TEST(PathExpansion, EnvironmentTokens) {
    struct Case {
        const wchar_t* In;
        const wchar_t* Out;
    } cases[] = {
        {L"%APPDATA%\\Vantrel Software\\Melodeck",
         L"C:\\users\\me\\AppData\\Roaming\\Vantrel Software\\Melodeck"},
        {L"%appdata%\\x", L"C:\\users\\me\\AppData\\Roaming\\x"},
        {L"%NOPE%\\x", L"%NOPE%\\x"},
        {L"%EMPTY%\\x", L"%EMPTY%\\x"},
        {L"%TEMP%%TEMP%", L"C:\\tmpC:\\tmp"},
        {L"%TEMP%\\%APPDATA%", L"C:\\tmp\\C:\\users\\me\\AppData\\Roaming"},
        {L"%NOPE%TEMP%", L"%NOPEC:\\tmp"}, // the closing sign opens the next try
        {L"%TEMP%x%", L"C:\\tmpx%"},
        {L"%LOOP%", L"%TEMP%"}, // values are not expanded again
        {L"%LOOP%\\%TEMP%", L"%TEMP%\\C:\\tmp"},
        {L"100%", L"100%"},
        {L"%%", L"%%"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.In)));
        EXPECT_EQ(Expand(c.In), c.Out);
    }
}

TEST(PathExpansion, ShellNames) {
    const ShellFolderList machine = {{L"Common Desktop", L"C:\\users\\Public\\Desktop"},
                                     {L"Start Menu", L"C:\\machine\\Start Menu"}};
    EXPECT_EQ(ExpandShellText(L"shell:Start Menu\\Programs", machine), L"C:\\machine\\Start Menu\\Programs");
    // Folder names match without regard to letter case, and the rest of the path is appended after
    // the value.
    EXPECT_EQ(ExpandShellText(L"shell:start menu", machine), L"C:\\machine\\Start Menu");
    EXPECT_EQ(ExpandShellText(L"Shell:Start Menu", machine),
              L"Shell:Start Menu"); // "shell:" is case-sensitive
    EXPECT_EQ(ExpandShellText(L"shell:Unknown\\x", machine), L"shell:Unknown\\x");
    // Earlier lists win: the caller passes the machine-wide names first.
    ShellFolderList both = machine;
    both.push_back({L"Start Menu", L"C:\\user\\Start Menu"});
    EXPECT_EQ(ExpandShellText(L"shell:Start Menu", both), L"C:\\machine\\Start Menu");
}

TEST(PathExpansion, ValidateFileNameReplacesEveryInvalidCharacter) {
    EXPECT_EQ(ValidateFileName(L"a/b|c<d>e\\f?g\"h:i*j"), L"a_b_c_d_e_f_g_h_i_j");
    // The string is built with an explicit length, so the embedded NUL reaches the function and is
    // replaced too.
    EXPECT_EQ(ValidateFileName(std::wstring(L"a\0b", 3)), L"a_b");
    EXPECT_EQ(ValidateFileName(L"Melodeck.ico"), L"Melodeck.ico");
}
