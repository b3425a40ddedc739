#pragma once
// Little-endian fields of a program image held in memory; portable, no Windows header.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vex {

// The field of `bytes` bytes (at most 4) at offset; nothing when the image is too short.
inline std::optional<std::uint32_t> ReadImageField(std::string_view image, std::size_t offset,
                                                   std::size_t bytes) {
    if (offset > image.size() || image.size() - offset < bytes)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(image[offset + i])) << (8 * i);
    return value;
}

} // namespace vex
