/*
 * Sizes and fills in the ready-made dialogs. Button widths feed the row width, which
 * ButtonedDialogSize, HeaderedBodySize and IconDialogSize grow in turn into the dialog size before
 * DialogContentArea places the content. Buttons are laid out right to left except for Beginning,
 * and the tab order is reversed to match. The Kinds table, indexed by FXMsgButton ordinal,
 * supplies both default labels and modal results, and button tags carry the ordinal so that a
 * click maps back to its result.
 */
#include "DialogRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace lumo {
namespace {

// Round half to even, as the dialogs' width rule asks.
int RoundHalfEven(double value) noexcept {
    // Halves go to the even neighbour: 22.5 gives 22, 23.5 gives 24, and -2.5 gives -2 because -3
    // % 2 is -1, not 0.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return static_cast<int>(floor) + 1;
    if (fraction < 0.5)
        return static_cast<int>(floor);
    const int whole = static_cast<int>(floor);
    return whole % 2 == 0 ? whole : whole + 1;
}

int WrappedHeight(std::wstring_view text, int width, int lineHeight, const FXMeasureText& measure) {
    // The number of wrapped lines times one line height, so the height changes only in whole
    // lines.
    return static_cast<int>(BreakTextLines(text, width, measure).size()) * lineHeight;
}

struct KindEntry {
    const wchar_t* Label;
    int Result;
};
// Entries must stay in FXMsgButton order, because DefaultButtonLabel and ModalResultOfKind index
// this table by ordinal.
constexpr std::array<KindEntry, MsgButtonKindCount> Kinds{{{L"Yes", 6},
                                                           {L"No", 7},
                                                           {L"Ok", 1},
                                                           {L"Cancel", 2},
                                                           {L"Abort", 3},
                                                           {L"Retry", 4},
                                                           {L"Ignore", 5},
                                                           {L"All", 12},
                                                           {L"No to All", 13},
                                                           {L"Yes to All", 14},
                                                           {L"Help", 9},
                                                           {L"Close", 8}}};

} // namespace

int DynamicButtonWidth(int captionWidth, bool hasIcon, int lineHeight, int minimumWidth) noexcept {
    // With an icon and line height 18, 1.25 x 18 = 22.5 rounds to 22, so a 60-wide caption becomes
    // 60 + 22 + 25 = 107.
    const int width = captionWidth + (hasIcon ? RoundHalfEven(1.25 * lineHeight) + 25 : 20);
    return std::max(width, minimumWidth);
}

int ButtonRowWidth(std::span<const int> dynamicWidths, bool dynamicSizing, int buttonWidth,
                   int spacing) noexcept {
    if (dynamicSizing)
        return std::accumulate(dynamicWidths.begin(), dynamicWidths.end(), 0,
                               [spacing](int sum, int width) { return sum + width + spacing; });
    // For widths 80 and 100 with spacing 10, the dynamic row is 200; a fixed width of 75 for two
    // buttons gives 85 x 2 + 10 = 180.
    return (buttonWidth + spacing) * static_cast<int>(dynamicWidths.size()) + spacing;
}

FXDialogSize ButtonedDialogSize(int buttonCount, int rowWidth, int spacing, int buttonHeight,
                                FXDialogSize body) noexcept {
    FXDialogSize size{DialogBaseWidth, 0};
    if (buttonCount > 0) {
        size.Width = std::max(DialogBaseWidth, rowWidth);
        // Without buttons the size stays 400 x 0 before the body is added; the max keeps a
        // negative sum from giving a negative row height.
        size.Height = std::max(0, 2 * spacing + buttonHeight);
    }
    size.Width = std::max(size.Width, body.Width);
    size.Height += body.Height;
    return size;
}

FXDialogSize HeaderedBodySize(FXDialogSize buttonedBody, std::wstring_view title, std::wstring_view text,
                              const FXMeasureText& measureTitle, const FXMeasureText& measureText) {
    FXDialogSize size = buttonedBody;
    if (title.empty() && text.empty())
        return size;
    if (!title.empty()) {
        // The title's line height comes from a fixed sample rather than the title itself, so it
        // adds one line whatever the title holds, plus 8.
        size.Height += measureTitle(L"Abc.").Height + 8;
        const int titleWidth = measureTitle(title).Width;
        if (titleWidth > size.Width)
            size.Width = std::min(titleWidth, DialogMaxWidth);
    }
    if (!text.empty()) {
        const int lineHeight = measureText(L"Abc.").Height;
        int width = size.Width;
        int height = WrappedHeight(text, width, lineHeight, measureText);
        // The width only grows, by a fixed step, up to a fixed limit: the search always ends.
        while (width < DialogMaxWidth && height > width * 0.3333333333333333) {
            width += DialogWidthStep;
            height = WrappedHeight(text, width, lineHeight, measureText);
        }
        if (width != size.Width)
            size.Width = std::min(width, DialogMaxWidth);
        // Wrapping is measured once more at the final width so that the added height matches it.
        size.Height += WrappedHeight(text, width, lineHeight, measureText);
    }
    // The 25 is added only when a title or text exists, because the early return skips it.
    size.Height += 25;
    return size;
}

