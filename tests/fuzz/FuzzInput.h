/*
 * Shared by the fuzz targets: FuzzText runs raw fuzzer bytes through the program's own UTF-8
 * decoder, so any byte string becomes wide text with bad sequences replaced, and FUZZ_CHECK aborts
 * so a failed property is reported as a crash.
 */
#pragma once
#include "common/Utf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

inline std::wstring FuzzText(const std::uint8_t* data, std::size_t size) {
    return vex::text::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
}

// A broken invariant must stop the fuzzer with a crash it can report.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            std::abort();                                                                                    \
    } while (false)
