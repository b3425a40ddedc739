/*
 * Reads a program image's product version from its bytes alone. TImage::Open walks the DOS and PE
 * headers to find the resource directory's address and the section table. Offset maps an address
 * and length to a file offset through those sections. VersionResource descends three levels of the
 * resource tree to the version data, and FixedProductVersion decodes the fixed block inside it.
 * Open must succeed before VersionResource is called, since Open fills FResources and the
 * sections. Every field is read through ReadImageField, and any read that fails ends the walk with
 * no version.
 */
#include "ImageVersion.h"
#include "ImageBytes.h"

#include <cstdint>

namespace vex {
namespace {

constexpr std::uint32_t kVersionResource = 16; // RT_VERSION
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t kResourceDirectory = 2;
// The walk descends exactly this many levels, and only the last level may end in a data entry
// rather than a subdirectory.
constexpr int kMaxDepth = 3; // type, name, language

std::optional<std::uint32_t> Read(std::string_view image, std::size_t offset, std::size_t bytes) {
    return ReadImageField(image, offset, bytes);
}

struct TSection {
    std::uint32_t Address, RawSize, RawOffset;
};

// The file offset of size bytes at a relative virtual address, when some section holds them.
class TImage {
public:
    explicit TImage(std::string_view image) : FImage(image) {}

    bool Open() {
        if (FImage.size() < 2 || FImage[0] != 'M' || FImage[1] != 'Z')
            return false;
        const auto pe = Read(FImage, 0x3C, 4);
        if (!pe || *pe > FImage.size() || FImage.substr(*pe, 4) != std::string_view("PE\0\0", 4))
            return false;
        const std::size_t fileHeader = std::size_t{*pe} + 4;
        const auto sections = Read(FImage, fileHeader + 2, 2);
        const auto optionalSize = Read(FImage, fileHeader + 16, 2);
        const std::size_t optional = fileHeader + 20;
        const auto magic = Read(FImage, optional, 2);
        if (!sections || !optionalSize || !magic || (*magic != 0x10B && *magic != 0x20B))
            return false;
        // The directory count sits 92 bytes into a PE32 optional header (magic 0x10B) and 108
        // bytes into a PE32+ one (0x20B), because fields before it are wider in PE32+.
        const std::size_t counted = optional + (*magic == 0x10B ? 92 : 108);
        const auto directoryCount = Read(FImage, counted, 4);
        // The count must exceed 2 for entry index 2, the resources, to exist; a count of exactly 2
        // fails.
        if (!directoryCount || *directoryCount <= kResourceDirectory)
            return false;
        // Directory entries are 8 bytes each (address, then size), so the resource address is at
        // counted + 4 + 16.
        const auto resources = Read(FImage, counted + 4 + kResourceDirectory * 8, 4);
        if (!resources)
            return false;
        FResources = *resources;
        const std::size_t table = optional + *optionalSize;
        for (std::uint32_t i = 0; i < *sections; ++i) {
            // Section headers are 40 bytes each, with the virtual address at +12, the raw size at
            // +16 and the raw file offset at +20.
            const std::size_t entry = table + std::size_t{i} * 40;
            const auto address = Read(FImage, entry + 12, 4), rawSize = Read(FImage, entry + 16, 4),
                       rawOffset = Read(FImage, entry + 20, 4);
            // An image with more than kMaxSections sections fails as a whole; no sections are
            // dropped.
            if (!address || !rawSize || !rawOffset || FSectionCount == kMaxSections)
                return false;
            FSections[FSectionCount++] = {*address, *rawSize, *rawOffset};
        }
        // A resource address of zero means the image has no resources.
        return FResources != 0;
    }

    std::optional<std::size_t> Offset(std::uint64_t rva, std::uint64_t size) const {
        for (std::size_t i = 0; i < FSectionCount; ++i) {
            const TSection& s = FSections[i];
            // Skips any section whose raw data does not hold all of [rva, rva+size). For example,
            // with Address 0x1000 and RawSize 0x200, rva 0x11F0 with size 16 fits (0x200 - 0x1F0 =
            // 16), but size 17 does not. Subtracting before comparing keeps the sums from
            // overflowing.
            if (rva < s.Address || rva - s.Address > s.RawSize || s.RawSize - (rva - s.Address) < size)
                continue;
            const std::uint64_t offset = std::uint64_t{s.RawOffset} + (rva - s.Address);
            // The first section that holds the range decides. If its raw data lies outside the
            // file, the result is none, and later sections are not tried.
            if (offset > FImage.size() || FImage.size() - offset < size)
                return std::nullopt;
            return static_cast<std::size_t>(offset);
        }
        return std::nullopt;
    }

