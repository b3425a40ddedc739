#include "toolkit/fonts/GlyphMap.h"

#include <gtest/gtest.h>

#include <set>

using namespace lumo;

TEST(IconGlyphMap, EveryGlyphTheProgramsDrawHasAStandIn) {
    // Wizard pages, buttons, check box states, the drop-down arrow, the error dialog's buttons
    // and the icon chooser's default.
    const wchar_t used[] = {0xE107, 0xF259, 0xEA39, 0xEA3A, 0xE73E, 0xE8C8, 0xECE4,
                            0xE734, 0xE70D, 0xE003, 0xE73B, 0xE73C, 0xE005};
    for (wchar_t glyph : used) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<int>(glyph));
        const std::wstring mapped = MapSegoeGlyphs(std::wstring(1, glyph));
        ASSERT_EQ(mapped.size(), 1u);
        EXPECT_NE(mapped[0], glyph);
        EXPECT_GE(mapped[0], 0xF001); // the embedded font's private-use range
        EXPECT_LE(mapped[0], 0xF6FF);
    }
}

TEST(IconGlyphMap, TextIsMappedGlyphByGlyph) {
    struct Case {
        const wchar_t* Segoe;
        const wchar_t* Embedded;
    };
    const Case cases[] = {
        {L"", L""},
        {L"\uE107", L"\uF1C0"},
        {L"\uEA3A\uE73E", L"\uF5E1"},       // the layered pair as one glyph, not ring over check
        {L"\uE73E\uEA3A", L"\uF12C\uF130"}, // the other order is no known pair
        {L"\uE003\uE73B", L"\uF131\uF12E"}, // layered halves of the same box stay layered
        {L"A\uE8C8b", L"A\uF18Fb"},         // what the table lacks is kept
        {L"\uE001", L"\uE001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(MapSegoeGlyphs(c.Segoe), std::wstring(c.Embedded));
    }
}

TEST(IconGlyphMap, PairsComeBeforeTheirHalvesAndNoGlyphIsListedTwice) {
    std::set<std::u16string_view> seen;
    bool singles = false;
    for (const TGlyphMapping& m : GlyphMappings()) {
        EXPECT_TRUE(seen.insert(m.Segoe).second);
        ASSERT_FALSE(m.Segoe.empty());
        if (m.Segoe.size() == 1)
            singles = true;
        else
            EXPECT_FALSE(singles) << "a pair after a single glyph is never found";
    }
}
