// Melodeck's start against the browser alone, and its memory against a bare window, in one run:
//  - from the process start to the demo page painted in the window (the start timeline that a
//    development build writes to MELODECK_TIMELINE), with a new data folder and again with the
//    same one, against the browser alone started headless on the same page writing a screenshot
//    (a new profile, then the same one), each timed from its launch to its result;
//  - Melodeck's private memory once the page is shown and after minutes of playing, against a
//    bare Win32 window process measured the same way.
// Arguments: --runs N (default 3), --minutes M of playing (default 1; 0 skips the memory figure).
#include "LocalHttpServer.h"
#include "common/CommandLineRules.h"
#include "common/Vex.ShellFolders.h"
#include "common/WinHandles.h"
#include "runtime/BrowserProcess.h"
#include "settings/Vex.IniSettings.h"
#include "../tests/common/TestSupport.h"

#include <psapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using TTimeline = std::vector<std::pair<double, std::string>>;
// The timeline moment that marks the page as painted. HasMoment narrows it to char, so it must
// stay ASCII.
constexpr wchar_t kPainted[] = L"first frame painted";
// Limit in milliseconds for Melodeck's paint and for the browser-alone screenshot; past it, that
// start counts as failed.
constexpr DWORD kStartLimitMs = 120000;
constexpr UINT kPlayPauseButton = 0x7100 + 1; // the taskbar's middle button

// An empty list gives -1, which is printed as is and suppresses the ratio line. Otherwise it
// returns the upper middle of a sorted copy.
double Median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Each line reads as milliseconds, a tab, then the moment; lines without a tab are skipped.
// Sorting the pairs orders moments by time, then by name.
TTimeline ReadTimeline(const std::wstring& file) {
    TTimeline timeline;
    std::ifstream in{std::filesystem::path(file)};
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos)
            timeline.emplace_back(std::atof(line.substr(0, tab).c_str()), line.substr(tab + 1));
    }
    std::sort(timeline.begin(), timeline.end());
    return timeline;
}

// Each wide character is narrowed to char, which matches only ASCII moment names.
bool HasMoment(const TTimeline& timeline, const std::wstring& moment) {
    const std::string name(moment.begin(), moment.end());
    return std::any_of(timeline.begin(), timeline.end(), [&](const auto& m) { return m.second == name; });
}

// The pair carries the process id in and the found window out. The callback returns FALSE to stop
// at the first visible, unowned top-level window of that process; null if there is none.
HWND TopWindowOf(DWORD processId) {
    std::pair<DWORD, HWND> found{processId, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<std::pair<DWORD, HWND>*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != f->first || !::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER))
                return TRUE;
            f->second = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.second;
}

// Ends a process this bench started: through its window as a user would, by force if it stays.
void Close(HANDLE process) {
    // WM_CLOSE lets the process end normally. Without a window, only the wait and the forced end
    // are left.
    if (const HWND window = TopWindowOf(::GetProcessId(process)))
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    // Waits 30 s for a normal exit, then terminates with exit code 1 and waits up to 10 s more for
    // the process to go.
    if (::WaitForSingleObject(process, 30000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process, 1);
        ::WaitForSingleObject(process, 10000);
    }
}

// Returns -1 when the counters cannot be read.
double PrivateMb(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof counters))
        return -1;
    // Wine reports another process's private bytes as its page-file usage only.
    const SIZE_T bytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
    // For example, 157,286,400 bytes divided by 1024 × 1024 gives 150.0 MB.
    return bytes / (1024.0 * 1024.0);
}

// Prefers the copy under dist when it exists, otherwise Melodeck.exe next to the helpers.
std::wstring MelodeckPath() {
    const std::wstring dist = testsupport::HelperPath(L"dist\\Melodeck.exe");
    return ::GetFileAttributesW(dist.c_str()) != INVALID_FILE_ATTRIBUTES
               ? dist
               : testsupport::HelperPath(L"Melodeck.exe");
}

// Owns the process handle. PaintedMs stays -1 when the paint moment never appeared within the
// limit or the process ended first.
struct TMelodeckStart {
    vex::UniqueKernelHandle Process;
    double PaintedMs = -1; // from the launch, as this bench saw it
    TTimeline Timeline;
};

