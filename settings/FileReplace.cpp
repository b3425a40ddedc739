/*
 * Changes a file by working on a temporary file made in the same folder, then renaming it over the
 * original with replace-existing and write-through flags. ChangeFileThroughCopy creates the
 * temporary file, passes its path to the caller's change, and moves it into place only when the
 * change succeeds. TCopyBeside deletes the temporary file on every path that did not end in a
 * successful move. WriteFileThroughCopy is one such change: it writes the bytes and flushes them
 * before the rename.
 */
#include "FileReplace.h"

#include "common/WinHandles.h"

#include <windows.h>

#include <algorithm>

namespace vex {
namespace {

// Gives the text before the last separator, so "C:\a\b.ini" gives "C:\a"; a bare file name gives
// ".", the current folder.
std::wstring FolderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// Deletes the copy unless it became the file.
class TCopyBeside {
public:
    explicit TCopyBeside(std::wstring path) : FPath(std::move(path)) {}
    TCopyBeside(const TCopyBeside&) = delete;
    TCopyBeside& operator=(const TCopyBeside&) = delete;
    ~TCopyBeside() {
        if (!FMoved)
            ::DeleteFileW(FPath.c_str());
    }
    const std::wstring& Path() const { return FPath; }
    // FMoved takes the result, so a refused move still leaves the copy for the destructor to
    // delete.
    bool MoveOver(const std::wstring& file) {
        FMoved =
            ::MoveFileExW(FPath.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        return FMoved;
    }

private:
    std::wstring FPath;
    bool FMoved = false;
};

} // namespace

bool ChangeFileThroughCopy(const std::wstring& file,
                           const std::function<bool(const std::wstring& copy)>& change) {
    // Replacing the file would step over its read-only mark; the system refuses such a write.
    const DWORD existing = ::GetFileAttributesW(file.c_str());
    // A file that does not exist yet passes this check; the move then creates it.
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    wchar_t temp[MAX_PATH + 1]{};
    // With 0 as the unique number the call creates an empty file under the new name, which the
    // guard below removes unless it is moved.
    if (!::GetTempFileNameW(FolderOf(file).c_str(), L"ini", 0, temp))
        return false;
    TCopyBeside copy(temp);
    return change(copy.Path()) && copy.MoveOver(file);
}

bool WriteFileThroughCopy(const std::wstring& file, std::string_view bytes) {
    return ChangeFileThroughCopy(file, [&](const std::wstring& copy) {
        UniqueFileHandle out(::CreateFileW(copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out)
            return false;
        while (!bytes.empty()) {
            // Writes at most 1 MiB per call so the count fits a DWORD; a write of zero bytes
            // counts as failure, so the loop cannot spin forever.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
            DWORD written = 0;
            if (!::WriteFile(out.get(), bytes.data(), chunk, &written, nullptr) || written == 0)
                return false;
            bytes.remove_prefix(written);
        }
        // On disk before the rename makes it the file.
        return ::FlushFileBuffers(out.get()) != FALSE;
    });
}

} // namespace vex
