#pragma once
// "file,index" icon location texts as shortcuts and registry values store them.
#include <cstdint>
#include <string>
#include <string_view>

namespace vex {

struct IconLocation {
    std::wstring File;
    std::uint16_t Index = 0;
};

// Never fails: without a readable ",N" after the file name the whole text is the file.
IconLocation SplitIconLocation(std::wstring_view location);

} // namespace vex
