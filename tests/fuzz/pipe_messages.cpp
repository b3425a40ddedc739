#include "FuzzInput.h"
#include "runtime/Base64.h"
#include "runtime/BrowserPipeRules.h"

#include <vector>

// Whatever the browser writes and however the pipe cuts it, the messages come out as written:
// the input split at each NUL (bytes after the last NUL stay pending), in every feeding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> expected;
    for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string_view::npos;
         start = end + 1)
        expected.emplace_back(bytes.substr(start, end - start));
    const std::size_t step = size > 0 ? 1 + data[0] % 7 : 1;
    rt::pipe::TMessageSplitter splitter;
    std::vector<std::string> got;
    for (std::size_t at = 0; at < size; at += step) {
        splitter.Feed(bytes.substr(at, step));
        while (auto message = splitter.Next())
            got.push_back(*message);
    }
    FUZZ_CHECK(got == expected);
    FUZZ_CHECK(rt::Base64Decode(rt::Base64Encode(bytes)) == std::string(bytes));
    return 0;
}
