// Melodeck's installer, measured in the same run against a plain copy of the files it
// installs: silent install time against "xcopy" of the same folder, and the installer's size
// against the sum of the installed files. Prints both and their ratios.
#include "../tests/common/TestSupport.h"
#include "../tests/lifecycle/LifeCycleSupport.h"

#include "common/Vex.Windows.h"

#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kRuns = 3;

// Measures the wall-clock seconds of one command run to its end. It stores the exit code only when
// the caller passes a place for it.
double Seconds(const std::wstring& commandLine, DWORD* exitCode = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    const DWORD code = lifecycle::RunToEnd(commandLine, 300000);
    if (exitCode)
        *exitCode = code;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the list by value, so sorting leaves the caller's list alone. Returns the upper middle
// element; with kRuns = 3 that is the second smallest of three times.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Adds up the sizes of regular files only; folders and other entries add nothing.
std::uintmax_t FolderBytes(const std::wstring& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            bytes += entry.file_size();
    return bytes;
}

// The record's quiet uninstall, waited for until the folder is gone.
void Uninstall(const std::wstring& folder) {
    // The uninstall runs only when the record holds a quiet uninstall string. The loop then polls
    // every 100 ms, up to 600 times (about a minute), because the folder may still exist when the
    // command returns.
    if (const auto command = lifecycle::RecordString(L"QuietUninstallString"))
        lifecycle::RunToEnd(*command);
    for (int i = 0; i < 600 && std::filesystem::exists(folder); ++i)
        ::Sleep(100);
}

} // namespace

int main() {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // An existing uninstall record means a real installation; the silent install and the uninstall
    // that follows it would replace or remove it.
    if (lifecycle::KeyExists(lifecycle::kUninstallKey)) {
        std::printf("Melodeck is installed in this prefix; the benchmark would replace it. Stopped.\n");
        return 1;
    }
    const std::wstring installer =
        testsupport::ExeFolder() + L"\\installer\\Melodeck-Setup-" MD_INSTALLER_VERSION L".exe";
    const std::wstring payload = lifecycle::PayloadFile(L"");
    std::vector<double> install, copy;
    for (int run = 0; run < kRuns; ++run) {
        testsupport::ScratchFolder scratch;
        const std::wstring target = scratch.File(L"Melodeck");
        DWORD code = 0;
        // A nonzero exit code is only printed, and that run's time still counts toward the median.
        install.push_back(Seconds(L"\"" + installer + L"\" /S /D=" + target, &code));
        if (code != 0)
            std::printf("the installer ended with %lu\n", code);
        // Removing the install before the next run means each silent install starts with nothing
        // installed.
        Uninstall(target);
        // The payload path loses its last character before quoting. xcopy's /e takes subfolders,
        // including empty ones; /i treats the target as a folder; /q and /y suppress output and
        // prompts.
        copy.push_back(Seconds(L"\"" + vex::SystemProgramPath(L"xcopy.exe") + L"\" /e /i /q /y \"" +
                               payload.substr(0, payload.size() - 1) + L"\" \"" + scratch.File(L"Copy") +
                               L"\""));
    }
    // Both sizes are taken once, after all runs; the installed size comes from the payload folder
    // because each install target has already been removed.
    const double installed = static_cast<double>(FolderBytes(payload));
    // The size ratio is the installer over the files it installs; for example, a 30 MB installer
    // for 60 MB of files prints 0.500.
    const double size = static_cast<double>(std::filesystem::file_size(installer));
    std::printf("silent install: %.3f s (median of %d)\nxcopy of the same files: %.3f s\nratio: %.2f\n",
                Median(install), kRuns, Median(copy), Median(install) / Median(copy));
    std::printf("installer: %.0f bytes\ninstalled files: %.0f bytes\nsize ratio: %.3f\n", size, installed,
                size / installed);
    return 0;
}
