/*
 * Helpers for lifecycle tests that run the real program and installer and then inspect what they
 * left behind: known folders, registry values in the current user's 64-bit view, running copies
 * found by image path, their main windows and message boxes, shortcut targets and AppUserModel
 * IDs, and folder listings. Lookups of missing items give empty text, empty sets, nullopt or false
 * rather than throwing. Waiting helpers take a timeout and report a stuck child through a sentinel
 * code or by terminating it, so a test does not hang.
 */
#include "LifeCycleSupport.h"

#include "../common/TestSupport.h"
#include "common/ComPtr.h"
#include "common/Vex.ShellFolders.h"

#include <objbase.h>
#include <propkey.h>
#include <propvarutil.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace lifecycle {
namespace {

// Empty text when the folder cannot be resolved; the buffer is freed either way, and CoTaskMemFree
// ignores null.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path)))
        result = path;
    ::CoTaskMemFree(path);
    return result;
}

// Initialises COM for the enclosing scope and uninitialises only when that call succeeded, S_FALSE
// included, so a thread already in another apartment mode is not unbalanced.
struct ComScope {
    HRESULT Hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~ComScope() {
        if (SUCCEEDED(Hr))
            ::CoUninitialize();
    }
};

// Empty text when the process cannot be opened or queried. size goes in as the buffer length in
// characters and comes back as the path length, which sizes the result.
std::wstring ImagePath(DWORD processId) {
    vex::UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return {};
    wchar_t path[MAX_PATH * 2]{};
    DWORD size = MAX_PATH * 2;
    return ::QueryFullProcessImageNameW(process.get(), 0, path, &size) ? std::wstring(path, size)
                                                                       : std::wstring();
}

// Search state handed to the EnumWindows callback through LPARAM; Found stays null when nothing
// matches.
struct TWindowSearch {
    DWORD ProcessId;
    std::wstring ClassName, TitleStart;
    HWND Found = nullptr;
};

