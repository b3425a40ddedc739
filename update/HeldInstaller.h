#pragma once
// A downloaded installer in a new folder of our own, held open from its checks until it has
// started: while this object lives the file can be read, but not written, replaced, renamed or
// deleted, so what was checked is what starts.
#include "Vex.Version.h"

#include "common/WinHandles.h"

#include <memory>
#include <string>

namespace vex {

class THeldInstaller {
public:
    // A new folder "updateinstall_<random>" under parentFolder (created fresh; only its owner may
    // enter it) for the file "updateinstall_<random>.exe"; null when no folder could be made.
    static std::unique_ptr<THeldInstaller> InNewFolder(const std::wstring& parentFolder);
    // Closes the file; removes it and the folder unless kept.
    ~THeldInstaller();
    THeldInstaller(const THeldInstaller&) = delete;
    THeldInstaller& operator=(const THeldInstaller&) = delete;

    const std::wstring& Path() const { return FPath; }
    const std::wstring& Folder() const { return FFolder; }
    // Opens the downloaded file for reading with write and delete sharing denied; from here on
    // every check reads through Handle(), and nobody can change, replace or remove the file.
    bool Hold();
    HANDLE Handle() const { return FFile.get(); }
    // The installer has started: the file and its folder stay.
    void Keep() { FKeep = true; }

private:
    THeldInstaller(std::wstring folder, std::wstring path, UniqueFileHandle folderHandle)
        : FFolder(std::move(folder)), FPath(std::move(path)), FFolderHandle(std::move(folderHandle)) {}

    std::wstring FFolder, FPath;
    // The folder, open from its creation with delete sharing denied: it cannot be renamed away
    // and replaced by a link to somewhere else while the download is made and checked.
    UniqueFileHandle FFolderHandle;
    UniqueFileHandle FFile;
    bool FKeep = false;
};

// The file held open as file carries the publisher's intact signature and its own version
// resource states a product version newer than running (the service's word alone could roll
// back). Everything is read through the handle; path only names the file.
bool InstallerAcceptable(HANDLE file, const std::wstring& path, const std::wstring& publisher,
                         const TVersion& running);

} // namespace vex
