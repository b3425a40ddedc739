#pragma once
// Colour values and the colour arithmetic every toolkit control draws with. Pure; the
// Windows side only supplies the mapping of system-colour constants to RGB.
#include <cstdint>

namespace lumo {

// 0x00BBGGRR for an RGB colour (red in the lowest byte), or a negative system-colour constant.
using TColor = std::int32_t;

constexpr TColor ColorFromRGB(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}
constexpr int RedOf(TColor c) {
    return c & 0xFF;
}
constexpr int GreenOf(TColor c) {
    return c >> 8 & 0xFF;
}
constexpr int BlueOf(TColor c) {
    return c >> 16 & 0xFF;
}

// Maps a system-colour constant to RGB. Until the Windows side installs one (at toolkit
// start-up), system colours count as black rather than as their bit pattern.
using TSystemColorResolver = TColor (*)(TColor systemColor) noexcept;
void SetSystemColorResolver(TSystemColorResolver resolver) noexcept;
TColor ColorToRGB(TColor color) noexcept;

// Each channel plus amount, clamped to 0..255: positive lightens, negative darkens.
TColor ColorShift(TColor color, int amount) noexcept;
// Per channel A + trunc(alpha * (B - A) / 255): alpha 0 gives A exactly, 255 gives B.
TColor ColorBlend(TColor a, TColor b, std::uint8_t alpha) noexcept;
// Mean of the three low bytes as stored (no system-colour mapping).
int ColorLuminance(TColor color) noexcept;
TColor ColorGrayscale(TColor color) noexcept;
// A light background behind dark colours and a dark one behind light colours.
TColor ContrastBackground(TColor color) noexcept;

} // namespace lumo