// First top-level window, in EnumWindows order, owned by the process whose title starts with
// titleStart and, when className is non-empty, whose class equals it. Class and title are read
// into 64-character buffers, so longer ones are truncated before comparing.
HWND TopLevelWindow(DWORD processId, const std::wstring& className, const std::wstring& titleStart) {
    TWindowSearch search{processId, className, titleStart};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<TWindowSearch*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            wchar_t cls[64]{}, title[64]{};
            ::GetClassNameW(window, cls, 64);
            ::GetWindowTextW(window, title, 64);
            // rfind(x, 0) == 0 is a starts-with test, so an empty titleStart matches any title.
            if (owner == s->ProcessId && (s->ClassName.empty() || s->ClassName == cls) &&
                std::wstring(title).rfind(s->TitleStart, 0) == 0) {
                s->Found = window;
                // FALSE ends the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

} // namespace

std::wstring LocalAppData() {
    return KnownFolder(FOLDERID_LocalAppData);
}

std::wstring StartMenuPrograms() {
    return KnownFolder(FOLDERID_Programs);
}

// Per-user install location under local app data's Programs folder.
std::wstring DefaultInstallFolder() {
    return LocalAppData() + L"\\Programs\\Melodeck";
}

// Unlike the other folder helpers this one ends in a backslash, so callers append file names
// directly.
std::wstring DataFolder() {
    return KnownFolder(FOLDERID_RoamingAppData) + L"\\Vantrel Software\\Melodeck\\";
}

// GetTempPathW returns the length without the terminator, which sizes the string; the trailing
// backslash is dropped so the result joins like the other folders. A zero return gives empty text.
std::wstring TempFolder() {
    wchar_t path[MAX_PATH + 1]{};
    const DWORD size = ::GetTempPathW(MAX_PATH + 1, path);
    std::wstring result(path, size);
    if (!result.empty() && result.back() == L'\\')
        result.pop_back();
    return result;
}

// Installer builds are looked up by version in the update-service files folder beside the test
// executable.
std::wstring InstallerFile(const std::wstring& version) {
    return testsupport::ExeFolder() + L"\\update-service\\files\\Melodeck-Setup-" + version + L".exe";
}

std::wstring PayloadFile(const std::wstring& name) {
    return testsupport::ExeFolder() + L"\\dist\\" + name;
}

// Reads a REG_SZ value under the current user's 64-bit view; nullopt when the key or value is
// missing, has another type, or exceeds the 2048-character buffer. size is in bytes, as
// RegGetValueW expects.
std::optional<std::wstring> RecordString(const std::wstring& name, const wchar_t* key) {
    wchar_t value[2048]{};
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, key, name.c_str(), RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr,
                       value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

// Same for a DWORD; a value of another type under that name gives nullopt.
std::optional<DWORD> RecordDword(const std::wstring& name, const wchar_t* key) {
    DWORD value = 0, size = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, key, name.c_str(), RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6464KEY,
                       nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Opens with the 64-bit view to match the readers above, so the same key is seen whether the test
// is built for 32 or 64 bits.
bool KeyExists(const std::wstring& key) {
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &handle) !=
        ERROR_SUCCESS)
        return false;
    ::RegCloseKey(handle);
    return true;
}

// Starts the command and waits up to timeoutMs. 0xFFFFFFFF stands for failed to start, timed out
// or exit code unread, so a child that really exits with it looks the same; a timed-out child is
// left running.
DWORD RunToEnd(const std::wstring& commandLine, DWORD timeoutMs) {
    vex::UniqueKernelHandle process;
    try {
        process = testsupport::StartProcess(commandLine);
    } catch (const std::exception&) {
        return 0xFFFFFFFF;
    }
    if (!process || ::WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0)
        return 0xFFFFFFFF;
    DWORD code = 0xFFFFFFFF;
    ::GetExitCodeProcess(process.get(), &code);
    return code;
}

// IDs of processes whose file name matches the program's executable and whose full image path
// equals path, both compared without case. The name test runs first, so only matching processes
// are opened; one that cannot be opened has an empty path and is skipped. A failed snapshot gives
// an empty set.
std::set<DWORD> ProcessesOf(const std::wstring& path) {
    std::set<DWORD> found;
    vex::UniqueKernelHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry))
        if (_wcsicmp(entry.szExeFile, L"Melodeck.exe") == 0 &&
            _wcsicmp(ImagePath(entry.th32ProcessID).c_str(), path.c_str()) == 0)
            found.insert(entry.th32ProcessID);
    return found;
}

// The main window is the first top-level window of the process whose title starts with the
// program's name, of any class.
HWND MainWindowOf(DWORD processId) {
    return TopLevelWindow(processId, L"", L"Melodeck");
}

// Tells whether the shared record names window: the first 13 bytes of the named mapping are read,
// byte 0 must equal 1, and bytes 5 to 12 must hold the handle as 64 bits. memcpy reads the handle
// because offset 5 is not 8-byte aligned. False when the mapping does not exist.
bool Published(HWND window) {
    vex::UniqueKernelHandle mapping(
        ::OpenFileMappingW(FILE_MAP_READ, FALSE, L"mem_appinfo_com.vantrelsoft.melodeck"));
    if (!mapping)
        return false;
    const auto* record = static_cast<const BYTE*>(::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 13));
    if (!record)
        return false;
    std::uint64_t handle = 0;
    std::memcpy(&handle, record + 5, sizeof handle);
    const bool named = record[0] == 1 && handle == reinterpret_cast<std::uint64_t>(window);
    ::UnmapViewOfFile(record);
    return named;
}

