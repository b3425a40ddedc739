#include "StartTimeline.h"

#include "WinHandles.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>

namespace vex::timeline {
namespace {

ULONGLONG Ticks(const FILETIME& t) {
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

} // namespace

double MsSinceProcessStart() {
    using Clock = std::chrono::steady_clock;
    // The wall clock only once, against the creation time; the monotonic clock from there on.
    static const auto origin = [] {
        FILETIME created{}, exited{}, kernel{}, user{}, now{};
        ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
        ::GetSystemTimePreciseAsFileTime(&now);
        const double ago = Ticks(now) > Ticks(created) ? (Ticks(now) - Ticks(created)) / 1e4 : 0.0;
        return std::make_pair(Clock::now(), ago);
    }();
    return origin.second + std::chrono::duration<double, std::milli>(Clock::now() - origin.first).count();
}

void NoteOnce(const std::wstring& file, const char* moment) {
    static std::mutex lock;
    static std::set<std::string> noted;
    const double ms = MsSinceProcessStart();
    const std::lock_guard guard(lock);
    if (!noted.insert(moment).second)
        return;
    const UniqueFileHandle out(::CreateFileW(file.c_str(), FILE_APPEND_DATA,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out)
        return;
    char line[160];
    const int length = std::snprintf(line, sizeof line, "%.1f\t%s\n", ms, moment);
    DWORD written = 0;
    if (length > 0)
        ::WriteFile(out.get(), line, static_cast<DWORD>(std::min<int>(length, sizeof line - 1)), &written,
                    nullptr);
}

} // namespace vex::timeline
