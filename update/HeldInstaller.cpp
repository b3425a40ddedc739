/*
 * Creates a fresh owner-only folder for a downloaded installer and keeps the folder, and later the
 * file, open so neither can be swapped. Hold comes after the download is written and before
 * InstallerAcceptable reads through Handle(). The destructor closes both handles before deleting,
 * as their denied delete sharing would block removal.
 */
#include "HeldInstaller.h"

#include "ImageVersion.h"
#include "InstallerSignature.h"

#include "common/Vex.Strings.h"

#include <windows.h>
#include <sddl.h>

#include <vector>

namespace vex {
namespace {

// "D:P(A;OICI;FA;;;<user>)": the running user alone, nothing inherited from the parent.
std::wstring OwnerOnlyDescriptor() {
    UniqueKernelHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put()))
        return {};
    // The first query, with no buffer, only yields the needed size; 0 means it failed outright.
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, user.data(), size, &size))
        return {};
    LPWSTR text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text))
        return {};
    const UniqueLocalMemory owner(text);
    // The string is copied into the result before owner goes out of scope.
    return L"D:P(A;OICI;FA;;;" + std::wstring(text) + L")";
}

// A folder that did not exist before this call, with the owner-only descriptor; "" when none
// could be made.
std::wstring CreateFreshFolder(const std::wstring& parent, std::wstring& random) {
    const std::wstring sddl = OwnerOnlyDescriptor();
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (sddl.empty() || !::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                                &descriptor, nullptr))
        return {};
    const UniqueLocalMemory owner(descriptor);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const std::wstring base = parent.empty() || parent.back() == L'\\' ? parent : parent + L"\\";
    // Up to 16 names are tried; only a clash with an existing name is retried, and any other error
    // gives up at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The caller's random is overwritten each attempt, so it ends as the suffix of the folder
        // that was made.
        random = RandomString(8, csUpper | csLower | csNumbers);
        const std::wstring folder = base + L"updateinstall_" + random;
        if (::CreateDirectoryW(folder.c_str(), &attributes)) // fails on anything already there
            return folder;
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

} // namespace

std::unique_ptr<THeldInstaller> THeldInstaller::InNewFolder(const std::wstring& parentFolder) {
    std::wstring random;
    const std::wstring folder = CreateFreshFolder(parentFolder, random);
    if (folder.empty())
        return nullptr;
    // No delete sharing keeps the folder from being renamed or removed; backup semantics are
    // needed to open a directory, and the reparse flag opens the folder itself.
    UniqueFileHandle held(::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!held) {
        ::RemoveDirectoryW(folder.c_str());
        return nullptr;
    }
    return std::unique_ptr<THeldInstaller>(
        new THeldInstaller(folder, folder + L"\\updateinstall_" + random + L".exe", std::move(held)));
}

bool THeldInstaller::Hold() {
    // A link put in the download's place would be held while the name it stands for could be
    // pointed elsewhere: the name itself is opened, and only a plain file is held.
    FFile.reset(::CreateFileW(FPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // Attributes are read through the opened handle, so the check concerns exactly the object now
    // held.
    if (FFile && (!::GetFileInformationByHandle(FFile.get(), &info) ||
                  (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))))
        FFile.reset();
    return static_cast<bool>(FFile);
}

THeldInstaller::~THeldInstaller() {
    FFile.reset();
    FFolderHandle.reset();
    if (FKeep)
        return;
    ::DeleteFileW(FPath.c_str());
    ::RemoveDirectoryW(FFolder.c_str());
}

bool InstallerAcceptable(HANDLE file, const std::wstring& path, const std::wstring& publisher,
                         const TVersion& running) {
    // The image is read once, capped at kMaxImageBytes, and the same bytes serve both the version
    // and the signature check.
    const auto image = ReadWholeFile(file, kMaxImageBytes);
    if (!image)
        return false;
    const auto version = ImageProductVersion(*image);
    // The signature is checked only once the version is found to be newer.
    return version && version->NewerThan(running) && SignedByPublisher(file, path, *image, publisher);
}

} // namespace vex
