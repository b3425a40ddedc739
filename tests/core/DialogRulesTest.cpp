/*
 * Tests the dialog layout rules, using measure callbacks so that sizes are exact. It covers flag
 * bits, button widths and rows, dialog sizes with and without buttons, a width search for header
 * and text, room for an icon, button placement and tab order, the button that Enter presses, and
 * building modal buttons and their result codes. Monospace measures each character as 10 wide and
 * 20 tall, and Nothing reports zero for all text so that the degenerate paths run.
 */
#include "toolkit/DialogRules.h"

#include <gtest/gtest.h>

#include <array>

using namespace lumo;

namespace {

// Every character 10 wide and 20 tall; an empty text is 0 wide.
FXTextExtent Monospace(std::wstring_view text) {
    return {static_cast<int>(text.size()) * 10, 20};
}

FXTextExtent Nothing(std::wstring_view) {
    return {0, 0};
}

} // namespace

TEST(DialogRules, FlagsKeepTheirBitsAndDefault) {
    // The defaults form the bits 43, and building from 0xFF keeps only the low seven bits, 0x7F.
    EXPECT_EQ(FXDialogFlags().Bits(), 43);
    const FXDialogFlags defaults;
    EXPECT_TRUE(defaults.Contains(FXDialogFlag::ParentCenter));
    EXPECT_TRUE(defaults.Contains(FXDialogFlag::ParentSmoke));
    EXPECT_FALSE(defaults.Contains(FXDialogFlag::AllowMove));
    EXPECT_TRUE(defaults.Contains(FXDialogFlag::MoveParent));
    EXPECT_FALSE(defaults.Contains(FXDialogFlag::ScreenCenter));
    EXPECT_TRUE(defaults.Contains(FXDialogFlag::GetParentActive));
    EXPECT_FALSE(defaults.Contains(FXDialogFlag::GetParentMain));
    EXPECT_EQ((FXDialogFlags{FXDialogFlag::GetParentMain}).Bits(), 64);
    EXPECT_EQ(FXDialogFlags(0xFF).Bits(), 0x7F);
}

