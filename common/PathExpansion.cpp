#include "PathExpansion.h"

#include "TextCase.h"

namespace vex::paths {

std::wstring ExpandEnvironmentText(std::wstring_view path, const VariableLookup& lookup) {
    // Every pair of neighbouring "%" signs is tried as a token, so the search restarts at the
    // closing sign. A token is replaced where it stands in the input; one that overlaps a
    // token already replaced no longer exists and stays as it is.
    std::wstring result;
    std::size_t copied = 0; // input up to here is in result
    std::size_t offset = 0;
    while (true) {
        const auto open = path.find(L'%', offset);
        if (open == std::wstring_view::npos)
            break;
        const auto close = path.find(L'%', open + 1);
        if (close == std::wstring_view::npos)
            break;
        if (open >= copied) {
            const std::wstring name(path.substr(open + 1, close - open - 1));
            const std::wstring value = name.empty() ? std::wstring() : lookup(name);
            if (!value.empty()) {
                result.append(path.substr(copied, open - copied)).append(value);
                copied = close + 1;
            }
        }
        offset = close;
    }
    result.append(path.substr(copied));
    return result;
}

std::wstring ExpandShellText(std::wstring_view path, const ShellFolderList& folders) {
    std::wstring result(path);
    if (result.find(L"shell:") == std::wstring::npos)
        return result;
    for (const auto& [name, folder] : folders) {
        const std::wstring token = L"shell:" + name;
        if (text::FindIgnoreCase(result, token) != std::wstring::npos)
            result = text::ReplaceAllIgnoreCase(result, token, folder);
    }
    return result;
}

std::wstring ValidateFileName(std::wstring_view text) {
    static constexpr wchar_t kInvalid[] = {L'/', L'\0', L'|', L'<', L'>', L'\\', L'?', L'"', L':', L'*'};
    std::wstring out(text);
    for (auto& c : out)
        for (const wchar_t bad : kInvalid)
            if (c == bad)
                c = L'_';
    return out;
}

} // namespace vex::paths
