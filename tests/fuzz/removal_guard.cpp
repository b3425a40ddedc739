/*
 * Fuzzes the uninstaller's checks from one flags byte plus text split at the first newline into a
 * target and one protected folder. An Allowed removal needs a target over three characters with no
 * colon after the drive, and PathWithin(folder, target) must not hold. An Allowed install folder
 * must also pass that check, exist, have no link in its path, hold the program, and have a final
 * path that is itself removable.
 */
#include "FuzzInput.h"
#include "uninstaller/RemovalGuard.h"

// Input: flags byte, then target, a newline, and a protected folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The flags byte is required; an empty input has nothing to test.
    if (size < 1)
        return 0;
    const std::uint8_t flags = data[0];
    const std::wstring text = FuzzText(data + 1, size - 1);
    const auto split = text.find(L'\n');
    const std::wstring target = text.substr(0, split);
    const std::wstring folder = split == std::wstring::npos ? L"" : text.substr(split + 1);
    const std::vector<std::wstring> protectedFolders{folder};
    using vex::removal::TGuardVerdict;

    const TGuardVerdict verdict = vex::removal::CheckRemoval(target, protectedFolders, L"");
    if (verdict == TGuardVerdict::Allowed) {
        FUZZ_CHECK(target.size() > 3 && target.find(L':', 2) == std::wstring::npos);
        FUZZ_CHECK(folder.empty() || !vex::removal::PathWithin(folder, target));
    }

    vex::removal::TFolderFacts facts;
    facts.Exists = flags & 1;
    facts.LinkInPath = flags & 2;
    facts.HasProgram = flags & 4;
    // Bit 8 makes the resolved final path differ from the target, here the protected folder, so a
    // redirected folder is exercised.
    facts.FinalPath = flags & 8 ? folder : target;
    const TGuardVerdict install = vex::removal::CheckInstallFolder(target, facts, protectedFolders);
    if (install == TGuardVerdict::Allowed) {
        FUZZ_CHECK(verdict == TGuardVerdict::Allowed && facts.Exists && !facts.LinkInPath &&
                   facts.HasProgram);
        FUZZ_CHECK(vex::removal::CheckRemoval(facts.FinalPath, protectedFolders, L"") ==
                   TGuardVerdict::Allowed);
    }
    // NothingToRemove must be given only for an empty target or a folder that does not exist.
    if (install == TGuardVerdict::NothingToRemove)
        FUZZ_CHECK(target.empty() || !facts.Exists);
    return 0;
}
