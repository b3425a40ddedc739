/*
 * Deletes folder trees, or chosen entries of a folder, without following links, and gathers the
 * folders that must not be removed. DeleteFolderTree and DeleteOwnEntries check the path, open the
 * folder once, and from that handle ListEntries and RemoveEntry work on names relative to it,
 * recursing through DeleteContent. Deleting only sets a delete mark on an open handle, which takes
 * effect when the last handle closes. So each public function checks afterwards what remains and
 * throws std::runtime_error when something it had to remove is still there.
 */
#include "common/FolderRemoval.h"

#include "common/Utf.h"
#include "common/Vex.ShellFolders.h"
#include "common/WinHandles.h"

#include <windows.h>
#include <winternl.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>

namespace vex {
namespace {

// Any reparse point counts as a link here, not only junctions and symbolic links.
bool IsLink(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The walk holds a handle to each folder it is in and opens every entry relative to it, never
// following a link: a folder swapped for a junction after it was listed is met as the link
// it has become, and no path is ever walked a second time.
constexpr ACCESS_MASK kEntryAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
// Folders also need listing rights, and traversal rights so they can serve as the root for opens
// relative to them.
constexpr ACCESS_MASK kFolderAccess = kEntryAccess | FILE_LIST_DIRECTORY | FILE_TRAVERSE;

UniqueFileHandle OpenEntry(HANDLE folder, const std::wstring& name, ACCESS_MASK access) {
    UNICODE_STRING text{static_cast<USHORT>(name.size() * sizeof(wchar_t)),
                        static_cast<USHORT>(name.size() * sizeof(wchar_t)),
                        const_cast<wchar_t*>(name.c_str())};
    OBJECT_ATTRIBUTES attributes;
    // The folder handle is the root, so the name is looked up inside it and never through a path.
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE handle = INVALID_HANDLE_VALUE;
    // FILE_OPEN fails on a missing entry, FILE_OPEN_REPARSE_POINT opens a link itself, and backup
    // intent lets folders open. Any failure gives an empty handle, which callers skip.
    if (!NT_SUCCESS(::NtCreateFile(&handle, access, &attributes, &status, nullptr, 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
                                   FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT |
                                       FILE_OPEN_FOR_BACKUP_INTENT,
                                   nullptr, 0)))
        return UniqueFileHandle();
    return UniqueFileHandle(handle);
}

UniqueFileHandle OpenFolder(const std::wstring& path) {
    // Backup semantics are needed to open a folder at all. The link flag means a path that is
    // itself a link yields the link, which callers then detect with AttributesOf.
    return UniqueFileHandle(::CreateFileW(
        path.c_str(), kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

DWORD AttributesOf(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    // These are read from the handle, so they describe what was actually opened, which may differ
    // from what was listed.
    return ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)
               ? tag.FileAttributes
               : INVALID_FILE_ATTRIBUTES;
}

void MarkDeleted(HANDLE handle) {
    // The entry disappears only when every handle to it is closed. A failure is not reported here,
    // so callers find leftovers by listing or probing afterwards.
    FILE_DISPOSITION_INFO disposition{TRUE};
    ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

bool ClearReadOnly(HANDLE handle) {
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return false;
    if (!(basic.FileAttributes & FILE_ATTRIBUTE_READONLY))
        return true;
    basic.FileAttributes &= ~DWORD{FILE_ATTRIBUTE_READONLY};
    // A zero attribute word would leave the attributes unchanged, so a file with no other
    // attribute gets FILE_ATTRIBUTE_NORMAL. The times read above are written back as they were.
    if (basic.FileAttributes == 0)
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

// A name with the attributes seen at listing time, which RemoveEntry compares with those of the
// opened entry.
struct TEntry {
    std::wstring Name;
    DWORD Attributes;
};

// The entries of an open folder, as they were when it was read.
std::vector<TEntry> ListEntries(HANDLE folder) {
    std::vector<TEntry> entries;
    alignas(8) unsigned char buffer[64 * 1024];
    // The first call restarts the listing, so the same handle can be listed again after deletions;
    // later calls continue from there.
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    // The loop ends on the first failing call, which is how the end of the listing shows, so a
    // read error just shortens the list.
    while (::GetFileInformationByHandleEx(folder, kind, buffer, sizeof buffer)) {
        kind = FileIdBothDirectoryInfo;
        for (auto* info = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(buffer);;
             info = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(reinterpret_cast<unsigned char*>(info) +
                                                             info->NextEntryOffset)) {
            std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..")
                entries.push_back({std::move(name), info->FileAttributes});
            if (info->NextEntryOffset == 0)
                break;
        }
    }
    return entries;
}

void DeleteContent(HANDLE folder, const std::wstring& keep = L"");

// Deletes one entry of an open folder: a link as the link, a folder after its content, a file
// with its read-only mark cleared through the same handle, so that nothing can be put in its
// place in between.
void RemoveEntry(HANDLE folder, const TEntry& entry) {
    const bool listedAsFolder = (entry.Attributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(entry.Attributes);
    // A folder is opened with listing rights so that its content can be deleted through this
    // handle.
    UniqueFileHandle handle = OpenEntry(folder, entry.Name, listedAsFolder ? kFolderAccess : kEntryAccess);
    if (!handle)
        return;
    const DWORD attributes = AttributesOf(handle.get());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (IsLink(attributes)) {
        MarkDeleted(handle.get()); // the link itself; what it points at stays
        return;
    }
    // Listed as a link, opened as something else: the system handed out the target (Wine follows
    // its host's links even when told not to). Both stay.
    if (IsLink(entry.Attributes))
        return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        if (!listedAsFolder)
            return; // changed since it was listed
        // Each child's handle closes when its RemoveEntry returns, so its mark takes effect before
        // this folder is marked. A child still open elsewhere stays, and then so does this folder.
        DeleteContent(handle.get());
        ClearReadOnly(handle.get());
        MarkDeleted(handle.get());
        return;
    }
    // The read-only mark of a file with more than one name belongs to every name, and the
    // other names may lie outside: such a file stays.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        // A file with more than one link, or one whose count or mark cannot be read or cleared, is
        // left in place.
        FILE_STANDARD_INFO standard{};
        if (!::GetFileInformationByHandleEx(handle.get(), FileStandardInfo, &standard, sizeof standard) ||
            standard.NumberOfLinks != 1 || !ClearReadOnly(handle.get()))
            return;
    }
    MarkDeleted(handle.get());
}

// Deletes what is in an open folder, except an entry named keep.
void DeleteContent(HANDLE folder, const std::wstring& keep) {
    // Only this level honours keep; nested folders are emptied entirely through the default
    // argument.
    for (const TEntry& entry : ListEntries(folder))
        if (keep.empty() || !SameName(entry.Name, keep))
            RemoveEntry(folder, entry);
}

// Removes an open folder itself once it is empty.
void RemoveOpenFolder(HANDLE folder) {
    ClearReadOnly(folder);
    MarkDeleted(folder);
}

// A link given as the folder to remove: removed as the link.
void RemoveLinkAt(const std::wstring& path) {
    UniqueFileHandle link(::CreateFileW(
        path.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // If the path no longer opens as a link, nothing is deleted, and the caller's later check
    // throws.
    if (link && IsLink(AttributesOf(link.get())))
        MarkDeleted(link.get());
}

void AddKnownFolder(std::vector<std::wstring>& out, REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    // KF_FLAG_DONT_VERIFY returns the path even when the folder does not exist. The string is
    // freed whether or not the call succeeded.
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path)) && path)
        out.emplace_back(path);
    ::CoTaskMemFree(path);
}

// Per-user programs ("%LOCALAPPDATA%\Programs"); not every SDK names it.
constexpr KNOWNFOLDERID kUserProgramFiles = {
    0x5cd7aee2, 0x2219, 0x4a67, {0xb8, 0x5d, 0x6c, 0x9c, 0xe1, 0x56, 0x60, 0xcb}};

} // namespace

std::wstring FinalPath(const std::wstring& path) {
    // Opened without the link flag, so links along the path are followed and the result is where
    // the path really ends.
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
    // The second call returns the length without the terminator. If the path grew between the two
    // calls, the length is not below size and the result is empty.
    resolved.resize(length < size ? length : 0);
    constexpr std::wstring_view kPrefix = L"\\\\?\\";
    if (resolved.size() > kPrefix.size() + 1 && resolved.compare(0, kPrefix.size(), kPrefix) == 0 &&
        resolved[kPrefix.size() + 1] == L':')
        resolved.erase(0, kPrefix.size());
    return resolved;
}

// Checks each prefix that ends at a separator or at the end of the path, past the first three
// characters and longer than from. For C:\a\b with from 4, only C:\a\b is checked; with from 0,
// C:\a is checked first.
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
        // A missing component ends the check with false.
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
    // A relative path is resolved against the current directory. The first call gives the size
    // with the terminator, the second the length without it.
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(length < size ? length : 0);
    // This expands short 8.3 components into long names, which requires the path to exist.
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
    // A result of MAX_PATH or more means the buffer was too small, and that folder is left out.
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
    // Each folder appears in its full long form and, when it resolves, also in its final form.
    // Entries FullPath cannot form are dropped, and duplicates are kept.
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
    // These are the attributes of the path itself, so a junction shows both the folder bit and the
    // reparse-point bit.
    const DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw std::runtime_error("Invalid folder: " + text::ToUtf8(folder));
    return attributes;
}

} // namespace

bool DeleteOwnEntries(const std::wstring& folder, const std::function<bool(const std::wstring&)>& ours,
                      const std::wstring& lastFile) {
    // Checked by path and again through the open handle, since the path could be replaced by a
    // link between the two.
    if (IsLink(RequireFolder(folder)))
        throw std::runtime_error("Not a plain folder: " + text::ToUtf8(folder));
    UniqueFileHandle handle = OpenFolder(folder);
    if (!handle || IsLink(AttributesOf(handle.get())))
        throw std::runtime_error("Not a plain folder: " + text::ToUtf8(folder));
    const auto isLast = [&](const std::wstring& name) {
        return !lastFile.empty() && SameName(name, lastFile);
    };
    bool oursLeft = false;
    // Every matching entry except lastFile goes first. lastFile is removed only once a fresh
    // listing shows no other entry of ours, whether or not ours accepts it.
    for (const TEntry& entry : ListEntries(handle.get()))
        if (ours(entry.Name) && !isLast(entry.Name))
            RemoveEntry(handle.get(), entry);
    for (const TEntry& entry : ListEntries(handle.get()))
        oursLeft = oursLeft || (ours(entry.Name) && !isLast(entry.Name));
    if (!oursLeft)
        for (const TEntry& entry : ListEntries(handle.get()))
            if (isLast(entry.Name))
                RemoveEntry(handle.get(), entry);
    bool othersLeft = false;
    // Any entry of ours, or lastFile, still listed means a removal failed. Anything else belongs
    // to someone else and keeps the folder, which is reported by returning true.
    for (const TEntry& entry : ListEntries(handle.get())) {
        if (ours(entry.Name) || isLast(entry.Name))
            throw std::runtime_error("Could not remove " + text::ToUtf8(folder + L"\\" + entry.Name));
        othersLeft = true;
    }
    if (othersLeft)
        return true;
    RemoveOpenFolder(handle.get());
    // Closing the handle lets the delete mark take effect before the path is probed.
    handle.reset();
    if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("Could not remove " + text::ToUtf8(folder));
    return false;
}

void DeleteFolderTree(const std::wstring& folder, const std::wstring& lastFile) {
    // A link given as the folder is removed as the link only. A folder that does not open, or
    // opens as a link, is left alone and caught by the check below.
    if (IsLink(RequireFolder(folder))) {
        RemoveLinkAt(folder);
    } else if (UniqueFileHandle handle = OpenFolder(folder); handle && !IsLink(AttributesOf(handle.get()))) {
        DeleteContent(handle.get(), lastFile);
        if (!lastFile.empty()) {
            const std::vector<TEntry> left = ListEntries(handle.get());
            // lastFile is removed only when it is the single entry left, so it goes last of all.
            if (left.size() == 1 && SameName(left.front().Name, lastFile))
                RemoveEntry(handle.get(), left.front());
        }
        RemoveOpenFolder(handle.get());
    }
    // What is left (a file in use) keeps the removal from counting as done.
    if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("Could not remove everything in " + text::ToUtf8(folder));
}

} // namespace vex
