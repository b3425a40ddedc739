#include "FuzzInput.h"
#include "toolkit/TextLayout.h"

// The first byte picks the box width; the rest is the text. Characters are as wide as their code
// unit's low four bits, so zero-width characters and words wider than the box both occur.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int width = static_cast<int>(data[0]) - 32;
    const std::wstring text = FuzzText(data + 1, size - 1);
    const lumo::FXMeasureText measure = [](std::wstring_view s) {
        int w = 0;
        for (const wchar_t c : s)
            w += static_cast<int>(c & 0xF);
        return lumo::FXTextExtent{w, 1};
    };
    const std::vector<std::wstring> lines = lumo::BreakTextLines(text, width, measure);

    // Nothing is lost or added but the line breaks themselves.
    std::wstring joined, expected;
    for (const auto& line : lines)
        joined += line;
    for (const wchar_t c : text)
        if (c != L'\r' && c != L'\n')
            expected += c;
    FUZZ_CHECK(joined == expected);

    // A line wider than the box holds a single word.
    for (const auto& line : lines) {
        FUZZ_CHECK(line.find_first_of(L"\r\n") == std::wstring::npos);
        if (measure(line).Width > width) {
            const std::size_t space = line.find(L' ');
            FUZZ_CHECK(space == std::wstring::npos || space == line.size() - 1);
        }
    }

    const auto layout = lumo::LayoutTextRect({0, 0, width, 100}, text, {lumo::FXTextFlag::Auto}, 3, measure);
    FUZZ_CHECK(text.empty() == layout.Lines.empty());
    return 0;
}