FXDialogSize IconDialogSize(FXDialogSize headered, bool hasIcon, int iconSize) noexcept {
    if (!hasIcon)
        return headered;
    return {headered.Width + iconSize + 10, std::max(headered.Height, iconSize + 10)};
}

ui::TRect DialogContentArea(FXDialogSize size, int paddingHorizontal, int paddingVertical,
                            int iconOffset) noexcept {
    const int left = paddingHorizontal + iconOffset;
    return ui::Bounds(left, paddingVertical, size.Width, size.Height);
}

std::vector<int> ButtonRowLefts(types::FXLayout layout, int clientWidth, std::span<const int> widths,
                                int spacing, int rowWidth) {
    std::vector<int> lefts;
    lefts.reserve(widths.size());
    if (layout == types::FXLayout::Beginning) {
        int left = spacing;
        for (const int width : widths) {
            lefts.push_back(left);
            left += width + spacing;
        }
        return lefts;
    }
    // Center moves the right edge left by half the free space, while Ending keeps it at the client
    // edge. With client 500, widths 80 and 100 and spacing 10, Ending puts the first button at 410
    // and the second at 300.
    const int paddingRight = layout == types::FXLayout::Center ? (clientWidth - rowWidth) / 2 : 0;
    int right = clientWidth - paddingRight - spacing;
    for (const int width : widths) {
        lefts.push_back(right - width);
        right -= width + spacing;
    }
    return lefts;
}

std::vector<int> ButtonTabOrder(types::FXLayout layout, int count) {
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    // Outside Beginning the list runs right to left, so reversing it gives left-to-right tab
    // order.
    if (layout != types::FXLayout::Beginning)
        std::reverse(order.begin(), order.end());
    return order;
}

std::optional<int> EnterButtonIndex(std::span<const FXDialogButtonInfo> buttons, int buttonDefault) noexcept {
    const int count = static_cast<int>(buttons.size());
    // An in-range buttonDefault wins over any highlight; a negative or too large one falls back to
    // the scan.
    if (buttonDefault >= 0 && buttonDefault < count)
        return buttonDefault;
    for (int i = 0; i < count; ++i)
        if (buttons[static_cast<std::size_t>(i)].Highlight)
            return i;
    return std::nullopt;
}

const std::wstring& DefaultButtonLabel(FXMsgButton kind) {
    // Built once from Kinds on the first call; the returned reference stays valid for the life of
    // the program.
    static const std::array<std::wstring, MsgButtonKindCount> labels = [] {
        std::array<std::wstring, MsgButtonKindCount> result;
        for (std::size_t i = 0; i < Kinds.size(); ++i)
            result[i] = Kinds[i].Label;
        return result;
    }();
    return labels[static_cast<std::size_t>(kind)];
}

int ModalResultOfKind(FXMsgButton kind) noexcept {
    return Kinds[static_cast<std::size_t>(kind)].Result;
}

std::optional<FXMsgButton> HighlightedKind(FXMsgButtons buttons) noexcept {
    for (const FXMsgButton kind : {FXMsgButton::mbYes, FXMsgButton::mbOK, FXMsgButton::mbRetry,
                                   FXMsgButton::mbAll, FXMsgButton::mbYesToAll})
        if (buttons.Contains(kind))
            return kind;
    return std::nullopt;
}

std::vector<FXDialogButtonInfo> ModalDialogButtons(FXMsgButtons buttons,
                                                   std::span<const std::wstring> labels) {
    const std::optional<FXMsgButton> highlighted = HighlightedKind(buttons);
    std::vector<FXDialogButtonInfo> result;
    for (int ordinal = 0; ordinal < MsgButtonKindCount; ++ordinal) {
        const auto kind = static_cast<FXMsgButton>(ordinal);
        if (!buttons.Contains(kind))
            continue;
        // A caller's label replaces the default only for ordinals the span covers.
        const std::wstring& label = static_cast<std::size_t>(ordinal) < labels.size()
                                        ? labels[static_cast<std::size_t>(ordinal)]
                                        : DefaultButtonLabel(kind);
        // Using the ordinal as Tag lets ModalResultForTag map a click back to its kind.
        result.push_back({label, L"", highlighted == kind, ordinal});
    }
    return result;
}

int ModalResultForTag(std::optional<std::int32_t> clickedTag) noexcept {
    if (!clickedTag)
        return NoButtonModalResult;
    // A tag outside the kinds gives 0 instead of indexing past Kinds.
    if (*clickedTag < 0 || *clickedTag >= MsgButtonKindCount)
        return 0;
    return ModalResultOfKind(static_cast<FXMsgButton>(*clickedTag));
}

} // namespace lumo
