#include "toolkit/TextLayout.h"

#include <gtest/gtest.h>

using namespace lumo;
using Lines = std::vector<std::wstring>;

namespace {

// 10 pixels per character; 20 tall, or 30 when the text holds a capital letter.
FXTextExtent Measure(std::wstring_view text) {
    int height = 20;
    for (const wchar_t c : text)
        if (c >= L'A' && c <= L'Z')
            height = 30;
    return {static_cast<int>(text.size()) * 10, height};
}

} // namespace

TEST(TextLayout, BreaksGreedilyAtSpaces) {
    struct Case {
        const wchar_t* Text;
        int Width;
        Lines Expected;
    } cases[] = {
        {L"one two three", 200, {L"one two three"}},
        {L"one two three", 80, {L"one two ", L"three"}},
        // The check precedes the word: a line never grows past the width with a whole word.
        {L"one two three", 70, {L"one ", L"two ", L"three"}},
        // A first word wider than the box leaves the first line empty and stands alone.
        {L"extraordinary a", 50, {L"", L"extraordinary ", L"a"}},
        {L"a extraordinary b", 50, {L"a ", L"extraordinary ", L"b"}},
        // Line breaks: CR, LF and either pair count once; two breaks leave an empty line.
        {L"ab\rcd", 200, {L"ab", L"cd"}},
        {L"ab\ncd", 200, {L"ab", L"cd"}},
        {L"ab\r\ncd", 200, {L"ab", L"cd"}},
        {L"ab\n\rcd", 200, {L"ab", L"cd"}},
        {L"ab\r\rcd", 200, {L"ab", L"", L"cd"}},
        {L"ab \rcd", 200, {L"ab ", L"cd"}},
        {L"ab\r", 200, {L"ab", L""}},
        // Spaces run on as words of their own.
        {L"a  b", 200, {L"a  b"}},
        {L"", 200, {L""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.Text)) + " in " + std::to_string(c.Width));
        EXPECT_EQ(BreakTextLines(c.Text, c.Width, Measure), c.Expected);
    }
}

TEST(TextLayout, ZeroOrNegativeWidthStillEnds) {
    EXPECT_EQ(BreakTextLines(L"a b", 0, Measure), (Lines{L"", L"a ", L"b"}));
    EXPECT_EQ(BreakTextLines(L"a b", -50, Measure), (Lines{L"", L"a ", L"b"}));
    // A measure that reports nothing keeps everything on one line.
    EXPECT_EQ(BreakTextLines(L"a b c", 0, [](std::wstring_view) { return FXTextExtent{}; }),
              (Lines{L"a b c"}));
}

TEST(TextLayout, WrappedLinesAndVerticalPlacement) {
    const ui::TRect rect{0, 0, 100, 200};
    struct Case {
        const char* Name;
        FXTextFlags Flags;
        int FirstTop;
    } cases[] = {
        {"top", {FXTextFlag::WordWrap, FXTextFlag::Top}, 5},
        {"default is top", {FXTextFlag::WordWrap}, 5},
        // lines 30 + 20 tall in a 190-pixel area: (190 - 50) / 2 = 70
        {"centre", {FXTextFlag::WordWrap, FXTextFlag::VerticalCenter}, 75},
        {"bottom", {FXTextFlag::WordWrap, FXTextFlag::Bottom}, 145},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const FXTextLayout layout = LayoutTextRect(rect, L"Hello world", c.Flags, 5, Measure);
        EXPECT_TRUE(layout.Wrapped);
        EXPECT_EQ(layout.Area, (ui::TRect{5, 5, 95, 195}));
        ASSERT_EQ(layout.Lines.size(), 2u);
        EXPECT_EQ(layout.Lines[0].Text, L"Hello ");
        EXPECT_EQ(layout.Lines[0].Rect, (ui::TRect{5, c.FirstTop, 95, c.FirstTop + 30}));
        EXPECT_EQ(layout.Lines[1].Text, L"world");
        EXPECT_EQ(layout.Lines[1].Rect, (ui::TRect{5, c.FirstTop + 30, 95, c.FirstTop + 50}));
        EXPECT_EQ(MeasureTextRect(rect, L"Hello world", c.Flags, 5, Measure),
                  (ui::TRect{5, c.FirstTop, 95, c.FirstTop + 50}));
    }
    // Centring rounds half to even: (21 - 20) / 2 = 0.5 -> 0; (23 - 20) / 2 = 1.5 -> 2.
    const FXTextFlags centre{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter};
    EXPECT_EQ(LayoutTextRect({0, 0, 100, 21}, L"ab", centre, 0, Measure).Lines[0].Rect.Top, 0);
    EXPECT_EQ(LayoutTextRect({0, 0, 100, 23}, L"ab", centre, 0, Measure).Lines[0].Rect.Top, 2);
    // An empty line is as tall as "|".
    const FXTextLayout gap = LayoutTextRect({0, 0, 100, 100}, L"A\r\rb", {FXTextFlag::WordWrap}, 0, Measure);
    ASSERT_EQ(gap.Lines.size(), 3u);
    EXPECT_EQ(gap.Lines[1].Rect.Height(), 20);
    EXPECT_EQ(gap.Lines[2].Rect.Top, 50);
}

TEST(TextLayout, AutoWrapsOnlyTextTooWide) {
    const ui::TRect rect{0, 0, 100, 50};
    const FXTextLayout fits = LayoutTextRect(rect, L"short", {FXTextFlag::Auto}, 0, Measure);
    EXPECT_FALSE(fits.Wrapped);
    ASSERT_EQ(fits.Lines.size(), 1u);
    EXPECT_EQ(fits.Lines[0].Rect, rect);
    EXPECT_EQ(MeasureTextRect(rect, L"short", {FXTextFlag::Auto}, 0, Measure), rect);

    const FXTextLayout wide = LayoutTextRect(rect, L"far too long", {FXTextFlag::Auto}, 0, Measure);
    EXPECT_TRUE(wide.Wrapped);
    EXPECT_EQ(wide.Lines.size(), 2u);

    // Unwrapped, the margin still applies to the one line; unwrapped measuring gives the input.
    const FXTextLayout single = LayoutTextRect(rect, L"far too long", {}, 4, Measure);
    EXPECT_FALSE(single.Wrapped);
    EXPECT_EQ(single.Lines[0].Rect, (ui::TRect{4, 4, 96, 46}));
    EXPECT_EQ(MeasureTextRect(rect, L"far too long", {}, 4, Measure), rect);
}

TEST(TextLayout, EmptyTextAndEmptyBoxes) {
    EXPECT_TRUE(LayoutTextRect({0, 0, 100, 50}, L"", {FXTextFlag::WordWrap}, 0, Measure).Lines.empty());
    // A margin larger than the box: the area turns inside out, and wrapping still ends.
    const FXTextLayout inside = LayoutTextRect({0, 0, 10, 10}, L"a b", {FXTextFlag::Auto}, 20, Measure);
    EXPECT_TRUE(inside.Wrapped);
    EXPECT_EQ(inside.Lines.size(), 3u);
    EXPECT_EQ(LayoutTextRect({0, 0, 0, 0}, L"x", {FXTextFlag::WordWrap, FXTextFlag::Bottom}, 0, Measure)
                  .Lines.size(),
              2u);
}
