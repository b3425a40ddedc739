#pragma once
// The Segoe icon-font code points the programs draw, and the glyphs of the same meaning in the
// embedded icon font (Material Design Icons) that stands in where no Segoe icon font is installed.
// Pure: no Windows header.
#include <span>
#include <string>
#include <string_view>

namespace lumo {

struct TGlyphMapping {
    std::u16string_view Segoe; // one glyph, or a layered pair that one embedded glyph shows whole
    char16_t Embedded;
    const char* Meaning;
};

// Pairs first, so that a layered pair is found before its halves.
std::span<const TGlyphMapping> GlyphMappings();

// The text with every Segoe glyph the table knows replaced by the embedded font's glyph; a
// layered pair the embedded font has as one picture becomes that one glyph. Anything else is kept.
std::wstring MapSegoeGlyphs(std::wstring_view segoe);

} // namespace lumo
