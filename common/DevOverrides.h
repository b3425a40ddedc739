#pragma once
// The MELODECK_* environment overrides point the program at local servers and another browser:
// aids for development, test and demo builds. A release build (MELODECK_DEV_OVERRIDES off)
// ignores them, so a value planted in the user's environment cannot send the window, which has
// no address bar, to a look-alike page. Internal linkage: each part of a build sees its own setting.
#include "Vex.ShellFolders.h"

#include <string>

namespace vex {

#if defined(MELODECK_DEV_OVERRIDES) && MELODECK_DEV_OVERRIDES
static constexpr bool kDevelopmentOverrides = true;
#else
static constexpr bool kDevelopmentOverrides = false;
#endif

// The variable's value in a development build; "" in a release build.
static inline std::wstring DevelopmentOverride(const std::wstring& name) {
    return kDevelopmentOverrides ? EnvironmentVariable(name) : std::wstring();
}

} // namespace vex
