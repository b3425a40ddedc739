/*
 * Writes shell link files through the COM ShellLink object and gives the path of the per-user
 * startup link. CreateShortcutLink returns nothing; a failed creation or save leaves no file, so
 * callers cannot tell the outcome.
 */
#include "ShortcutLink.h"

#include "browser/ComSupport.h"
#include "common/Vex.ShellFolders.h"

#include <shlobj.h>
#include <shobjidl.h>

namespace melodeck {

void CreateShortcutLink(const std::wstring& target, const std::wstring& linkPath,
                        const std::wstring& description, const std::wstring& arguments) {
    browser::TComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.put()))))
        return;
    link->SetPath(target.c_str());
    link->SetDescription(description.c_str());
    link->SetArguments(arguments.c_str());
    // With no backslash, find_last_of gives npos and the whole target becomes the working folder.
    link->SetWorkingDirectory(target.substr(0, target.find_last_of(L'\\')).c_str());
    browser::TComPtr<IPersistFile> file;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()))))
        file->Save(linkPath.c_str(), TRUE);
}

std::wstring StartupShortcutPath() {
    std::wstring folder = vex::GetUserShellFolder(vex::TUserFolder::Startup);
    // Adds a separator only when one is missing; an empty folder yields just the file name.
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder + L"Melodeck.lnk";
}

} // namespace melodeck
