#pragma once
// Decodes the browser's JPEG frames straight into a 24-bit DIB's rows, with libjpeg-turbo's SIMD
// code: the imaging library under Wine costs ten times as much a frame.
#include <windows.h>

#include <memory>
#include <string_view>

namespace rt {

class TJpegDecoder {
public:
    TJpegDecoder();
    ~TJpegDecoder();
    TJpegDecoder(const TJpegDecoder&) = delete;
    TJpegDecoder& operator=(const TJpegDecoder&) = delete;

    static bool IsJpeg(std::string_view bytes);
    // Reads the picture's header; false when it is not a JPEG this decoder can read. The bytes
    // must stay until Decode has run.
    bool ReadHeader(std::string_view bytes, SIZE& size);
    // Writes the picture whose header was read as top-down rows of BGR pixels, `stride` bytes
    // apart. Nothing is written when the header is not read. False for damaged data too, which
    // is known only as it is decoded: the rows already written stay.
    bool Decode(BYTE* bits, UINT stride);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

} // namespace rt