// Melodeck on the data folder under appData; the window close ends it (not the tray).
TMelodeckStart StartMelodeck(const std::wstring& appData, const std::wstring& timelineFile) {
    // The data folder under the given APPDATA. It is created with its parents before the settings
    // file is written into it.
    const std::wstring data = appData + L"\\" + vex::kCompanyFolder + L"\\Melodeck\\";
    ::SHCreateDirectoryExW(nullptr, data.c_str(), nullptr);
    // With minimize-to-tray off, WM_CLOSE ends the process, which Close relies on.
    vex::TSettingsManager(data + L"settings.ini").WriteValue(L"minimize-to-tray", L"general", false);
    ::DeleteFileW(timelineFile.c_str());
    ::SetEnvironmentVariableW(L"APPDATA", appData.c_str());
    ::SetEnvironmentVariableW(L"MELODECK_TIMELINE", timelineFile.c_str());
    TMelodeckStart start;
    const auto launched = Clock::now();
    start.Process = testsupport::StartProcess(L"\"" + MelodeckPath() + L"\"");
    // Re-reads the whole timeline on each pass. The 5 ms process wait is both the pause and the
    // way out when Melodeck exits without painting.
    while (MsSince(launched) < kStartLimitMs) {
        start.Timeline = ReadTimeline(timelineFile);
        if (HasMoment(start.Timeline, kPainted)) {
            start.PaintedMs = MsSince(launched);
            break;
        }
        if (::WaitForSingleObject(start.Process.get(), 5) == WAIT_OBJECT_0)
            break;
    }
    // The process is returned still running in every case; callers must close it.
    return start;
}

// The browser alone: headless on the page, writing a screenshot, timed from launch to its end.
double BrowserAloneMs(const std::wstring& profile, const std::wstring& url) {
    // Both markers sit beside the profile folder. They are deleted first so files left by the cold
    // start cannot end the warm start's wait at once.
    const std::wstring done = profile + L".done", shot = profile + L".png";
    ::DeleteFileW(done.c_str());
    ::DeleteFileW(shot.c_str());
    // sh binds $1 to $5 to the executable, profile, screenshot, URL and marker. The marker is
    // created after the browser exits, whatever its status, so its appearance marks the end.
    const std::string script = "\"$1\" --headless=new --no-sandbox --disable-gpu --no-first-run "
                               "--no-default-browser-check --disable-background-networking "
                               "--disable-component-update --disable-sync --user-data-dir=\"$2\" "
                               "--screenshot=\"$3\" \"$4\" >/dev/null 2>&1; : > \"$5\"";
    std::wstring line;
    // The second "sh" becomes $0 of the script; every part is quoted for the Windows command line.
    for (const std::wstring& arg :
         {std::wstring(L"sh"), std::wstring(L"-c"), std::wstring(script.begin(), script.end()),
          std::wstring(L"sh"), rt::HostPath(rt::FindBrowserExecutable(L"")), rt::HostPath(profile),
          rt::HostPath(shot), url, rt::HostPath(done)})
        line += (line.empty() ? L"" : L" ") + vex::cmdline::QuoteArgument(arg);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const auto launched = Clock::now();
    // The shell is reached through drive Z:. A failed start counts as -1.
    if (!::CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &si, &pi))
        return -1;
    // The handles are held only so they are closed; completion is seen through the marker file.
    const vex::UniqueKernelHandle thread(pi.hThread), process(pi.hProcess);
    while (::GetFileAttributesW(done.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (MsSince(launched) > kStartLimitMs)
            return -1;
        ::Sleep(5);
    }
    const double ms = MsSince(launched);
    // A browser that ended without writing a screenshot counts as failed.
    return ::GetFileAttributesW(shot.c_str()) != INVALID_FILE_ATTRIBUTES ? ms : -1;
}

// First line of the host's load average; empty when the file cannot be read.
std::string LoadAverage() {
    std::ifstream in{std::filesystem::path(L"Z:\\proc\\loadavg")};
    std::string text;
    std::getline(in, text);
    return text;
}

void PrintTimeline(const char* what, const TTimeline& timeline) {
    std::printf("  %s timeline (ms since Melodeck's process start):\n", what);
    for (const auto& [ms, moment] : timeline)
        std::printf("    %8.1f  %s\n", ms, moment.c_str());
}

