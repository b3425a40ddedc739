/*
 * Lays out text in a rectangle without drawing it. SplitWords tokenises the text and
 * BreakTextLines greedily fills lines up to a width. LayoutTextRect shrinks the rectangle by the
 * margin, decides whether to wrap and stacks the line rectangles with vertical alignment.
 * MeasureTextRect reports the span the wrapped lines cover. All widths and heights come from the
 * caller's FXMeasureText callback, which is called for each word and again for each growing line.
 */
#include "TextLayout.h"

#include <cmath>

namespace lumo {
namespace {

// The one token that stands for any line break in the word list.
constexpr wchar_t Break = L'\r';

// Words keep their trailing space; each line break is a token of its own.
std::vector<std::wstring> SplitWords(std::wstring_view text) {
    std::vector<std::wstring> words;
    std::wstring word;
    // Clearing after the move leaves the buffer certainly empty, since a moved-from string's
    // contents are unspecified.
    auto flush = [&] {
        if (!word.empty())
            words.push_back(std::move(word));
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // Example: "\r\n" and "\n\r" each give one break, while "\n\n" gives two.
        if (c == L'\r' || c == L'\n') {
            // A pair of different break characters is one break, whichever comes first.
            if (i + 1 < text.size() && (text[i + 1] == L'\r' || text[i + 1] == L'\n') && text[i + 1] != c)
                ++i;
            flush();
            words.emplace_back(1, Break);
        } else if (c == L' ') {
            word += c;
            flush();
        } else {
            word += c;
        }
    }
    flush();
    return words;
}

int LineHeight(const std::wstring& line, const FXMeasureText& measure) {
    // An empty line is measured as "|", so a blank line still takes one line's height.
    return measure(line.empty() ? std::wstring_view(L"|") : std::wstring_view(line)).Height;
}

bool Wraps(const ui::TRect& area, std::wstring_view text, FXTextFlags flags, const FXMeasureText& measure) {
    // WordWrap always wraps; Auto wraps only when the whole text is wider than the area.
    if (flags.Contains(FXTextFlag::WordWrap))
        return true;
    return flags.Contains(FXTextFlag::Auto) && measure(text).Width > area.Width();
}

ui::TRect Shrink(const ui::TRect& rect, int margin) {
    return {rect.Left + margin, rect.Top + margin, rect.Right - margin, rect.Bottom - margin};
}

int VerticalOffset(FXTextFlags flags, int areaHeight, int total) {
    // Centring rounds half to even. Text taller than the area gives a negative offset, so the
    // lines start above the area.
    if (flags.Contains(FXTextFlag::VerticalCenter))
        return static_cast<int>(std::nearbyint((areaHeight - total) / 2.0));
    if (flags.Contains(FXTextFlag::Bottom))
        return areaHeight - total;
    return 0;
}

} // namespace

std::vector<std::wstring> BreakTextLines(std::wstring_view text, int width, const FXMeasureText& measure) {
    // Starts with one empty line so the first word has a line to join; each break token opens a
    // new line and resets the running width.
    std::vector<std::wstring> lines(1);
    int lineWidth = 0;
    for (const std::wstring& word : SplitWords(text)) {
        if (word.size() == 1 && word[0] == Break) {
            lines.emplace_back();
            lineWidth = 0;
            continue;
        }
        // Checked before the word joins the line, so an empty line can be left behind.
        if (lineWidth + measure(word).Width > width)
            lines.emplace_back();
        lines.back() += word;
        // The whole line is measured again rather than adding up word widths, so the next check
        // sees the measured width of the joined text.
        lineWidth = measure(lines.back()).Width;
    }
    return lines;
}

FXTextLayout LayoutTextRect(const ui::TRect& rect, std::wstring_view text, FXTextFlags flags, int innerMargin,
                            const FXMeasureText& measure) {
    FXTextLayout layout;
    layout.Area = Shrink(rect, innerMargin);
    // Empty text leaves no lines and Wrapped false.
    if (text.empty())
        return layout;
    layout.Wrapped = Wraps(layout.Area, text, flags, measure);
    if (!layout.Wrapped) {
        // An unwrapped text is a single line that fills the whole area, with any break characters
        // left in it.
        layout.Lines.push_back({std::wstring(text), layout.Area});
        return layout;
    }
    std::vector<int> heights;
    int total = 0;
    const std::vector<std::wstring> lines = BreakTextLines(text, layout.Area.Width(), measure);
    for (const std::wstring& line : lines) {
        heights.push_back(LineHeight(line, measure));
        total += heights.back();
    }
    // Each line spans the area's full width; only the tops and heights differ.
    int top = layout.Area.Top + VerticalOffset(flags, layout.Area.Height(), total);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        layout.Lines.push_back({lines[i], {layout.Area.Left, top, layout.Area.Right, top + heights[i]}});
        top += heights[i];
    }
    return layout;
}

ui::TRect MeasureTextRect(const ui::TRect& rect, std::wstring_view text, FXTextFlags flags, int innerMargin,
                          const FXMeasureText& measure) {
    const FXTextLayout layout = LayoutTextRect(rect, text, flags, innerMargin, measure);
    // Unwrapped text gives back the rectangle as passed, not the shrunk area. Wrapped text gives
    // the area's width, from the first line's top to the last line's bottom.
    if (!layout.Wrapped)
        return rect;
    if (layout.Lines.empty())
        return {layout.Area.Left, layout.Area.Top, layout.Area.Right, layout.Area.Top};
    return {layout.Area.Left, layout.Lines.front().Rect.Top, layout.Area.Right,
            layout.Lines.back().Rect.Bottom};
}

} // namespace lumo
