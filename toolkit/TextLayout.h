#pragma once
// Where `DrawTextRect` puts text: the rectangle after the inner margin, the lines of word-wrapped
// text and the rectangle of each. Pure; the caller injects how wide and tall a piece of text is
// on its canvas and draws the lines itself.
#include "ui/Layout.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

enum class FXTextFlag {
    WordWrap,
    Top,
    VerticalCenter,
    Bottom,
    Left,
    Center,
    Right,
    Auto,
    NoClip,
    HotkeyChars,
    ShowAccelChar,
    TrimCutoff,
    TrimDots,
    TrimCharacter,
    TrimWord,
    TrimPath
};

class FXTextFlags {
public:
    constexpr FXTextFlags() = default;
    constexpr FXTextFlags(std::initializer_list<FXTextFlag> flags) {
        for (const FXTextFlag flag : flags)
            Include(flag);
    }
    constexpr bool Contains(FXTextFlag flag) const { return (FBits & Bit(flag)) != 0; }
    constexpr FXTextFlags& Include(FXTextFlag flag) {
        FBits |= Bit(flag);
        return *this;
    }
    constexpr bool operator==(const FXTextFlags&) const = default;

private:
    static constexpr std::uint32_t Bit(FXTextFlag flag) { return 1u << static_cast<unsigned>(flag); }
    std::uint32_t FBits = 0;
};

struct FXTextExtent {
    int Width = 0;
    int Height = 0;
};
using FXMeasureText = std::function<FXTextExtent(std::wstring_view text)>;

// Greedy word wrap: every line break (CR, LF, CR-LF or LF-CR) starts a line; a word that does
// not fit after what the line already holds starts the next one. Words keep their trailing
// space and are never broken, so a word wider than the width stands on a line of its own (and
// leaves the first line empty when it comes first).
std::vector<std::wstring> BreakTextLines(std::wstring_view text, int width, const FXMeasureText& measure);

struct FXTextLine {
    std::wstring Text;
    ui::TRect Rect;
};

struct FXTextLayout {
    ui::TRect Area; // the rectangle after the inner margin
    bool Wrapped = false;
    std::vector<FXTextLine> Lines; // unwrapped: the one line, in Area; empty text: none
};

// With wrapping (asked for, or added by Auto when the text is wider than the area) each line
// gets a full-width rectangle one line tall; the block starts at the top, in the middle
// (VerticalCenter) or at the bottom (Bottom) of the area.
FXTextLayout LayoutTextRect(const ui::TRect& rect, std::wstring_view text, FXTextFlags flags, int innerMargin,
                            const FXMeasureText& measure);

// The rectangle the text occupies when wrapped: the area's left and right, the block's top and
// height. Unwrapped text gives rect back.
ui::TRect MeasureTextRect(const ui::TRect& rect, std::wstring_view text, FXTextFlags flags, int innerMargin,
                          const FXMeasureText& measure);

} // namespace lumo
