#pragma once
// The product version a program image states in its own version resource, read from the image's
// bytes (not from a path that could name another file by the time it is read).
#include "Vex.Version.h"

#include <optional>
#include <string_view>

namespace vex {

// The product version of the image's fixed version information (VS_FIXEDFILEINFO); none when the
// image is no well-formed PE file or carries no version resource.
std::optional<TVersion> ImageProductVersion(std::string_view image);

} // namespace vex