    // The data of the first version resource: a walk of the resource tree taking RT_VERSION at
    // the top and the first entry below it.
    std::optional<std::string_view> VersionResource() const {
        // A resource directory header is 16 bytes, with its counts of named entries and ID entries
        // at +12 and +14.
        const auto root = Offset(FResources, 16);
        if (!root)
            return std::nullopt;
        std::size_t directory = *root;
        for (int depth = 0; depth < kMaxDepth; ++depth) {
            const auto named = Read(FImage, directory + 12, 2), ids = Read(FImage, directory + 14, 2);
            if (!named || !ids)
                return std::nullopt;
            std::optional<std::uint32_t> child;
            // The 8-byte entries follow the header, with named entries first and ID entries after
            // them.
            for (std::uint32_t i = 0; i < *named + *ids; ++i) {
                const std::size_t entry = directory + 16 + std::size_t{i} * 8;
                const auto name = Read(FImage, entry, 4), target = Read(FImage, entry + 4, 4);
                if (!name || !target)
                    return std::nullopt;
                // At the top level only ID entries whose ID is 16 count; at lower levels the first
                // entry is taken, whatever its name.
                if (depth == 0 && (i < *named || *name != kVersionResource))
                    continue;
                child = *target;
                break;
            }
            if (!child)
                return std::nullopt;
            // The high bit marks a subdirectory. The low 31 bits are an offset from the start of
            // the resources, so they are added to FResources.
            const bool isDirectory = (*child & 0x80000000u) != 0;
            // Sixteen bytes cover both a directory header and a data entry, whichever this turns
            // out to be.
            const auto next = Offset(std::uint64_t{FResources} + (*child & 0x7FFFFFFFu), 16);
            if (!next)
                return std::nullopt;
            if (depth < kMaxDepth - 1) {
                if (!isDirectory)
                    return std::nullopt;
                directory = *next;
                continue;
            }
            if (isDirectory)
                return std::nullopt;
            // A data entry holds the data's address, which is relative to the image rather than
            // the resources, followed by its size.
            const auto dataRva = Read(FImage, *next, 4), dataSize = Read(FImage, *next + 4, 4);
            if (!dataRva || !dataSize)
                return std::nullopt;
            const auto data = Offset(*dataRva, *dataSize);
            if (!data)
                return std::nullopt;
            return FImage.substr(*data, *dataSize);
        }
        return std::nullopt;
    }

private:
    static constexpr std::size_t kMaxSections = 96;
    std::string_view FImage;
    std::uint32_t FResources = 0;
    TSection FSections[kMaxSections]{};
    std::size_t FSectionCount = 0;
};

// VS_VERSIONINFO: three 16-bit words, the key "VS_VERSION_INFO" in UTF-16 with its terminator,
// padding to 32 bits, then the fixed information.
std::optional<TVersion> FixedProductVersion(std::string_view info) {
    static constexpr char16_t kKey[] = u"VS_VERSION_INFO";
    constexpr std::size_t kKeyBytes = sizeof kKey; // with the terminator
    // The block's total length is at 0 and the fixed information's size is at 2. The fixed
    // information needs at least 52 bytes.
    const auto length = Read(info, 0, 2), valueLength = Read(info, 2, 2);
    if (!length || !valueLength || *length > info.size() || *valueLength < 52)
        return std::nullopt;
    // Compares all 16 UTF-16 code units of the key, the terminator included.
    for (std::size_t i = 0; i < kKeyBytes / 2; ++i)
        if (Read(info, 6 + 2 * i, 2) != std::optional<std::uint32_t>(kKey[i]))
            return std::nullopt;
    // sizeof kKey is 32, so 6 + 32 = 38, which rounds up to a fixed information offset of 40.
    const std::size_t fixed = (6 + kKeyBytes + 3) & ~std::size_t{3};
    const auto signature = Read(info, fixed, 4);
    const auto productMs = Read(info, fixed + 16, 4), productLs = Read(info, fixed + 20, 4);
    // The whole 52-byte fixed block must lie within the stated length: 40 + 52 = 92 bytes at
    // least.
    if (signature != kFixedInfoSignature || !productMs || !productLs || fixed + 52 > *length)
        return std::nullopt;
    // Each word packs two 16-bit parts, high part first; for example, 0x00020005 gives 2 then 5.
    return TVersion(*productMs >> 16, *productMs & 0xFFFF, *productLs >> 16, *productLs & 0xFFFF);
}

} // namespace

std::optional<TVersion> ImageProductVersion(std::string_view image) {
    TImage parsed(image);
    if (!parsed.Open())
        return std::nullopt;
    const auto resource = parsed.VersionResource();
    return resource ? FixedProductVersion(*resource) : std::nullopt;
}

} // namespace vex
