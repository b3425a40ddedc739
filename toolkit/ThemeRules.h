#pragma once
// The theme manager's decisions over what the Windows settings hold. Pure; the Windows side
// reads the registry and the clock and passes the raw values in.
#include "toolkit/Lumo.Colors.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumo {

enum class FXDarkSetting { Auto, ForceDark, ForceLight };
enum class FXThemeType { Redraw, Colorization, AppTheme };
enum class FXControlState { None, Hover, Press };
enum class FXBackgroundColor { Background, Content };

constexpr TColor DefaultSystemAccent = 0xD77800; // RGB 0,120,215
constexpr int AccentLightening = 50;

// "AppsUseLightTheme": dark whenever the value exists and is not 1.
bool DarkThemeFromSetting(std::optional<std::uint32_t> appsUseLightTheme) noexcept;

// The DWM "AccentColor" DWORD: a fully opaque alpha byte is stripped, a missing value gives the
// default accent; lighten shifts the result up by AccentLightening.
TColor AccentFromSetting(std::optional<std::uint32_t> accentColor, bool lighten) noexcept;

// "WheelScrollLines" as text; 3 when missing or not a whole number.
int WheelScrollLinesFromText(std::optional<std::wstring_view> text) noexcept;
// Pixels a wheel delta scrolls: -sign(delta) * lines * 25, or -sign(delta) * fallback when
// lines is -1 (scroll a page).
int WheelScrollDistance(int wheelDelta, int lines, int fallback) noexcept;

// The theme a mode asks for, given the theme in force.
bool WantedDarkTheme(FXDarkSetting mode, bool currentDark) noexcept;

// Measured refreshes run at most once per whole second (times in milliseconds).
bool MeasuredUpdateDue(std::int64_t lastUpdateMs, std::int64_t nowMs) noexcept;

// Black in the dark theme, white in the light one.
TColor GetThemePrimaryColor(bool darkTheme) noexcept;

} // namespace lumo
