#include "FuzzInput.h"
#include "update/ImageDigestRanges.h"

#include <string_view>

// Whatever the file, the ranges stay inside it, in order and without overlap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view image(reinterpret_cast<const char*>(data), size);
    const auto ranges = vex::AuthenticodeDigestRanges(image);
    if (!ranges)
        return 0;
    std::size_t end = 0;
    for (const auto& range : *ranges) {
        FUZZ_CHECK(range.Offset >= end);
        FUZZ_CHECK(range.Offset <= size && range.Size <= size - range.Offset);
        end = range.Offset + range.Size;
    }
    return 0;
}
