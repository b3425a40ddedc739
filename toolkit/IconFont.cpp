/*
 * Picks the font that icon glyphs are drawn in and adapts glyph strings to it. ChooseIconFont
 * probes the Segoe icon faces on a screen DC and otherwise adds the embedded font to the process.
 * IconFontName reads the choice back from the theme manager, and IconGlyphs remaps Segoe code
 * points only when the embedded font is in use.
 */
#include "IconFont.h"

#include "Lumo.ThemeManager.h"
#include "fonts/GlyphMap.h"

#include "common/PaintScope.h"
#include "common/WinHandles.h"

#include <windows.h>

#include <mutex>

namespace lumo {
namespace {

struct FontResourceTraits {
    using Type = HANDLE;
    static Type Invalid() noexcept { return nullptr; }
    // Removes the memory font added by AddFontMemResourceEx when the handle is released.
    static void Close(Type font) noexcept { ::RemoveFontMemResourceEx(font); }
};
using UniqueFontResource = vex::UniqueHandle<FontResourceTraits>;

// A face that only a font substitute answers to (Wine maps the Segoe names to a text font) has
// no icon glyphs, so the font counts as installed only when it has one.
bool IconFontInstalled(const wchar_t* face) {
    const vex::UniqueScreenDC screen(::GetDC(nullptr));
    if (!screen)
        return false;
    const vex::UniqueFont font(::CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                             DEFAULT_PITCH, face));
    // GetTextFaceW below reports the face GDI actually selected, which differs from face when the
    // system substituted another font.
    const vex::TSelectScope selected(screen.get(), font.get());
    wchar_t chosen[LF_FACESIZE]{};
    ::GetTextFaceW(screen.get(), LF_FACESIZE, chosen);
    const wchar_t navigation = 0xE700; // GlobalNavigationButton, in both Segoe icon fonts
    WORD index = 0xFFFF;
    ::GetGlyphIndicesW(screen.get(), &navigation, 1, &index, GGI_MARK_NONEXISTING_GLYPHS);
    return _wcsicmp(chosen, face) == 0 && index != 0xFFFF;
}

} // namespace

bool LoadEmbeddedIconFont() {
    static UniqueFontResource font;
    static std::once_flag once;
    // call_once makes concurrent first callers add the font only once; later calls only read font.
    std::call_once(once, [] {
        const auto data = EmbeddedIconFontData();
        DWORD installed = 0;
        font.reset(::AddFontMemResourceEx(const_cast<unsigned char*>(data.data()),
                                          static_cast<DWORD>(data.size()), nullptr, &installed));
        // When no font was added from the data, the handle is dropped so the function reports
        // false.
        if (installed == 0)
            font.reset();
    });
    return static_cast<bool>(font);
}

std::wstring ChooseIconFont() {
    for (const wchar_t* segoe : {L"Segoe Fluent Icons", L"Segoe MDL2 Assets"})
        if (IconFontInstalled(segoe))
            return segoe;
    // If the embedded font cannot be loaded either, the MDL2 name is returned even though the
    // probe rejected it.
    return LoadEmbeddedIconFont() ? EmbeddedIconFontName : L"Segoe MDL2 Assets";
}

std::wstring IconFontName() {
    return ThemeManager().IconFont;
}

std::wstring IconGlyphs(std::wstring_view segoe) {
    // Compares names on each call, so a change of the theme's IconFont takes effect at once.
    if (IconFontName() != EmbeddedIconFontName)
        return std::wstring(segoe);
    return MapSegoeGlyphs(segoe);
}

} // namespace lumo
