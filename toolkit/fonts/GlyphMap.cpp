/*
 * Translates Segoe icon-font text into code points of the embedded icon font using a fixed table.
 * MapSegoeGlyphs scans the text from the left; at each position the first table entry whose Segoe
 * text is a prefix wins. Because layered pairs come before single glyphs, a pair becomes one
 * glyph. Characters without an entry are copied unchanged.
 */
#include "GlyphMap.h"

#include <array>

namespace lumo {
namespace {

// Segoe names from the platform's icon list; embedded names from the font's own style sheet.
constexpr std::array<TGlyphMapping, 21> Table{{
    // Layered pairs the embedded font draws as one glyph (its halves would overlap).
    {u"\uEA3A\uE73E", 0xF5E1, "CircleRing + CheckMark -> check-circle-outline"},
    {u"\uEA3B\uE73E", 0xF5E0, "CircleFill + CheckMark -> check-circle"},
    // Single glyphs.
    {u"\uE107", 0xF1C0, "Delete -> delete"},
    {u"\uE74D", 0xF1C0, "Delete -> delete"},
    {u"\uF259", 0xF499, "ExploitProtectionSettings -> shield-outline"},
    {u"\uEA39", 0xF15A, "ErrorBadge -> close-circle-outline"},
    {u"\uEA3A", 0xF130, "CircleRing -> checkbox-blank-circle-outline"},
    {u"\uEA3B", 0xF12F, "CircleFill -> checkbox-blank-circle"},
    {u"\uE73E", 0xF12C, "CheckMark -> check"},
    {u"\uE8C8", 0xF18F, "Copy -> content-copy"},
    {u"\uECE4", 0xF0AD, "Blocked2 -> block-helper"},
    {u"\uE734", 0xF4D2, "FavoriteStar -> star-outline"},
    {u"\uE735", 0xF4CE, "FavoriteStarFill -> star"},
    {u"\uE70D", 0xF140, "ChevronDown -> chevron-down"},
    {u"\uE711", 0xF156, "Cancel -> close"},
    {u"\uE003", 0xF131, "CheckboxLegacy -> checkbox-blank-outline"},
    {u"\uE739", 0xF131, "Checkbox -> checkbox-blank-outline"},
    {u"\uE73B", 0xF12E, "CheckboxFill -> checkbox-blank"},
    {u"\uE73C", 0xF374, "CheckboxIndeterminate -> minus"},
    {u"\uE005", 0xF132, "CheckboxCompositeReversedLegacy -> checkbox-marked"},
    {u"\uE73A", 0xF135, "CheckboxComposite -> checkbox-marked-outline"},
}};

bool StartsWith(std::wstring_view text, std::u16string_view prefix) {
    // Code units are compared one by one, each wide character taken as a UTF-16 unit.
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (static_cast<char16_t>(text[i]) != prefix[i])
            return false;
    return true;
}

} // namespace

std::span<const TGlyphMapping> GlyphMappings() {
    return Table;
}

std::wstring MapSegoeGlyphs(std::wstring_view segoe) {
    std::wstring mapped;
    mapped.reserve(segoe.size());
    while (!segoe.empty()) {
        // Without a match, one code unit is consumed and copied as it is.
        std::size_t used = 1;
        wchar_t glyph = segoe.front();
        for (const TGlyphMapping& m : Table) {
            if (StartsWith(segoe, m.Segoe)) {
                used = m.Segoe.size();
                glyph = static_cast<wchar_t>(m.Embedded);
                break;
            }
        }
        mapped.push_back(glyph);
        segoe.remove_prefix(used);
    }
    return mapped;
}

} // namespace lumo