TEST(DialogRules, DynamicButtonWidths) {
    struct Case {
        const char* Name;
        int Caption;
        bool Icon;
        int Line;
        int Expected;
    } cases[] = {
        {"short caption keeps the minimum", 40, false, 22, 110},
        {"long caption plus 20", 120, false, 22, 140},
        {"icon: 1.25 x 22 = 27.5 rounds to 28, plus 25", 100, true, 22, 153},
        {"icon: 1.25 x 26 = 32.5 rounds to 32", 100, true, 26, 157},
        {"icon: 1.25 x 20 = 25", 100, true, 20, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without an icon the width is max(minimum, caption + 20). With an icon it is caption +
        // round(1.25 * line) + 25, and halves round to even: 27.5 becomes 28 and 32.5 becomes 32.
        EXPECT_EQ(DynamicButtonWidth(c.Caption, c.Icon, c.Line, 110), c.Expected);
    }
}

TEST(DialogRules, RowWidthsDifferByOneSpacing) {
    const std::array<int, 3> widths{110, 110, 110};
    // The row is the sum of the widths plus one spacing between buttons and at each end: 330 + 4 *
    // 10 = 370. Passing true drops one spacing, giving 360.
    EXPECT_EQ(ButtonRowWidth(widths, false, 110, 10), 370);
    EXPECT_EQ(ButtonRowWidth(widths, true, 110, 10), 360);
    EXPECT_EQ(ButtonRowWidth({}, false, 110, 10), 10);
    EXPECT_EQ(ButtonRowWidth({}, true, 110, 10), 0);
}

TEST(DialogRules, ButtonedSizes) {
    struct Case {
        const char* Name;
        int Count, Row;
        FXDialogSize Body, Expected;
    } cases[] = {
        {"three default buttons stay 400 wide", 3, 370, {370, 0}, {400, 55}},
        {"a wide row widens the dialog", 5, 610, {610, 0}, {610, 55}},
        {"no buttons: no row height", 0, 10, {0, 0}, {400, 0}},
        {"the body adds below the row", 1, 130, {500, 80}, {500, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The width is the largest of 400, the row and the body width. The height adds 35 + 2 * 10
        // = 55 below the body when there are buttons and nothing when there are none.
        EXPECT_EQ(ButtonedDialogSize(c.Count, c.Row, 10, 35, c.Body), c.Expected);
    }
}

TEST(DialogRules, TextWidthIsSearchedInStepsOfFiftyFromTheRow) {
    // 100 words of 5 characters ("word " = 50 px): lines = ceil(100 / (w div 50)) at 20 px each.
    std::wstring text;
    for (int i = 0; i < 100; ++i)
        text += L"word ";
    const FXDialogSize body = HeaderedBodySize({370, 0}, L"", text, Monospace, Monospace);
    // From 370: the first width whose wrapped height is at most a third of it.
    int expectedWidth = 370;
    // From 370 the search runs: 7 words a line gives 15 lines, 300 px, more than 123. Each step
    // adds 50, until 620 fits 12 words, giving 9 lines and 180 px, which is at most 206.
    auto height = [](int w) { return (100 + w / 50 - 1) / (w / 50) * 20; };
    while (expectedWidth < 1000 && height(expectedWidth) > expectedWidth / 3.0)
        expectedWidth += 50;
    EXPECT_EQ(expectedWidth % 50, 20); // grown from 370, not from 400
    EXPECT_EQ(body.Width, expectedWidth);
    // A fixed 25 is added below the wrapped text.
    EXPECT_EQ(body.Height, height(expectedWidth) + 25);
}

TEST(DialogRules, TextWidthStopsAtTheLimit) {
    std::wstring text;
    for (int i = 0; i < 2000; ++i)
        text += L"word ";
    const FXDialogSize body = HeaderedBodySize({370, 0}, L"", text, Monospace, Monospace);
    // 2000 words never fit the height rule, so the search stops at the 1000 cap.
    EXPECT_EQ(body.Width, 1000);
}

TEST(DialogRules, LongTitleCapsTheWidthAt1000) {
    const std::wstring title(150, L'T'); // 1500 px
    const FXDialogSize body = HeaderedBodySize({370, 0}, title, L"", Monospace, Monospace);
    // A 1500 px title is capped at 1000. The height is the title's 20, an 8 gap and the fixed 25.
    EXPECT_EQ(body.Width, 1000);
    EXPECT_EQ(body.Height, 20 + 8 + 25);
}

TEST(DialogRules, DegenerateMeasurementsEndTheSearch) {
    // Nothing measurable, no buttons (width 0), or no text: the search ends and sizes stay sane.
    EXPECT_EQ(HeaderedBodySize({0, 0}, L"Title", L"Some text here", Nothing, Nothing),
              (FXDialogSize{0, 8 + 25}));
    const FXDialogSize fromZero = HeaderedBodySize({0, 0}, L"", L"a b c d e f g", Monospace, Monospace);
    EXPECT_GT(fromZero.Width, 0);
    EXPECT_LE(fromZero.Width, 1000);
    EXPECT_EQ(HeaderedBodySize({370, 0}, L"", L"", Monospace, Monospace), (FXDialogSize{370, 0}));
}

TEST(DialogRules, IconDialogAddsRoomOnlyWithAnIcon) {
    // An icon adds 60 to the width and raises the height to at least 60; without an icon the size
    // is unchanged.
    EXPECT_EQ(IconDialogSize({400, 30}, true, 50), (FXDialogSize{460, 60}));
    EXPECT_EQ(IconDialogSize({400, 130}, true, 50), (FXDialogSize{460, 130}));
    EXPECT_EQ(IconDialogSize({400, 30}, false, 50), (FXDialogSize{400, 30}));
    // The content starts after the margin and the icon room, 20 + 60 = 80, at the given top of 5.
    EXPECT_EQ(DialogContentArea({400, 100}, 20, 5, 60), ui::Bounds(80, 5, 400, 100));
}

TEST(DialogRules, ButtonPlacementAndTabOrder) {
    const std::array<int, 2> widths{110, 110};
    const int fixedRow = ButtonRowWidth(widths, false, 110, 10); // 250
    // Ending: the first button is the rightmost, one spacing from the edge.
    EXPECT_EQ(ButtonRowLefts(types::FXLayout::Ending, 440, widths, 10, fixedRow),
              (std::vector<int>{320, 200}));
    // Beginning: list order from the left.
    EXPECT_EQ(ButtonRowLefts(types::FXLayout::Beginning, 440, widths, 10, fixedRow),
              (std::vector<int>{10, 130}));
    // Center: the row's slack is split evenly.
    const std::vector<int> centred = ButtonRowLefts(types::FXLayout::Center, 440, widths, 10, fixedRow);
    // The slack is 440 - 250 = 190, half of it 95. The buttons start one spacing further in: 105,
    // then 105 + 110 + 10 = 225 for the first button, since the first is rightmost here too.
    EXPECT_EQ(centred, (std::vector<int>{225, 105}));
    EXPECT_EQ(centred[1], 440 - (centred[0] + 110)); // equal margins
    // Tab order runs from right to left in the list for Ending, so focus moves across the screen
    // from left to right.
    EXPECT_EQ(ButtonTabOrder(types::FXLayout::Ending, 3), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(ButtonTabOrder(types::FXLayout::Beginning, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(ButtonTabOrder(types::FXLayout::Center, 0).empty());
}

TEST(DialogRules, EnterPressesTheDefaultElseTheHighlightedButton) {
    const std::array<FXDialogButtonInfo, 3> buttons{FXDialogButtonInfo{L"A", L"", false, 0},
                                                    FXDialogButtonInfo{L"B", L"", true, 1},
                                                    FXDialogButtonInfo{L"C", L"", true, 2}};
    // Index 2, a highlighted button, is used as given; -1 and the out-of-range 7 fall back to the
    // first highlighted button, index 1. With no highlighted button there is no result.
    EXPECT_EQ(EnterButtonIndex(buttons, -1), 1);
    EXPECT_EQ(EnterButtonIndex(buttons, 2), 2);
    EXPECT_EQ(EnterButtonIndex(buttons, 7), 1);
    const std::array<FXDialogButtonInfo, 1> plain{FXDialogButtonInfo{L"A", L"", false, 0}};
    EXPECT_EQ(EnterButtonIndex(plain, -1), std::nullopt);
}

TEST(DialogRules, ModalButtonsOrderHighlightAndResults) {
    struct Case {
        const char* Name;
        FXMsgButtons Buttons;
        std::vector<std::wstring> Labels;
        std::optional<int> Highlighted;
    } cases[] = {
        {"yes no", {FXMsgButton::mbNo, FXMsgButton::mbYes}, {L"Yes", L"No"}, 0},
        {"ok cancel", {FXMsgButton::mbOK, FXMsgButton::mbCancel}, {L"Ok", L"Cancel"}, 0},
        {"no cancel", {FXMsgButton::mbNo, FXMsgButton::mbCancel}, {L"No", L"Cancel"}, std::nullopt},
        {"retry before all",
         {FXMsgButton::mbAll, FXMsgButton::mbRetry, FXMsgButton::mbAbort},
         {L"Abort", L"Retry", L"All"},
         1},
        {"close", {FXMsgButton::mbClose}, {L"Close"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Buttons come out in a fixed kind order whatever order the set has. Yes, OK or Retry is
        // highlighted when present, and empty labels give the default captions.
        const std::vector<FXDialogButtonInfo> made = ModalDialogButtons(c.Buttons, {});
        ASSERT_EQ(made.size(), c.Labels.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i].Text, c.Labels[i]);
            EXPECT_EQ(made[i].Highlight, c.Highlighted && static_cast<std::size_t>(*c.Highlighted) == i);
            EXPECT_TRUE(made[i].FontIcon.empty());
        }
    }
    const std::array<std::wstring, 2> labels{L"Ja", L"Nein"};
    // Supplied labels replace the captions by position in the output order.
    EXPECT_EQ(ModalDialogButtons({FXMsgButton::mbYes, FXMsgButton::mbNo}, labels)[1].Text, L"Nein");

    const int results[] = {6, 7, 1, 2, 3, 4, 5, 12, 13, 14, 9, 8};
    for (int ordinal = 0; ordinal < MsgButtonKindCount; ++ordinal)
        EXPECT_EQ(ModalResultForTag(ordinal), results[ordinal]) << ordinal;
    // Ordinals at or past MsgButtonKindCount, and negative ordinals, map to 0.
    EXPECT_EQ(ModalResultForTag(12), 0);
    EXPECT_EQ(ModalResultForTag(-1), 0);
    // Closed without a button: what a cancelled message box gives, never the Yes of tag 0.
    EXPECT_EQ(ModalResultForTag(std::nullopt), 2);
}
