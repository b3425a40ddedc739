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

void RemoveEntry(const std::wstring& path, DWORD attributes) {
    if (IsLink(attributes)) {
        RemoveLink(path);
        return;
    }
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        ::RemoveDirectoryW(path.c_str());
    else
        ::DeleteFileW(path.c_str());
}

void DeleteContent(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    UniqueFindHandle search(::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                               FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!search)
        return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(found.dwFileAttributes))
            DeleteContent(path);
        RemoveEntry(path, found.dwFileAttributes);
    } while (::FindNextFileW(search.get(), &found));
}

void AddKnownFolder(std::vector<std::wstring>& out, REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path)
        out.emplace_back(path);
    ::CoTaskMemFree(path);
}

} // namespace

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
                           FOLDERID_Templates,       FOLDERID_Recent,          FOLDERID_SendTo})
        AddKnownFolder(folders, id);
    for (int folder = static_cast<int>(TUserFolder::Profile);
         folder <= static_cast<int>(TUserFolder::Programs); ++folder)
        folders.push_back(GetUserShellFolder(static_cast<TUserFolder>(folder)));
    for (const wchar_t* variable :
         {L"%ProgramFiles%", L"%ProgramFiles(x86)%", L"%ProgramW6432%", L"%ProgramData%", L"%SystemRoot%",
          L"%USERPROFILE%", L"%APPDATA%", L"%LOCALAPPDATA%", L"%PUBLIC%"})
        if (const std::wstring expanded = ExpandEnvironmentPath(variable);
            expanded.find(L'%') == std::wstring::npos)
            folders.push_back(expanded);
    std::vector<std::wstring> full;
    for (const auto& f : folders)
        if (const std::wstring p = FullPath(f); !p.empty())
            full.push_back(p);
    return full;
}

void DeleteFolderTree(const std::wstring& folder) {
    const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw std::runtime_error("Invalid folder: " + text::ToUtf8(folder));
    if (!IsLink(attributes))
        DeleteContent(folder);
    RemoveEntry(folder, attributes);
    // What is left (a file in use) keeps the removal from counting as done.
    if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("Could not remove everything in " + text::ToUtf8(folder));
}

} // namespace vex
