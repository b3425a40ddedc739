/*
 * Turns raw Windows setting values into theme decisions. Each function is pure and independent, so
 * callers may use them in any order; missing or malformed values fall back to fixed defaults
 * rather than failing.
 */
#include "ThemeRules.h"

#include <climits>

namespace lumo {

bool DarkThemeFromSetting(std::optional<std::uint32_t> appsUseLightTheme) noexcept {
    return appsUseLightTheme.has_value() && *appsUseLightTheme != 1;
}

TColor AccentFromSetting(std::optional<std::uint32_t> accentColor, bool lighten) noexcept {
    TColor accent = DefaultSystemAccent;
    if (accentColor)
        // The alpha byte goes; what is left is a colour, never a system-colour constant.
        accent = static_cast<TColor>(*accentColor % 0xFF000000u & 0xFFFFFFu);
    // With lighten, the stripped colour goes through ColorShift by AccentLightening; otherwise it
    // is returned as is.
    return lighten ? ColorShift(accent, AccentLightening) : accent;
}

int WheelScrollLinesFromText(std::optional<std::wstring_view> text) noexcept {
    constexpr int fallback = 3;
    if (!text || text->empty())
        return fallback;
    std::wstring_view digits = *text;
    // One leading sign is accepted, so "-1" (page scrolling) and "+12" both parse; a lone "-" or
    // "+" falls back to 3.
    const bool negative = digits.front() == L'-';
    if (negative || digits.front() == L'+')
        digits.remove_prefix(1);
    if (digits.empty())
        return fallback;
    long long value = 0;
    for (const wchar_t c : digits) {
        if (c < L'0' || c > L'9')
            return fallback;
        value = value * 10 + (c - L'0');
        // Checked after every digit, so "2147483648" and "-2147483648" both fall back instead of
        // overflowing.
        if (value > INT_MAX)
            return fallback;
    }
    return static_cast<int>(negative ? -value : value);
}

int WheelScrollDistance(int wheelDelta, int lines, int fallback) noexcept {
    const long long sign = (wheelDelta > 0) - (wheelDelta < 0);
    // Worked example: delta 120 with 3 lines gives -75, and delta -120 gives 75; a zero delta
    // gives 0.
    const long long distance = lines == -1 ? -sign * fallback : -sign * lines * 25LL;
    return static_cast<int>(distance < INT_MIN ? INT_MIN : distance > INT_MAX ? INT_MAX : distance);
}

bool WantedDarkTheme(FXDarkSetting mode, bool currentDark) noexcept {
    switch (mode) {
    case FXDarkSetting::ForceDark:
        return true;
    case FXDarkSetting::ForceLight:
        return false;
    default:
        return currentDark;
    }
}

bool MeasuredUpdateDue(std::int64_t lastUpdateMs, std::int64_t nowMs) noexcept {
    // A clock that went backwards gives a negative difference, so no update is due.
    return nowMs - lastUpdateMs >= 1000;
}

TColor GetThemePrimaryColor(bool darkTheme) noexcept {
    return darkTheme ? 0x000000 : 0xFFFFFF;
}

} // namespace lumo
