#include "JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // the library's header names FILE

#include <jpeglib.h>

namespace rt {

// libjpeg reports an error by calling error_exit, which must not return: it jumps back to the
// call that began the step. No C++ object lives between the setjmp and the library's frames.
struct TJpegDecoder::TState {
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Errors{};
    std::jmp_buf Failure{};
    bool HeaderRead = false;
    bool Ready = false; // the library's state was set up
};

namespace {

[[noreturn]] void JumpBack(j_common_ptr info) {
    std::longjmp(*static_cast<std::jmp_buf*>(info->client_data), 1);
}

void Quiet(j_common_ptr) {} // warnings about damaged data go nowhere: there is no console

} // namespace

TJpegDecoder::TJpegDecoder() : FState(std::make_unique<TState>()) {
    TState& s = *FState;
    s.Info.err = jpeg_std_error(&s.Errors);
    s.Errors.error_exit = JumpBack;
    s.Errors.output_message = Quiet;
    s.Info.client_data = &s.Failure;
    if (setjmp(s.Failure)) {
        jpeg_destroy_decompress(&s.Info); // out of memory: every picture is refused
        return;
    }
    jpeg_create_decompress(&s.Info);
    s.Ready = true;
}

TJpegDecoder::~TJpegDecoder() {
    if (FState->Ready)
        jpeg_destroy_decompress(&FState->Info);
}

bool TJpegDecoder::IsJpeg(std::string_view bytes) {
    return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

bool TJpegDecoder::ReadHeader(std::string_view bytes, SIZE& size) {
    TState& s = *FState;
    s.HeaderRead = false;
    if (!s.Ready || !IsJpeg(bytes))
        return false;
    if (setjmp(s.Failure)) {
        jpeg_abort_decompress(&s.Info);
        return false;
    }
    jpeg_abort_decompress(&s.Info); // a step that failed may have left its state behind
    jpeg_mem_src(&s.Info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&s.Info, TRUE) != JPEG_HEADER_OK)
        return false;
    s.Info.out_color_space = JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&s.Info);
    if (s.Info.output_width == 0 || s.Info.output_height == 0 || s.Info.output_width > 16384 ||
        s.Info.output_height > 16384) {
        jpeg_abort_decompress(&s.Info);
        return false;
    }
    size = {static_cast<LONG>(s.Info.output_width), static_cast<LONG>(s.Info.output_height)};
    s.HeaderRead = true;
    return true;
}

bool TJpegDecoder::Decode(BYTE* bits, UINT stride) {
    TState& s = *FState;
    if (!s.HeaderRead || !bits)
        return false;
    s.HeaderRead = false;
    if (setjmp(s.Failure)) {
        jpeg_abort_decompress(&s.Info);
        return false;
    }
    s.Errors.num_warnings = 0;
    jpeg_start_decompress(&s.Info);
    while (s.Info.output_scanline < s.Info.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION count = std::min<JDIMENSION>(16, s.Info.output_height - s.Info.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = bits + static_cast<size_t>(stride) * (s.Info.output_scanline + i);
        jpeg_read_scanlines(&s.Info, rows, count);
    }
    jpeg_finish_decompress(&s.Info);
    return s.Errors.num_warnings == 0; // damaged data is warned about and filled in, not refused
}

} // namespace rt
