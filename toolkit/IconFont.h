#pragma once
// The icon font glyphs are drawn with: the system's Segoe icon font where installed, else the
// embedded one, loaded for this process only.
#include <span>
#include <string>
#include <string_view>

namespace lumo {

inline constexpr wchar_t EmbeddedIconFontName[] = L"Material Design Icons";

// The font file's bytes, compiled in.
std::span<const unsigned char> EmbeddedIconFontData();

// Adds the embedded font to this process (once, kept until the process ends); false when the
// system refused it.
bool LoadEmbeddedIconFont();

// "Segoe Fluent Icons" when installed, else "Segoe MDL2 Assets" when installed, else the embedded
// font (loaded here); a face that is only a substitute for another font does not count.
std::wstring ChooseIconFont();

// The font the toolkit's glyphs are drawn in: `ThemeManager().IconFont`.
std::wstring IconFontName();

// Segoe glyphs as the font in use draws them: unchanged with a Segoe icon font, mapped to the
// embedded font's glyphs of the same meaning otherwise. Call it on every glyph string drawn or
// measured in IconFontName().
std::wstring IconGlyphs(std::wstring_view segoe);

} // namespace lumo
