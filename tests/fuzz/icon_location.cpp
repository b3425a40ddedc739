/*
 * Fuzzes SplitIconLocation: the file part is never longer than the input; when it is the whole
 * input the index is 0, otherwise the file is a prefix of the input.
 */
#include "FuzzInput.h"
#include "common/IconLocation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring location = FuzzText(data, size);
    const auto split = vex::SplitIconLocation(location);
    FUZZ_CHECK(split.File.size() <= location.size());
    if (split.File.size() == location.size())
        FUZZ_CHECK(split.File == location && split.Index == 0);
    else
        FUZZ_CHECK(location.starts_with(split.File));
    return 0;
}
