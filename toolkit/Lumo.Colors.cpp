/*
 * Implements the colour arithmetic on 0x00BBGGRR values. Every operation but ColorLuminance first
 * maps system colours through the one resolver held here.
 */
#include "Lumo.Colors.h"

#include <algorithm>
#include <atomic>

namespace lumo {
namespace {

// Atomic, so installing the resolver on one thread and reading it on another is well defined; null
// until set.
std::atomic<TSystemColorResolver> Resolver{nullptr};

int Clamp(int channel) {
    return std::clamp(channel, 0, 255);
}

} // namespace

void SetSystemColorResolver(TSystemColorResolver resolver) noexcept {
    Resolver.store(resolver);
}

TColor ColorToRGB(TColor color) noexcept {
    if (color >= 0)
        return color;
    const TSystemColorResolver resolver = Resolver.load();
    return resolver ? resolver(color) & 0xFFFFFF : 0;
}

TColor ColorShift(TColor color, int amount) noexcept {
    const TColor c = ColorToRGB(color);
    // Amounts beyond a channel's range saturate anyway; limiting them keeps the sums in range.
    amount = std::clamp(amount, -256, 256);
    return ColorFromRGB(Clamp(RedOf(c) + amount), Clamp(GreenOf(c) + amount), Clamp(BlueOf(c) + amount));
}

TColor ColorBlend(TColor a, TColor b, std::uint8_t alpha) noexcept {
    const TColor x = ColorToRGB(a);
    const TColor y = ColorToRGB(b);
    // Truncating division: from 100 to 200 at alpha 128 gives 100 + 12800 / 255 = 100 + 50 = 150.
    auto mix = [alpha](int from, int to) { return Clamp(from + alpha * (to - from) / 255); };
    return ColorFromRGB(mix(RedOf(x), RedOf(y)), mix(GreenOf(x), GreenOf(y)), mix(BlueOf(x), BlueOf(y)));
}

int ColorLuminance(TColor color) noexcept {
    return (RedOf(color) + GreenOf(color) + BlueOf(color)) / 3;
}

TColor ColorGrayscale(TColor color) noexcept {
    const TColor c = ColorToRGB(color);
    // Multiplying by 0x010101 copies the mean into all three channels: a mean of 100 gives
    // 0x646464.
    return ColorLuminance(c) * 0x010101;
}

TColor ContrastBackground(TColor color) noexcept {
    // A mid grey such as 0x808080 has luminance 128, at most 150, so it gets the light 0xF3F3F3.
    return ColorLuminance(ColorToRGB(color)) <= 150 ? 0xF3F3F3 : 0x202020;
}

} // namespace lumo
