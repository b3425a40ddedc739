#include "common/FolderRemoval.h"

#include "common/Utf.h"
#include "common/Vex.ShellFolders.h"
#include "common/WinHandles.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>

namespace vex {
namespace {

bool IsLink(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Deletes a link entry through a handle to the link itself. Where the system hands out the
// target instead (Wine follows Unix links even when told not to), the handle does not
// report a reparse point and nothing is deleted: the link stays, and so does its target.
void RemoveLink(const std::wstring& path) {
    UniqueFileHandle link(::CreateFileW(
        path.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!link || !::GetFileInformationByHandleEx(link.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
        !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    FILE_DISPOSITION_INFO disposition{TRUE};
    ::SetFileInformationByHandle(link.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

// A read-only file is deleted by clearing its attributes first, through one handle, so that
// no other file can be put in its place in between. A file with more than one name is left:
// its attributes belong to every name, and the other names may lie outside.
void RemoveReadOnlyFile(const std::wstring& path) {
    UniqueFileHandle file(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !::GetFileInformationByHandle(file.get(), &info) || info.nNumberOfLinks != 1 ||
        IsLink(info.dwFileAttributes))
        return;
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic))
        return;
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic))
        return;
    FILE_DISPOSITION_INFO disposition{TRUE};
    ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

void RemoveEntry(const std::wstring& path, DWORD attributes) {
    if (IsLink(attributes)) {
        RemoveLink(path);
        return;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::RemoveDirectoryW(path.c_str());
    } else if (!::DeleteFileW(path.c_str())) {
        RemoveReadOnlyFile(path);
    }
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Deletes what is in folder, except an entry named keep.
void DeleteContent(const std::wstring& folder, const std::wstring& keep = L"") {
    WIN32_FIND_DATAW found{};
    UniqueFindHandle search(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                               FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!search)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L".." || (!keep.empty() && SameName(name, keep)))
            continue;
        const std::wstring path = folder + L"\\" + name;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(found.dwFileAttributes))
            DeleteContent(path);
        RemoveEntry(path, found.dwFileAttributes);
    } while (::FindNextFileW(search.get(), &found));
}

// Whether folder holds nothing but an entry named name (or nothing at all).
bool HoldsOnly(const std::wstring& folder, const std::wstring& name) {
    for (const std::wstring& entry : FolderEntries(folder))
        if (!SameName(entry, name))
            return false;
    return true;
}

void AddKnownFolder(std::vector<std::wstring>& out, REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path)
        out.emplace_back(path);
    ::CoTaskMemFree(path);
}

// Per-user programs ("%LOCALAPPDATA%\Programs"); not every SDK names it.
constexpr KNOWNFOLDERID kUserProgramFiles = {
    0x5cd7aee2, 0x2219, 0x4a67, {0xb8, 0x5d, 0x6c, 0x9c, 0xe1, 0x56, 0x60, 0xcb}};

} // namespace

std::wstring FinalPath(const std::wstring& path) {
    UniqueFileHandle handle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle)
        return {};
    const DWORD size = ::GetFinalPathNameByHandleW(handle.get(), nullptr, 0, VOLUME_NAME_DOS);
    if (size == 0)
        return {};
    std::wstring resolved(size, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(handle.get(), resolved.data(), size, VOLUME_NAME_DOS);
    resolved.resize(length < size ? length : 0);
    constexpr std::wstring_view kPrefix = L"\\\\?\\";
    if (resolved.size() > kPrefix.size() + 1 && resolved.compare(0, kPrefix.size(), kPrefix) == 0 &&
        resolved[kPrefix.size() + 1] == L':')
        resolved.erase(0, kPrefix.size());
    return resolved;
}

bool LinkInPath(const std::wstring& path, std::size_t from) {
    std::wstring folder = path;
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    for (std::size_t end = 3; end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != L'\\' && folder[end] != L'/')
            continue;
        if (end <= from)
            continue;
        const DWORD attributes = ::GetFileAttributesW(folder.substr(0, end).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return false;
        if (IsLink(attributes))
            return true;
    }
    return false;
}

std::wstring FullPath(const std::wstring& path) {
    if (path.empty())
        return {};
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(length < size ? length : 0);
    const DWORD longSize = ::GetLongPathNameW(full.c_str(), nullptr, 0);
    if (longSize == 0)
        return full; // does not exist (yet): nothing to write out
    std::wstring longPath(longSize, L'\0');
    const DWORD longLength = ::GetLongPathNameW(full.c_str(), longPath.data(), longSize);
    longPath.resize(longLength < longSize ? longLength : 0);
    return longPath.empty() ? full : longPath;
}

std::vector<std::wstring> ProtectedFolders() {
    std::vector<std::wstring> folders;
    wchar_t buffer[MAX_PATH]{};
    if (const UINT n = ::GetWindowsDirectoryW(buffer, MAX_PATH); n > 0 && n < MAX_PATH)
        folders.emplace_back(buffer, n);
    if (const UINT n = ::GetSystemDirectoryW(buffer, MAX_PATH); n > 0 && n < MAX_PATH)
        folders.emplace_back(buffer, n);
    if (const DWORD n = ::GetTempPathW(MAX_PATH, buffer); n > 0 && n < MAX_PATH)
        folders.emplace_back(buffer, n);
    for (const auto& id : {FOLDERID_ProgramFiles,    FOLDERID_ProgramFilesX86, FOLDERID_ProgramFilesX64,
                           FOLDERID_ProgramData,     FOLDERID_UserProfiles,    FOLDERID_Profile,
                           FOLDERID_Public,          FOLDERID_Windows,         FOLDERID_System,
                           FOLDERID_SystemX86,       FOLDERID_RoamingAppData,  FOLDERID_LocalAppData,
                           FOLDERID_LocalAppDataLow, FOLDERID_Desktop,         FOLDERID_Documents,
                           FOLDERID_Downloads,       FOLDERID_Music,           FOLDERID_Pictures,
                           FOLDERID_Videos,          FOLDERID_StartMenu,       FOLDERID_Programs,
                           FOLDERID_Startup,         FOLDERID_CommonStartMenu, FOLDERID_CommonPrograms,
                           FOLDERID_CommonStartup,   FOLDERID_PublicDesktop,   FOLDERID_Favorites,
                           FOLDERID_Templates,       FOLDERID_Recent,          FOLDERID_SendTo,
                           kUserProgramFiles})
        AddKnownFolder(folders, id);
    for (int folder = static_cast<int>(TUserFolder::Profile);
         folder <= static_cast<int>(TUserFolder::Programs); ++folder)
        folders.push_back(GetUserShellFolder(static_cast<TUserFolder>(folder)));
    for (const wchar_t* variable :
         {L"%ProgramFiles%", L"%ProgramFiles(x86)%", L"%ProgramW6432%", L"%ProgramData%", L"%SystemRoot%",
          L"%USERPROFILE%", L"%APPDATA%", L"%LOCALAPPDATA%", L"%LOCALAPPDATA%\\Programs", L"%PUBLIC%"})
        if (const std::wstring expanded = ExpandEnvironmentPath(variable);
            expanded.find(L'%') == std::wstring::npos)
            folders.push_back(expanded);
    // A shell folder may itself be a link (a redirected Documents): it is protected where it
    // really is as well.
    std::vector<std::wstring> full;
    for (const auto& f : folders)
        if (const std::wstring p = FullPath(f); !p.empty()) {
            full.push_back(p);
            if (std::wstring resolved = FinalPath(p); !resolved.empty())
                full.push_back(std::move(resolved));
        }
    return full;
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    UniqueFindHandle search(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                               FindExSearchNameMatch, nullptr, 0));
    if (!search)
        return names;
    do {
        const std::wstring entry = found.cFileName;
        if (entry != L"." && entry != L"..")
            names.push_back(entry);
    } while (::FindNextFileW(search.get(), &found));
    return names;
}

