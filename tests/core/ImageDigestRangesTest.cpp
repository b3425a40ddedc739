/*
 * Builds minimal PE images in memory, checks which byte ranges AuthenticodeDigestRanges returns
 * for hashing, and checks that it refuses malformed input. TImage writes the DOS signature, the
 * header offset, the PE signature, the optional header magic, the directory count and the security
 * data directory at the offsets the PE format sets for PE32 and PE32+.
 */
#include "update/ImageDigestRanges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using vex::AuthenticodeDigestRanges;
using vex::TByteRange;

namespace {

// Writes value little-endian into the given number of bytes; offset + bytes must lie within image.
void Put(std::string& image, std::size_t offset, std::uint32_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        image[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A program image of 0x200 bytes with its headers at 0x40; optionally a certificate table of
// 0x40 bytes appended at its end.
struct TImage {
    bool Plus = true;
    std::size_t Size = 0x200;
    bool Certificates = true;

    // The optional header follows the 4-byte signature and the 20-byte file header. The security
    // entry is the fifth 8-byte data directory, and the directories begin at 112 into the optional
    // header in PE32+ and 96 in PE32.
    std::size_t Optional() const { return 0x40 + 4 + 20; }
    std::size_t Security() const { return Optional() + (Plus ? 112 : 96) + 4 * 8; }
    std::string Build() const {
        std::string image(Size + (Certificates ? 0x40 : 0), '\0');
        image[0] = 'M';
        image[1] = 'Z';
        Put(image, 0x3C, 0x40, 4);
        image.replace(0x40, 4, std::string("PE\0\0", 4));
        // The magic selects PE32+ or PE32. The directory count of 16, stored just before the
        // directories, makes the security entry present.
        Put(image, Optional(), Plus ? 0x20B : 0x10B, 2);
        Put(image, Optional() + (Plus ? 108 : 92), 16, 4);
        if (Certificates) {
            // The table sits right after the 0x200 image bytes, with a size of 0x40.
            Put(image, Security(), static_cast<std::uint32_t>(Size), 4);
            Put(image, Security() + 4, 0x40, 4);
        }
        return image;
    }
};

} // namespace

// Hashing skips the 4-byte checksum at 64 into the optional header, the 8-byte security entry and
// the table itself, so the last range ends at 0x200.
TEST(ImageDigestRanges, SkipsTheChecksumTheTableEntryAndTheTable) {
    for (const bool plus : {true, false}) {
        SCOPED_TRACE(plus ? "PE32+" : "PE32");
        const TImage image{plus};
        const std::size_t checksum = image.Optional() + 64, security = image.Security();
        const auto ranges = AuthenticodeDigestRanges(image.Build());
        ASSERT_TRUE(ranges);
        EXPECT_EQ(*ranges, (std::vector<TByteRange>{{0, checksum},
                                                    {checksum + 4, security - checksum - 4},
                                                    {security + 8, 0x200 - security - 8}}));
    }
    const TImage unsignedImage{true, 0x200, false};
    const auto ranges = AuthenticodeDigestRanges(unsignedImage.Build());
    ASSERT_TRUE(ranges);
    EXPECT_EQ(ranges->back().Offset + ranges->back().Size, 0x200u) << "without a table the whole rest counts";
}

// Each case breaks one check: the MZ signature, the header offset, the PE signature, the optional
// header magic, a directory count of 4 that leaves out the security entry, truncation, a table
// that does not end at the file end, a table overlapping the headers, or one whose size overruns
// the file.
TEST(ImageDigestRanges, RefusesWhatIsNoWellFormedImage) {
    const TImage good;
    const std::string valid = good.Build();
    const std::size_t security = good.Security();
    const struct {
        const char* Name;
        std::string Image;
    } cases[] = {
        {"empty", ""},
        {"not MZ", "ZM" + valid.substr(2)},
        {"header pointer outside",
         [&] {
             auto s = valid;
             Put(s, 0x3C, 0xFFFFFFF0u, 4);
             return s;
         }()},
        {"no PE signature",
         [&] {
             auto s = valid;
             s[0x41] = 'X';
             return s;
         }()},
        {"unknown optional header",
         [&] {
             auto s = valid;
             Put(s, good.Optional(), 0x107, 2);
             return s;
         }()},
        {"no certificate directory",
         [&] {
             auto s = valid;
             Put(s, good.Optional() + 108, 4, 4);
             return s;
         }()},
        {"truncated before the directory", valid.substr(0, security + 4)},
        {"table not at the end", valid + "trailing"},
        {"table inside the headers",
         [&] {
             auto s = valid;
             Put(s, security, 0x10, 4);
             Put(s, security + 4, static_cast<std::uint32_t>(s.size() - 0x10), 4);
             return s;
         }()},
        {"table larger than the file",
         [&] {
             auto s = valid;
             Put(s, security + 4, 0xFFFFFFFFu, 4);
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(AuthenticodeDigestRanges(c.Image));
    }
}
