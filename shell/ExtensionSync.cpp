// Keeps the browser profile's extensions in line with the "Extensions" folder beside the program.
#include "MainForm.h"

#include "common/WinHandles.h"

#include "ShellRules.h"

#include "common/Utf.h"
#include "settings/FileReplace.h"
#include "ui/Application.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace melodeck {
namespace {

// Bounds the wait for removals to 5000 passes of a 1 ms sleep and a message pump, about five
// seconds or more.
constexpr int kRemovalWaitPasses = 5000;

std::wstring DecodeList(const std::string& bytes) {
    // A UTF-8 or UTF-16LE byte-order mark picks that encoding; anything else is read in the ANSI
    // code page, which is how SaveKnownExtensions writes the list. Empty input gives an empty
    // string.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return vex::text::FromUtf8(std::string_view(bytes).substr(3));
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0)
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text;
}

std::vector<std::wstring> FolderNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    // folder must end in a backslash, since the pattern is appended directly; a missing folder
    // gives an empty list.
    const vex::UniqueFindHandle search(::FindFirstFileW((folder + L"*").c_str(), &found));
    if (!search)
        return names;
    do {
        const std::wstring name = found.cFileName;
        // Only subfolders count, each by its bare name.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
            names.push_back(name);
    } while (::FindNextFileW(search.get(), &found));
    return names;
}

} // namespace

std::vector<std::wstring> LoadKnownExtensions(const std::wstring& file) {
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    if (!in)
        return {};
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::wstring text = DecodeList(bytes.str());
    // Every line ends with CR LF, the last one too: what follows the last break is no line.
    std::vector<std::wstring> names;
    std::size_t start = 0;
    // For "a\r\nb\r\n" this gives {"a", "b"}; without the final break, "b" is still added by the
    // check after the loop. Blank lines stay as empty names.
    for (std::size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        names.push_back(line);
    }
    if (start < text.size())
        names.push_back(text.substr(start));
    return names;
}

void SaveKnownExtensions(const std::wstring& file, const std::vector<std::wstring>& names) {
    std::wstring text;
    for (const auto& name : names)
        text += name + L"\r\n";
    std::string bytes;
    // An empty list writes an empty file, as ResetExtensions relies on; no byte-order mark is
    // written.
    if (!text.empty()) {
        const int length = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                 nullptr, 0, nullptr, nullptr);
        bytes.resize(static_cast<std::size_t>(length));
        ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length,
                              nullptr, nullptr);
    }
    // Like the INI files: a write that fails leaves the old list whole.
    if (!vex::WriteFileThroughCopy(file, bytes))
        throw vex::ESettingsError("Unable to write to " + vex::text::ToUtf8(file));
}

void TMainForm::ResetExtensions() {
    // The installs that follow must not be undone by removals still under way: wait for them.
    auto removed = std::make_shared<bool>(false);
    Browser->DeleteAllExtensions([removed] { *removed = true; });
    for (int i = 0; i < kRemovalWaitPasses && !*removed; ++i) {
        ::Sleep(1);
        ui::Application().ProcessMessages();
    }
    SaveKnownExtensions(FOptions.AppData + L"known-extensions.txt", {});
}

void TMainForm::SyncExtensionVersion() {
    if (!Browser->ExtensionsAvailable())
        return; // without the profile nothing could be reset: keep the stored version
    // The reset runs before the new version is stored, so if saving the emptied list raises, the
    // next start tries again.
    const std::wstring stored = FSettings->ReadValue(L"extension version", L"version", L"");
    const std::wstring wanted = ExtensionSetVersion().ToString();
    if (stored != wanted) {
        ResetExtensions();
        FSettings->WriteValue(L"extension version", L"version", wanted);
    }
}

void TMainForm::SyncExtensions() {
    if (!Browser->ExtensionsAvailable())
        return; // nothing would be installed: the list must not claim otherwise
    const std::wstring listFile = FOptions.AppData + L"known-extensions.txt";
    const std::wstring folder = FOptions.AppFolder + L"Extensions\\";
    // Installs go by folder path, removals by id, and the list is rewritten only when the plan
    // reports a change.
    const TExtensionSyncPlan plan = PlanExtensionSync(LoadKnownExtensions(listFile), FolderNames(folder));
    for (const auto& name : plan.Install)
        Browser->AddExtension(folder + name);
    for (const auto& id : plan.Remove)
        Browser->RemoveExtensionById(id);
    if (plan.Changed)
        SaveKnownExtensions(listFile, plan.Known);
}

} // namespace melodeck
