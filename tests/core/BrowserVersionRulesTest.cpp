/*
 * Tests the comparison of browser version texts, which gives -1, 0 or 1, or no result when a text
 * does not begin with a number.
 */
#include "runtime/BrowserVersionRules.h"

#include <gtest/gtest.h>

using rt::CompareBrowserVersionTexts;

// Versions are compared field by field as numbers. Missing fields count as zero, leading zeros do
// not matter, and anything after a space is ignored. Numbers too large for 64 bits still compare
// by their digits. An empty field ends the number, so "1..2" equals "1". Each case is also checked
// with the two texts swapped, which must flip the sign.
TEST(BrowserVersionRules, VersionsAreOrderedByTheirNumbers) {
    struct Case {
        const wchar_t* A;
        const wchar_t* B;
        int Order;
    } cases[] = {
        {L"99.0", L"120.0", -1},
        {L"120.0.6099.71", L"120.0.6099.9", 1},
        {L"120.0.6099.71", L"120.0.6099.71", 0},
        {L"120", L"120.0.0.0", 0},
        {L"120.0.0.1", L"120", 1},
        {L"120.0.0.0 fake", L"120.0.0.0", 0},
        {L"94.0.992.31 beta", L"94.0.992.47 dev", -1},
        {L"007.1", L"7.1", 0},
        {L"99999999999999999999999.0", L"99999999999999999999998.9", 1},
        {L"1.2.", L"1.2", 0},
        {L"1..2", L"1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.A) + L" vs " + c.B));
        EXPECT_EQ(CompareBrowserVersionTexts(c.A, c.B), c.Order);
        EXPECT_EQ(CompareBrowserVersionTexts(c.B, c.A), -c.Order);
    }
}

// Text that does not begin with a digit, such as one with a leading space, a letter, or a leading
// dot, has no order on either side of the comparison.
TEST(BrowserVersionRules, TextsWithoutANumberHaveNoOrder) {
    for (const wchar_t* text : {L"", L"chromium", L" 120.0", L"v120", L".1"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        EXPECT_EQ(CompareBrowserVersionTexts(text, L"120.0"), std::nullopt);
        EXPECT_EQ(CompareBrowserVersionTexts(L"120.0", text), std::nullopt);
    }
}
