/*
 * Checks the settings value conversions in vex::ini. ParseInteger and ParseBoolean read one shared
 * table of strings. FormatFloat and ParseFloat must round-trip under either decimal separator, and
 * text that does not parse must read as zero.
 */
#include "settings/IniValueFormat.h"

#include <gtest/gtest.h>

using namespace vex::ini;

TEST(IniValueFormat, IntegersAndBooleans) {
    // The rows accept decimal and 0x or 0X hex, and give 0 on empty, partial, overflowing or
    // trailing-garbage text. 0xFFFFFFFF wraps to -1. The Boolean column is true for 1, 2, 255 and
    // -7 but false for 0, 256 and the word true.
    struct Case {
        const wchar_t* Text;
        std::int32_t Integer;
        bool Boolean;
    } cases[] = {
        {L"1", 1, true},           {L"2", 2, true},      {L"0", 0, false},     {L"256", 256, false},
        {L"true", 0, false},       {L"0x1", 1, true},    {L"0XfF", 255, true}, {L"-7", -7, true},
        {L"abc", 0, false},        {L"", 0, false},      {L"0x", 0, false},    {L"99999999999", 0, false},
        {L"0xFFFFFFFF", -1, true}, {L"12abc", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Text)));
        EXPECT_EQ(ParseInteger(c.Text), c.Integer);
        EXPECT_EQ(ParseBoolean(c.Text), c.Boolean);
    }
}

TEST(IniValueFormat, FloatsRoundTripInBothSeparators) {
    for (const wchar_t separator : {L'.', L','}) {
        for (const double value : {1.0, 0.5, 4.0, -2.25, 46000.123456789, 1e20, 1e-5, 0.0}) {
            SCOPED_TRACE(testing::Message() << value << " with " << char(separator));
            const std::wstring text = FormatFloat(value, separator);
            EXPECT_DOUBLE_EQ(ParseFloat(text, separator), value);
        }
    }
    EXPECT_EQ(FormatFloat(1.0, L'.'), L"1");
    EXPECT_EQ(FormatFloat(1.5, L','), L"1,5");
    // Large and small magnitudes switch to an exponent written with a capital E, with no plus sign
    // and no padding.
    EXPECT_EQ(FormatFloat(1e20, L'.'), L"1E20");
    EXPECT_EQ(FormatFloat(1e-5, L'.'), L"1E-5");
    EXPECT_EQ(FormatFloat(0.1, L'.'), L"0.1"); // 15 significant digits, no binary noise
}

TEST(IniValueFormat, FloatsWrittenUnderAnotherLocaleStillRead) {
    // ParseFloat accepts either separator, whichever one it is given.
    EXPECT_DOUBLE_EQ(ParseFloat(L"1.5", L','), 1.5);
    EXPECT_DOUBLE_EQ(ParseFloat(L"1,5", L'.'), 1.5);
    EXPECT_DOUBLE_EQ(ParseFloat(L" 2.5 ", L'.'), 2.5);
    // Mixed or repeated separators, infinities, NaN and values beyond the double range all read as
    // 0.0 instead of failing.
    for (const wchar_t* bad : {L"abc", L"", L"1.5.5", L"1,5.5", L"inf", L"nan", L"1e999"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        EXPECT_EQ(ParseFloat(bad, L'.'), 0.0);
    }
}
