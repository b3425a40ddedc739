/*
 * Checks that wide text converts to UTF-8 and back for characters of one to four UTF-8 bytes, and
 * that invalid UTF-8 decodes to U+FFFD.
 */
#include "common/Utf.h"

#include <gtest/gtest.h>

using namespace vex::text;

TEST(Utf, RoundTripsEveryPlane) {
    const std::wstring text = L"a\u00e9\u20ac\U0001F3B5z";
    EXPECT_EQ(ToUtf8(text), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5z");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(Utf, InvalidInputBecomesReplacementCharacters) {
    // The literal is split so that b is not read as part of the \xff escape; the bad byte alone
    // becomes one replacement character.
    EXPECT_EQ(FromUtf8("a\xff"
                       "b"),
              L"a\ufffdb");
    EXPECT_EQ(FromUtf8("\xc0\xaf"), L"\ufffd");     // overlong
    EXPECT_EQ(FromUtf8("\xe2\x82"), L"\ufffd");     // cut short
    EXPECT_EQ(FromUtf8("\xed\xa0\x80"), L"\ufffd"); // a surrogate
}
