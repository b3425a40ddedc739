/*
 * Computes the byte ranges of a program image that its signature digest covers: all but the
 * checksum field, the security directory entry and the signature table at the end. Gives nothing
 * when the image is not PE32 or PE32+ or its offsets do not fit.
 */
#include "ImageDigestRanges.h"
#include "ImageBytes.h"

#include <cstdint>

namespace vex {
namespace {

constexpr std::size_t kPeHeaderPointer = 0x3C;
constexpr std::size_t kFileHeaderSize = 20;
constexpr std::size_t kChecksumOffset = 64; // within the optional header, same for both kinds
constexpr std::uint16_t kPe32 = 0x10B, kPe32Plus = 0x20B;
constexpr std::size_t kSecurityDirectory = 4;

std::optional<std::uint32_t> Read(std::string_view image, std::size_t offset, std::size_t bytes) {
    return ReadImageField(image, offset, bytes);
}

} // namespace

std::optional<std::vector<TByteRange>> AuthenticodeDigestRanges(std::string_view image) {
    if (image.size() < 2 || image[0] != 'M' || image[1] != 'Z')
        return std::nullopt;
    const auto pe = Read(image, kPeHeaderPointer, 4);
    // Comparing *pe with the size first keeps substr from throwing; a pointer near the end yields
    // a short piece that fails the compare.
    if (!pe || *pe > image.size() || image.substr(*pe, 4) != std::string_view("PE\0\0", 4))
        return std::nullopt;
    const std::size_t optional = std::size_t{*pe} + 4 + kFileHeaderSize;
    const auto magic = Read(image, optional, 2);
    if (!magic || (*magic != kPe32 && *magic != kPe32Plus))
        return std::nullopt;
    const std::size_t counted = optional + (*magic == kPe32 ? 92 : 108);
    const std::size_t directories = counted + 4;
    const auto directoryCount = Read(image, counted, 4);
    // The count must include the security entry, index 4, for its offset to be read.
    if (!directoryCount || *directoryCount <= kSecurityDirectory)
        return std::nullopt;
    const std::size_t checksum = optional + kChecksumOffset;
    const std::size_t security = directories + kSecurityDirectory * 8;
    const auto tableOffset = Read(image, security, 4);
    const auto tableSize = Read(image, security + 4, 4);
    if (!tableOffset || !tableSize)
        return std::nullopt;

    std::size_t end = image.size();
    if (*tableSize != 0) {
        // The signature sits at the end of the file, after everything it covers.
        if (*tableOffset < security + 8 || std::size_t{*tableOffset} + *tableSize != image.size())
            return std::nullopt;
        end = *tableOffset;
    }
    // Ranges are offset and length. With pe at 128: optional 152, checksum 216, security 280,
    // giving {0,216}, {220,56}, {288,end-288}.
    return std::vector<TByteRange>{
        {0, checksum}, {checksum + 4, security - checksum - 4}, {security + 8, end - security - 8}};
}

} // namespace vex
