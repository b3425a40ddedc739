/*
 * Tests the embedded icon font that stands in when no Segoe icon font is installed. The tests load
 * the font, map code points through IconGlyphs and MapSegoeGlyphs, and check that every mapped
 * glyph exists and draws. DarkPixels renders text into a white bitmap and counts the dark pixels,
 * which tells a drawn shape apart from nothing or from a filled box. The last test writes the
 * whole glyph table to an image file for a person to inspect.
 */
#include "toolkit/IconFont.h"
#include "common/PaintScope.h"
#include "toolkit/Lumo.ThemeManager.h"
#include "toolkit/fonts/GlyphMap.h"
#include "ui/Application.h"
#include "ui/Graphics.h"
#include "ui/Timers.h"
#include "tests/ui/UiTestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

using namespace lumo;

namespace {

// The embedded font is in use exactly when the chosen icon font name equals the embedded one.
bool SegoeIconFontInUse() {
    return IconFontName() != EmbeddedIconFontName;
}

// How many pixels of a white square text in black left darker than mid-grey.
int DarkPixels(const std::wstring& face, const std::wstring& text, int size) {
    ui::TBitmap bitmap(size, size);
    ui::TCanvas& canvas = bitmap.Canvas();
    canvas.FillRect({0, 0, size, size}, ui::clWhite);
    canvas.Font.Name = face;
    // The font size is three quarters of the square's side, for example 36 for a 48-pixel square,
    // so the glyph fits inside it.
    canvas.Font.Size = size * 3 / 4;
    canvas.Font.Color = ui::clBlack;
    canvas.TextRect({0, 0, size, size}, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    int dark = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (GetGValue(::GetPixel(canvas.Handle(), x, y)) < 128)
                ++dark;
    return dark;
}

} // namespace

TEST(IconFont, TheEmbeddedFontStandsInWhereNoSegoeIconFontIsInstalled) {
    ui::InitializeGuiThread();
    ASSERT_TRUE(LoadEmbeddedIconFont());
    EXPECT_GT(EmbeddedIconFontData().size(), 100000u);
    // Where a Segoe icon font is present, IconGlyphs is expected to leave the code point
    // unchanged, and the mapping checks below are skipped.
    if (SegoeIconFontInUse()) {
        EXPECT_EQ(IconGlyphs(L"\uE107"), L"\uE107");
        GTEST_SKIP() << "a Segoe icon font is installed: " << testing::PrintToString(IconFontName());
    }
    EXPECT_EQ(IconGlyphs(L"\uE107"), L"\uF1C0");
    // Two input code points can map to a single embedded glyph.
    EXPECT_EQ(IconGlyphs(L"\uEA3A\uE73E"), L"\uF5E1");
}

TEST(IconFont, EveryMappedGlyphIsInTheEmbeddedFont) {
    ASSERT_TRUE(LoadEmbeddedIconFont());
    ui::TBitmap bitmap(8, 8);
    ui::TFont font;
    font.Name = EmbeddedIconFontName;
    font.Size = 24;
    const HDC dc = bitmap.Canvas().Handle();
    // Selecting the font and reading back its face name shows that the embedded font was actually
    // chosen and not a substitute.
    const vex::TSelectScope selected(dc, font.Handle());
    wchar_t face[LF_FACESIZE]{};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_STREQ(face, EmbeddedIconFontName);
    for (const TGlyphMapping& m : GlyphMappings()) {
        SCOPED_TRACE(m.Meaning);
        const wchar_t glyph = static_cast<wchar_t>(m.Embedded);
        WORD index = 0;
        // With GGI_MARK_NONEXISTING_GLYPHS, a missing glyph comes back as 0xFFFF; index 0 is
        // rejected as well.
        ASSERT_EQ(::GetGlyphIndicesW(dc, &glyph, 1, &index, GGI_MARK_NONEXISTING_GLYPHS), 1u);
        EXPECT_NE(index, 0xFFFF);
        EXPECT_NE(index, 0);
    }
}

TEST(IconFont, AMappedGlyphDrawsAPicture) {
    ASSERT_TRUE(LoadEmbeddedIconFont());
    // The trash can of the uninstall page, and the ring with its check mark of the success page.
    for (const wchar_t* segoe : {L"\uE107", L"\uEA3A\uE73E", L"\uE8C8"}) {
        const int dark = DarkPixels(EmbeddedIconFontName, MapSegoeGlyphs(segoe), 48);
        // Of 48 * 48 = 2304 pixels, more than 115 and fewer than 1728 must be dark.
        EXPECT_GT(dark, 48 * 48 / 20) << "glyph draws almost nothing";
        EXPECT_LT(dark, 48 * 48 * 3 / 4) << "glyph fills the box like a missing-glyph block";
    }
    // The Segoe code point itself is not in the embedded font: why the table is needed.
    EXPECT_LT(DarkPixels(EmbeddedIconFontName, L"\uE107", 48), 48 * 48 / 20);
}

TEST(IconFont, TheTableIsWrittenAsAPictureToLookAt) {
    ASSERT_TRUE(LoadEmbeddedIconFont());
    const auto table = GlyphMappings();
    const int cell = 40;
    // One 40-pixel cell per mapping, all in a single row.
    ui::TBitmap bitmap(cell * static_cast<int>(table.size()), cell);
    ui::TCanvas& canvas = bitmap.Canvas();
    canvas.FillRect({0, 0, bitmap.Width(), cell}, ui::clWhite);
    canvas.Font.Name = EmbeddedIconFontName;
    canvas.Font.Size = 28;
    int x = 0;
    for (const TGlyphMapping& m : table) {
        canvas.TextRect({x, 0, x + cell, cell}, std::wstring(1, static_cast<wchar_t>(m.Embedded)),
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        x += cell;
    }
    EXPECT_TRUE(bitmap.SaveToFile(uitest::ScreenshotPath(L"icon-glyphs.png")));
}
