/*
 * Checks that RandomString draws only from the character sets selected by its flag bits, and that
 * it returns an empty string for no sets or zero length.
 */
#include "common/Vex.Strings.h"

#include <gtest/gtest.h>

#include <set>

using namespace vex;

TEST(RandomString, DrawsFromTheChosenSetsOnly) {
    struct Case {
        unsigned Sets;
        const wchar_t* Alphabet;
    } cases[] = {
        {csUpper, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {csNumbers, L"0123456789"},
        {csSymbols, L"+-_!@#$%^&*/"},
        {csUpper | csLower | csNumbers, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sets);
        std::set<wchar_t> seen;
        // Fifty strings of eight characters give 400 draws for the spread check after the loop.
        for (int round = 0; round < 50; ++round) {
            const std::wstring s = RandomString(8, c.Sets);
            ASSERT_EQ(s.size(), 8u);
            for (const wchar_t ch : s) {
                EXPECT_NE(std::wstring(c.Alphabet).find(ch), std::wstring::npos);
                seen.insert(ch);
            }
        }
        EXPECT_GT(seen.size(), std::wstring(c.Alphabet).size() / 2); // not stuck on a few characters
    }
    EXPECT_EQ(RandomString(8, 0), L"");
    EXPECT_EQ(RandomString(0, csUpper), L"");
}
