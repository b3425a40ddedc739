#pragma once
// Which bytes of a program image its Authenticode digest covers: the whole file except the
// header's checksum, the certificate-table directory entry and the certificate table itself.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vex {

struct TByteRange {
    std::size_t Offset = 0;
    std::size_t Size = 0;
    bool operator==(const TByteRange&) const = default;
};

// The ranges in file order, or none when the image is no well-formed PE file (truncated
// headers, a certificate table outside the file or not at its end).
std::optional<std::vector<TByteRange>> AuthenticodeDigestRanges(std::string_view image);

} // namespace vex
