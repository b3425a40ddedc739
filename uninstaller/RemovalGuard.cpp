/*
 * Decides by text rules whether a folder may be deleted with everything in it, or may receive an
 * install. Canonical and IsLocalAbsolute give each path one spelling and refuse any path that
 * could name a place in another way. CheckRemoval compares that spelling with the folders that
 * must stay. The three Check functions apply it to the location as given, then again to the final
 * path the caller read from the file system, and then weigh the caller's other facts.
 */
#include "RemovalGuard.h"

#include "common/TextCase.h"

namespace vex::removal {
namespace {

// Upper-cased, "/" as "\", without trailing delimiters (but "C:\" keeps its own).
std::wstring Canonical(std::wstring_view path) {
    // Example: "c:/Apps/Foo//" becomes "C:\APPS\FOO". The loop stops at three characters, so "c:\"
    // stays "C:\" and the root keeps the delimiter that makes it a full path.
    std::wstring s = text::UpperAscii(path);
    for (auto& c : s)
        if (c == L'/')
            c = L'\\';
    while (s.size() > 3 && s.back() == L'\\')
        s.pop_back();
    return s;
}

bool IsLocalAbsolute(const std::wstring& p) {
    // Only an upper-case drive letter passes, so this expects Canonical's output. "\\server\share"
    // and "\\?\C:\..." fail on the second character, and "C:" or "C:x" fail on length or
    // delimiter.
    if (p.size() < 3 || p[1] != L':' || p[2] != L'\\' || !(p[0] >= L'A' && p[0] <= L'Z'))
        return false;
    // "C:\x::$INDEX_ALLOCATION" names the folder x through its stream: a second spelling
    // that no text comparison would see.
    if (p.find(L':', 2) != std::wstring::npos)
        return false;
    // Components must be plain names: no "." or "..", no empty ones.
    std::size_t start = 3;
    while (start < p.size()) {
        auto end = p.find(L'\\', start);
        if (end == std::wstring::npos)
            end = p.size();
        const std::wstring_view part(p.data() + start, end - start);
        if (part.empty() || part == L"." || part == L"..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool PathWithin(std::wstring_view inner, std::wstring_view outer) {
    const std::wstring a = Canonical(inner), b = Canonical(outer);
    if (a == b)
        return true;
    // Only the canonical root "C:\" already ends with a delimiter. The delimiter in the prefix
    // keeps "C:\APPS\FOOBAR" from counting as inside "C:\APPS\FOO", and the size test asks for at
    // least one character after it.
    const std::wstring prefix = b.back() == L'\\' ? b : b + L'\\';
    return a.size() > prefix.size() && a.compare(0, prefix.size(), prefix) == 0;
}

TGuardVerdict CheckRemoval(std::wstring_view target, const std::vector<std::wstring>& protectedFolders,
                           std::wstring_view exeLocation) {
    const std::wstring t = Canonical(target);
    if (!IsLocalAbsolute(t))
        return TGuardVerdict::NotLocalAbsolute;
    if (t.size() == 3)
        return TGuardVerdict::DriveRoot;
    // The protected folder is the inner path, so the target is refused when it is that folder or
    // any parent of it: target "C:\Users" holds "C:\Users\Public".
    for (const auto& folder : protectedFolders)
        if (!folder.empty() && PathWithin(folder, t))
            return TGuardVerdict::Protected;
    // The executable must lie strictly below the target. An exe path that equals the target, lies
    // outside it or is itself malformed gives ExeOutside.
    if (!exeLocation.empty() && (!IsLocalAbsolute(Canonical(exeLocation)) || Canonical(exeLocation) == t ||
                                 !PathWithin(exeLocation, t)))
        return TGuardVerdict::ExeOutside;
    return TGuardVerdict::Allowed;
}

namespace {

// The rules shared by both folders, over what the file system said.
TGuardVerdict CheckResolved(const TFolderFacts& facts, const std::vector<std::wstring>& protectedFolders) {
    // A link is reported before the final path is looked at. A folder reached through a link is
    // LinkInPath even when its final path is known.
    if (facts.LinkInPath)
        return TGuardVerdict::LinkInPath;
    if (facts.FinalPath.empty())
        return TGuardVerdict::NotLocalAbsolute;
    return CheckRemoval(facts.FinalPath, protectedFolders, L"");
}

} // namespace

TGuardVerdict CheckInstallFolder(std::wstring_view location, const TFolderFacts& facts,
                                 const std::vector<std::wstring>& protectedFolders) {
    if (location.empty())
        return TGuardVerdict::NothingToRemove;
    // A malformed location is refused even when nothing is found there: it may name
    // something under another spelling.
    if (const TGuardVerdict text = CheckRemoval(location, {}, L""); text == TGuardVerdict::NotLocalAbsolute)
        return text;
    if (!facts.Exists)
        return TGuardVerdict::NothingToRemove;
    if (const TGuardVerdict text = CheckRemoval(location, protectedFolders, L"");
        text != TGuardVerdict::Allowed)
        return text;
    if (const TGuardVerdict resolved = CheckResolved(facts, protectedFolders);
        resolved != TGuardVerdict::Allowed)
        return resolved;
    // Ownership is tested last, and any one of the three facts is enough. A folder holding only
    // "Extensions" and "~setup-old" passes through OnlyOurItems without the program.
    return facts.HasProgram || facts.OnlyOurItems || facts.DefaultFolder ? TGuardVerdict::Allowed
                                                                         : TGuardVerdict::NotOurs;
}

TGuardVerdict CheckDataFolder(std::wstring_view location, const TFolderFacts& facts,
                              const std::vector<std::wstring>& protectedFolders) {
    // There is no NothingToRemove here: an empty location falls to NotLocalAbsolute inside
    // CheckRemoval.
    if (const TGuardVerdict text = CheckRemoval(location, protectedFolders, L"");
        text != TGuardVerdict::Allowed)
        return text;
    return CheckResolved(facts, protectedFolders);
}

TGuardVerdict CheckInstallTarget(std::wstring_view location, const TTargetFacts& facts,
                                 const std::vector<std::wstring>& protectedFolders) {
    if (const TGuardVerdict text = CheckRemoval(location, protectedFolders, L"");
        text != TGuardVerdict::Allowed)
        return text;
    if (facts.Remote)
        return TGuardVerdict::NotLocalAbsolute;
    if (facts.LinkInPath)
        return TGuardVerdict::LinkInPath;
    if (facts.FinalPath.empty())
        return TGuardVerdict::NotLocalAbsolute;
    if (const TGuardVerdict resolved = CheckRemoval(facts.FinalPath, protectedFolders, L"");
        resolved != TGuardVerdict::Allowed)
        return resolved;
    // Being the recorded folder lifts OtherCopy and NotEmpty. A repair into the recorded folder
    // that still holds files is Allowed, while the same folder unrecorded is NotEmpty. A folder
    // not yet made passes both tests because Exists is false.
    if (facts.OtherCopy && !facts.Recorded)
        return TGuardVerdict::OtherCopy;
    if (facts.Exists && !facts.IsFolder)
        return TGuardVerdict::NotAFolder;
    if (facts.Exists && !facts.Empty && !facts.Recorded)
        return TGuardVerdict::NotEmpty;
    return TGuardVerdict::Allowed;
}

bool IsInstalledItem(std::wstring_view name) {
    const std::wstring upper = text::UpperAscii(name);
    for (const wchar_t* item : kInstalledItems)
        if (upper == text::UpperAscii(item))
            return true;
    return false;
}

std::wstring RefusalReason(TGuardVerdict verdict) {
    switch (verdict) {
    case TGuardVerdict::NotLocalAbsolute:
        return L"is not a full path on a local drive";
    case TGuardVerdict::DriveRoot:
        return L"is the root of a drive";
    case TGuardVerdict::Protected:
        return L"is a system or shell folder, or holds one";
    case TGuardVerdict::ExeOutside:
        return L"does not hold the program";
    case TGuardVerdict::LinkInPath:
        return L"is reached through a link (a junction or symbolic link), so where it really is cannot be "
               L"told";
    case TGuardVerdict::NotOurs:
        return L"holds other files than Melodeck's and no Melodeck.exe";
    case TGuardVerdict::NotEmpty:
        return L"already holds other files";
    case TGuardVerdict::NotAFolder:
        return L"is a file, not a folder";
    case TGuardVerdict::OtherCopy:
        return L"is not the folder Melodeck is already installed in";
    case TGuardVerdict::Allowed:
    case TGuardVerdict::NothingToRemove:
        break;
    }
    return {};
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring joined(folder);
    // A delimiter is added only when the folder lacks one, and never to an empty folder, which
    // leaves the bare name. "C:\A" with "b" gives "C:\A\b", and so does "C:\A\".
    if (!joined.empty() && joined.back() != L'\\' && joined.back() != L'/')
        joined.push_back(L'\\');
    return joined + std::wstring(name);
}

} // namespace vex::removal
