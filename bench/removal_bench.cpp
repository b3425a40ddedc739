// Silent removal of a 20,000-file installation against "cmd /c rmdir /s /q" of the same
// tree, measured in the same run. Prints both times and their ratio.
#include "../tests/uninstaller/FakeInstall.h"

#include "common/Vex.Windows.h"

#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

// 100 folders of 200 files each give the 20,000 files the report prints.
constexpr int kFolders = 100, kFilesPerFolder = 200;

// Each file gets the same 16 bytes, so the fake installation and the rmdir tree hold identical
// trees.
void FillTree(const std::wstring& root) {
    for (int f = 0; f < kFolders; ++f) {
        const std::wstring folder = root + L"\\pack" + std::to_wstring(f);
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kFilesPerFolder; ++i)
            testsupport::WriteFileBytes(folder + L"\\file" + std::to_wstring(i) + L".bin",
                                        "0123456789abcdef");
    }
}

double Seconds(const std::wstring& commandLine) {
    const auto start = std::chrono::steady_clock::now();
    const auto result = testsupport::RunAndCapture(commandLine, 600000);
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A run that did not finish still returns its elapsed time; only the printed note shows that
    // it timed out.
    if (!result.Finished)
        std::printf("(timed out)\n");
    return elapsed;
}

} // namespace

int main() {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    double sweepkit = 0, rmdir = 0;
    {
        // The fake installation is dismantled when this block ends, after Sweepkit has run against
        // the filled tree.
        fake::FakeInstall install;
        FillTree(install.InstallFolder());
        sweepkit = Seconds(L"\"" + fake::SweepkitPath() + L"\" -silent");
        // If the folder survives, the run is reported but its time still counts.
        if (std::filesystem::exists(install.InstallFolder()))
            std::printf("Sweepkit left the installation in place\n");
    }
    {
        testsupport::ScratchFolder scratch;
        const std::wstring tree = scratch.File(L"Melodeck");
        FillTree(tree);
        rmdir = Seconds(L"\"" + vex::SystemProgramPath(L"cmd.exe") + L"\" /c rmdir /s /q \"" + tree + L"\"");
    }
    // A ratio above 1 means Sweepkit was slower than rmdir; a zero rmdir time prints 0 instead of
    // dividing by zero.
    std::printf("files: %d\nsweepkit -silent: %.3f s\ncmd rmdir /s /q: %.3f s\nratio: %.2f\n",
                kFolders * kFilesPerFolder, sweepkit, rmdir, rmdir > 0 ? sweepkit / rmdir : 0.0);
    return 0;
}