namespace {

DWORD RequireFolder(const std::wstring& folder) {
    const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw std::runtime_error("Invalid folder: " + text::ToUtf8(folder));
    return attributes;
}

void RemoveWithContent(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(attributes))
        DeleteContent(path);
    RemoveEntry(path, attributes);
}

} // namespace

bool DeleteOwnEntries(const std::wstring& folder, const std::function<bool(const std::wstring&)>& ours,
                      const std::wstring& lastFile) {
    const DWORD attributes = RequireFolder(folder);
    if (IsLink(attributes))
        throw std::runtime_error("Not a plain folder: " + text::ToUtf8(folder));
    for (const std::wstring& name : FolderEntries(folder))
        if (ours(name) && (lastFile.empty() || !SameName(name, lastFile)))
            RemoveWithContent(folder + L"\\" + name);
    bool oursLeft = false;
    for (const std::wstring& name : FolderEntries(folder))
        oursLeft = oursLeft || (ours(name) && (lastFile.empty() || !SameName(name, lastFile)));
    if (!oursLeft && !lastFile.empty())
        RemoveWithContent(folder + L"\\" + lastFile);
    bool othersLeft = false;
    for (const std::wstring& name : FolderEntries(folder)) {
        if (ours(name) || SameName(name, lastFile))
            throw std::runtime_error("Could not remove " + text::ToUtf8(folder + L"\\" + name));
        othersLeft = true;
    }
    if (!othersLeft) {
        RemoveEntry(folder, attributes);
        if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
            throw std::runtime_error("Could not remove " + text::ToUtf8(folder));
    }
    return othersLeft;
}

void DeleteFolderTree(const std::wstring& folder, const std::wstring& lastFile) {
    const DWORD attributes = RequireFolder(folder);
    if (!IsLink(attributes)) {
        DeleteContent(folder, lastFile);
        if (!lastFile.empty() && HoldsOnly(folder, lastFile)) {
            const std::wstring last = folder + L"\\" + lastFile;
            RemoveEntry(last, ::GetFileAttributesW(last.c_str()));
        }
    }
    RemoveEntry(folder, attributes);
    // What is left (a file in use) keeps the removal from counting as done.
    if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("Could not remove everything in " + text::ToUtf8(folder));
}

} // namespace vex
