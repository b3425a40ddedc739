#pragma once
// The ready-made dialogs' arithmetic and choices: flag bits, button row widths and placement,
// the content size search for wrapped text, standard button kinds and their results, and the
// buttons the keyboard reaches. Pure; the Windows side measures text and passes callbacks in.
#include "toolkit/ButtonRules.h"
#include "toolkit/TextLayout.h"
#include "ui/Layout.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumo {

enum class FXDialogFlag {
    ParentCenter,
    ParentSmoke,
    AllowMove,
    MoveParent,
    ScreenCenter,
    GetParentActive,
    GetParentMain
};

// Bits 0 to 6 of one byte, in the order of FXDialogFlag.
class FXDialogFlags {
public:
    static constexpr std::uint8_t DefaultBits = 43; // ParentCenter, ParentSmoke, MoveParent, GetParentActive
    constexpr FXDialogFlags() = default;
    constexpr explicit FXDialogFlags(std::uint8_t bits) : FBits(bits & 0x7F) {}
    constexpr FXDialogFlags(std::initializer_list<FXDialogFlag> flags) : FBits(0) {
        for (const FXDialogFlag flag : flags)
            Include(flag);
    }
    constexpr bool Contains(FXDialogFlag flag) const { return (FBits & Bit(flag)) != 0; }
    constexpr FXDialogFlags& Include(FXDialogFlag flag) {
        FBits = static_cast<std::uint8_t>(FBits | Bit(flag));
        return *this;
    }
    constexpr FXDialogFlags& Exclude(FXDialogFlag flag) {
        FBits = static_cast<std::uint8_t>(FBits & ~Bit(flag));
        return *this;
    }
    constexpr std::uint8_t Bits() const { return FBits; }
    constexpr bool operator==(const FXDialogFlags&) const = default;

private:
    static constexpr std::uint8_t Bit(FXDialogFlag flag) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(flag));
    }
    std::uint8_t FBits = DefaultBits;
};

struct FXDialogButtonInfo {
    std::wstring Text;
    std::wstring FontIcon; // icon-font glyphs before the caption; empty for none
    bool Highlight = false;
    std::int32_t Tag = 0;
};

struct FXDialogSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const FXDialogSize&) const = default;
};

// Limits of the width search for wrapped text.
constexpr int DialogBaseWidth = 400;
constexpr int DialogMaxWidth = 1000;
constexpr int DialogWidthStep = 50;

// A caption's width plus room for its glyph (Round(1.25 x line height) + 25, rounding halves to
// even) or the plain padding of 20; never below minimumWidth.
int DynamicButtonWidth(int captionWidth, bool hasIcon, int lineHeight, int minimumWidth) noexcept;

// With dynamic sizing the sum of (width + spacing) over the buttons; otherwise
// (buttonWidth + spacing) x count + spacing. The two differ by one spacing.
int ButtonRowWidth(std::span<const int> dynamicWidths, bool dynamicSizing, int buttonWidth,
                   int spacing) noexcept;

// 400 x 0 grown to the row (when there are buttons) and to the body beside it, the body's
// height added below the row's.
FXDialogSize ButtonedDialogSize(int buttonCount, int rowWidth, int spacing, int buttonHeight,
                                FXDialogSize body) noexcept;

// The body of a headered dialog, from the buttoned body (the row's width, 0). The title adds a
// line and widens the body up to 1000; the text's width is searched upwards in steps of 50 from
// the current width until the wrapped text is no taller than a third of the width or the width
// reaches 1000. Zero-size measurements and empty texts are harmless: the search always ends.
FXDialogSize HeaderedBodySize(FXDialogSize buttonedBody, std::wstring_view title, std::wstring_view text,
                              const FXMeasureText& measureTitle, const FXMeasureText& measureText);

// The headered size with room for the icon at the left (hasIcon: a Kind other than None).
FXDialogSize IconDialogSize(FXDialogSize headered, bool hasIcon, int iconSize) noexcept;

// The content rectangle: (0, 0, size) moved by the padding, and right by iconOffset.
ui::TRect DialogContentArea(FXDialogSize size, int paddingHorizontal, int paddingVertical,
                            int iconOffset) noexcept;

// The left edge of each button (in list order) inside a row of clientWidth (rowWidth as
// ButtonRowWidth gives it); the first button is the rightmost for Ending and Center, the
// leftmost for Beginning.
std::vector<int> ButtonRowLefts(types::FXLayout layout, int clientWidth, std::span<const int> widths,
                                int spacing, int rowWidth);

// Button indexes (list order) from left to right: the order Tab moves through them.
std::vector<int> ButtonTabOrder(types::FXLayout layout, int count);

// The button Enter presses: the one marked default when there is one, else the first
// highlighted; none when neither exists.
std::optional<int> EnterButtonIndex(std::span<const FXDialogButtonInfo> buttons, int buttonDefault) noexcept;

// The platform's standard button kinds, by ordinal.
enum class FXMsgButton {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};
constexpr int MsgButtonKindCount = 12;

class FXMsgButtons {
public:
    constexpr FXMsgButtons() = default;
    constexpr FXMsgButtons(std::initializer_list<FXMsgButton> kinds) {
        for (const FXMsgButton kind : kinds)
            FBits = static_cast<std::uint16_t>(FBits | Bit(kind));
    }
    constexpr bool Contains(FXMsgButton kind) const { return (FBits & Bit(kind)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr bool operator==(const FXMsgButtons&) const = default;

private:
    static constexpr std::uint16_t Bit(FXMsgButton kind) {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(kind));
    }
    std::uint16_t FBits = 0;
};

// "Yes", "No", "Ok", ... in ordinal order.
const std::wstring& DefaultButtonLabel(FXMsgButton kind);
// The platform's modal result of a kind (mbYes 6, mbNo 7, mbOK 1, ...).
int ModalResultOfKind(FXMsgButton kind) noexcept;
// The modal result a platform message box gives when it is closed without a button.
constexpr int NoButtonModalResult = 2;
// The first of mbYes, mbOK, mbRetry, mbAll, mbYesToAll that the set contains.
std::optional<FXMsgButton> HighlightedKind(FXMsgButtons buttons) noexcept;
// One entry per kind of the set, in ordinal order; Tag is the kind's ordinal.
std::vector<FXDialogButtonInfo> ModalDialogButtons(FXMsgButtons buttons,
                                                   std::span<const std::wstring> labels);
// The modal result of the pressed button's tag; a dialog closed without a button (no tag)
// gives NoButtonModalResult, an unknown tag 0.
int ModalResultForTag(std::optional<std::int32_t> clickedTag) noexcept;

} // namespace lumo