// First top-level standard dialog (class #32770) of the process whose text starts with textStart;
// at most 511 characters of text are read.
HWND MessageBoxOf(DWORD processId, const std::wstring& textStart) {
    struct TSearch {
        DWORD ProcessId;
        const std::wstring* Text;
        HWND Found = nullptr;
    } search{processId, &textStart};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            wchar_t cls[64]{};
            ::GetClassNameW(window, cls, 64);
            if (owner != s->ProcessId || std::wstring(cls) != L"#32770")
                return TRUE;
            // The message box's text is its static control 0xFFFF.
            wchar_t text[512]{};
            ::GetDlgItemTextW(window, 0xFFFF, text, 512);
            if (std::wstring(text).rfind(*s->Text, 0) == 0) {
                s->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Posts WM_CLOSE to the main window, if one is found, and waits up to timeoutMs; a process still
// running is terminated with exit code 1 and false is returned. A process that cannot be opened,
// such as one already gone, counts as closed.
bool CloseMelodeck(DWORD processId, DWORD timeoutMs) {
    vex::UniqueKernelHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId));
    if (!process)
        return true;
    if (HWND window = MainWindowOf(processId))
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process.get(), timeoutMs) == WAIT_OBJECT_0)
        return true;
    ::TerminateProcess(process.get(), 1);
    return false;
}

// Target path of a shortcut file, or empty text if creating the link object, loading or GetPath
// fails. com is declared before the pointers so it is destroyed after they release their objects.
std::wstring ShortcutTarget(const std::wstring& link) {
    ComScope com;
    vex::TComPtr<IShellLinkW> shellLink;
    vex::TComPtr<IPersistFile> file;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  shellLink.put_void())) ||
        FAILED(shellLink->QueryInterface(IID_IPersistFile, file.put_void())) ||
        FAILED(file->Load(link.c_str(), STGM_READ)))
        return {};
    wchar_t target[MAX_PATH * 2]{};
    if (FAILED(shellLink->GetPath(target, MAX_PATH * 2, nullptr, 0)))
        return {};
    return target;
}

// AppUserModel ID of a shortcut file, empty when missing or not a string. PropVariantInit and
// PropVariantClear keep the value safe to free whether or not GetValue filled it.
std::wstring ShortcutAppUserModelId(const std::wstring& link) {
    ComScope com;
    vex::TComPtr<IPropertyStore> store;
    if (FAILED(::SHGetPropertyStoreFromParsingName(link.c_str(), nullptr, GPS_DEFAULT, IID_IPropertyStore,
                                                   store.put_void())))
        return {};
    PROPVARIANT value;
    ::PropVariantInit(&value);
    std::wstring result;
    if (SUCCEEDED(store->GetValue(PKEY_AppUserModel_ID, &value)) && value.vt == VT_LPWSTR && value.pwszVal)
        result = value.pwszVal;
    ::PropVariantClear(&value);
    return result;
}

// One line per item below folder, recursively: the relative path, plus a space and byte size for
// regular files, so comparing listings catches renamed, missing, extra or resized files. An error
// stops the walk and returns what was gathered, possibly nothing.
std::set<std::wstring> FolderListing(const std::wstring& folder) {
    namespace fs = std::filesystem;
    std::set<std::wstring> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::wstring line = fs::relative(it->path(), folder).wstring();
        if (it->is_regular_file())
            line += L" " + std::to_wstring(it->file_size());
        names.insert(line);
    }
    return names;
}

// Names of the direct subkeys of key in the current user's 64-bit view, or an empty set if it
// cannot be opened; enumeration stops at the first failure, including running out of subkeys.
std::set<std::wstring> SubkeyNames(const std::wstring& key) {
    std::set<std::wstring> names;
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &handle) !=
        ERROR_SUCCESS)
        return names;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        // RegEnumKeyExW overwrites size with the name length, so it is reset to the buffer size on
        // each pass.
        DWORD size = 256;
        if (::RegEnumKeyExW(handle, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.insert(name);
    }
    ::RegCloseKey(handle);
    return names;
}

// Wine's ntdll exports wine_get_version; a native ntdll does not.
bool UnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// a must exist, so a missing a is never reported as matching, whatever ReadFileBytes returns for
// it.
bool SameBytes(const std::wstring& a, const std::wstring& b) {
    return testsupport::PathExists(a) && testsupport::ReadFileBytes(a) == testsupport::ReadFileBytes(b);
}

} // namespace lifecycle
