#pragma once
// A start's timeline for finding where the time to the first painted page goes: each named
// moment is noted once per process, in milliseconds since the process began, as a line
// "<ms>\t<moment>" appended to the file that MELODECK_TIMELINE names. Development builds only
// (the environment overrides' setting); without the variable nothing is written.
#include "DevOverrides.h"

#include <string>

namespace vex::timeline {

// Milliseconds since this process was created, on a monotonic clock after its first use.
double MsSinceProcessStart();
// Appends the moment to the file unless this module noted it already.
void NoteOnce(const std::wstring& file, const char* moment);

// Internal linkage, as the overrides: each part of a build sees its own setting.
static inline void Mark(const char* moment) {
    if constexpr (kDevelopmentOverrides) {
        static const std::wstring file = EnvironmentVariable(L"MELODECK_TIMELINE");
        if (!file.empty())
            NoteOnce(file, moment);
    }
}

} // namespace vex::timeline