// Called with the last run's data folder, so this start reuses a folder that earlier starts
// already filled.
void MemoryFigures(const std::wstring& appData, const std::wstring& timelineFile, int minutes) {
    TMelodeckStart start = StartMelodeck(appData, timelineFile);
    if (start.PaintedMs < 0) {
        std::printf("memory: Melodeck did not paint the page\n");
        Close(start.Process.get());
        return;
    }
    ::Sleep(3000); // settle
    const double shown = PrivateMb(start.Process.get());
    // Posts the WM_COMMAND a click on the taskbar play/pause button sends, so the minutes below
    // are spent playing.
    if (const HWND window = TopWindowOf(::GetProcessId(start.Process.get())))
        ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(kPlayPauseButton, THBN_CLICKED), 0);
    std::printf("memory: Melodeck.exe private %.1f MB with the demo page shown\n", shown);
    double latest = shown;
    for (int minute = 1; minute <= minutes; ++minute) {
        ::Sleep(60000);
        // One sample per full minute; latest keeps the last one for the comparison with the bare
        // window.
        latest = PrivateMb(start.Process.get());
        std::printf("memory: after %d min playing %.1f MB (growth %+.1f MB)\n", minute, latest,
                    latest - shown);
        // Flushing shows each minute's figure during the long waits.
        std::fflush(stdout);
    }
    Close(start.Process.get());

    // The bare window process serves as the reference and is measured the same way: first window,
    // then the same settle time.
    vex::UniqueKernelHandle bare =
        testsupport::StartProcess(L"\"" + testsupport::HelperPath(L"bare_window.exe") + L"\"");
    const auto launched = Clock::now();
    // Waits up to 30 s for its window; after that it samples anyway.
    while (!TopWindowOf(::GetProcessId(bare.get())) && MsSince(launched) < 30000)
        ::Sleep(20);
    ::Sleep(3000); // settle, as above
    const double reference = PrivateMb(bare.get());
    Close(bare.get());
    std::printf(
        "memory: bare window %.1f MB; Melodeck above it: %.1f MB shown, %.1f MB after %d min playing\n",
        reference, shown - reference, latest - reference, minutes);
}

// Only a name followed by a value counts, and the i + 1 < argc bound keeps a trailing name from
// reading past argv. _wtoi gives 0 for text that is not a number, which the callers clamp.
int Argument(int argc, wchar_t** argv, const wchar_t* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::wstring(argv[i]) == name)
            return _wtoi(argv[i + 1]);
    return fallback;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // At least one run; minutes may be 0, which skips the memory figures.
    const int runs = std::max(1, Argument(argc, argv, L"--runs", 3));
    const int minutes = std::max(0, Argument(argc, argv, L"--minutes", 1));
    demo::TLocalHttpServer server(demo::DemoAppFolder());
    ::SetEnvironmentVariableW(L"MELODECK_HOME_URL", server.Url("/").c_str());
    testsupport::ScratchFolder scratch;
    // All starts share one timeline file; StartMelodeck deletes it before each launch.
    const std::wstring timelineFile = scratch.Path() + L"\\timeline.txt";
    std::printf("start: %s (load average before: %s)\n",
                std::string(MelodeckPath().begin(), MelodeckPath().end()).c_str(), LoadAverage().c_str());

    std::vector<double> cold, warm, aloneCold, aloneWarm;
    std::wstring lastAppData;
    for (int run = 0; run < runs; ++run) {
        // Each run gets its own data folder: the first start on it is cold, the second reuses it
        // warm.
        const std::wstring appData = scratch.Path() + L"\\appdata" + std::to_wstring(run);
        for (bool isWarm : {false, true}) {
            TMelodeckStart start = StartMelodeck(appData, timelineFile);
            // Closed at once, because only the paint time and the timeline are needed from this
            // start.
            Close(start.Process.get());
            if (start.PaintedMs < 0) {
                std::printf("run %d: Melodeck did not paint the page (%s)\n", run + 1,
                            isWarm ? "warm" : "cold");
                continue;
            }
            (isWarm ? warm : cold).push_back(start.PaintedMs);
            std::printf("run %d, Melodeck %s: %.0f ms from launch to the page painted\n", run + 1,
                        isWarm ? "warm" : "cold", start.PaintedMs);
            PrintTimeline(isWarm ? "warm" : "cold", start.Timeline);
        }
        // The browser-alone profile works the same way: the first call creates it, the second
        // reuses it.
        const std::wstring profile = scratch.Path() + L"\\alone" + std::to_wstring(run);
        for (bool isWarm : {false, true}) {
            const double ms = BrowserAloneMs(profile, server.Url("/"));
            // Failed results (-1) are printed but kept out of the medians.
            if (ms > 0)
                (isWarm ? aloneWarm : aloneCold).push_back(ms);
            std::printf("run %d, browser alone %s: %.0f ms from launch to the screenshot\n", run + 1,
                        isWarm ? "warm" : "cold", ms);
        }
        std::fflush(stdout);
        lastAppData = appData;
    }
    const double c = Median(cold), w = Median(warm), ac = Median(aloneCold), aw = Median(aloneWarm);
    std::printf(
        "start to painted page, median of %d: Melodeck cold %.0f ms, warm %.0f ms; browser alone cold %.0f "
        "ms, warm %.0f ms\n",
        runs, c, w, ac, aw);
    // The ratios are printed only when all four medians come from at least one successful start.
    if (c > 0 && ac > 0 && w > 0 && aw > 0)
        std::printf("ratio Melodeck/alone: cold %.2f, warm %.2f\n", c / ac, w / aw);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    std::fflush(stdout);
    // lastAppData holds the final run's folder; the memory figures reuse it.
    if (minutes > 0 && !lastAppData.empty())
        MemoryFigures(lastAppData, timelineFile, minutes);
    return 0;
}
