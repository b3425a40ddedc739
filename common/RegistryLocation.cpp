#include "RegistryLocation.h"

#include "TextCase.h"

#include <array>

namespace vex::reg {
namespace {

struct HiveName {
    HiveValue Hive;
    std::wstring_view Name;
};

// The first name of each hive is its canonical one.
constexpr std::array<HiveName, 18> kHiveNames{{
    {kClassesRoot, L"HKEY_CLASSES_ROOT"},
    {kClassesRoot, L"HKCR"},
    {kClassesRoot, L"HKEY_CLASSES"},
    {kCurrentUser, L"HKEY_CURRENT_USER"},
    {kCurrentUser, L"HKCU"},
    {kCurrentUser, L"HKEY_USER"},
    {kLocalMachine, L"HKEY_LOCAL_MACHINE"},
    {kLocalMachine, L"HKLM"},
    {kLocalMachine, L"HKEY_MACHINE"},
    {kUsers, L"HKEY_USERS"},
    {kUsers, L"HKU"},
    {kPerformanceData, L"HKEY_PERFORMANCE_DATA"},
    {kPerformanceData, L"HKPD"},
    {kCurrentConfig, L"HKEY_CURRENT_CONFIG"},
    {kCurrentConfig, L"HKCC"},
    {kCurrentConfig, L"HKEY_CONFIG"},
    {kDynData, L"HKEY_DYN_DATA"},
    {kDynData, L"HKEY_DD"},
}};

std::wstring_view StripTrailingDelimiter(std::wstring_view path) {
    if (!path.empty() && path.back() == L'\\')
        path.remove_suffix(1);
    return path;
}

} // namespace

std::wstring HiveToString(HiveValue hive) {
    for (const auto& entry : kHiveNames)
        if (entry.Hive == hive && !entry.Name.empty())
            return std::wstring(entry.Name);
    return L"Unknown";
}

bool StringToHiveEx(std::wstring_view name, HiveValue& hive) {
    for (const auto& entry : kHiveNames) {
        if (!entry.Name.empty() && entry.Name == name) {
            hive = entry.Hive;
            return true;
        }
    }
    return false;
}

HiveValue StringToHive(std::wstring_view name, HiveValue defaultHive) {
    HiveValue hive = defaultHive;
    return StringToHiveEx(name, hive) ? hive : defaultHive;
}

ResolvedLocation ResolveLocation(std::wstring_view location, HiveValue defaultHive, bool autoHive) {
    std::wstring text(location);
    if (text.empty() || text.back() != L'\\')
        text.push_back(L'\\');
    constexpr std::wstring_view kComputer = L"Computer\\";
    if (text.starts_with(kComputer))
        text.erase(0, kComputer.size());

    ResolvedLocation result{defaultHive, {}};
    if (autoHive) {
        const auto delimiter = text.find(L'\\');
        const std::wstring first = text::UpperAscii(std::wstring_view(text).substr(0, delimiter));
        if (StringToHiveEx(first, result.Hive))
            text.erase(0, delimiter + 1);
    }
    result.Path = std::move(text);
    return result;
}

std::wstring ParentPath(std::wstring_view path) {
    path = StripTrailingDelimiter(path);
    const auto delimiter = path.rfind(L'\\');
    return delimiter == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, delimiter));
}

std::wstring LeafName(std::wstring_view path) {
    path = StripTrailingDelimiter(path);
    const auto delimiter = path.rfind(L'\\');
    return std::wstring(delimiter == std::wstring_view::npos ? path : path.substr(delimiter + 1));
}

bool NamesSubkey(std::wstring_view path) {
    if (path.empty())
        return false;
    std::size_t start = 0;
    while (true) {
        const auto delimiter = path.find(L'\\', start);
        const auto end = delimiter == std::wstring_view::npos ? path.size() : delimiter;
        if (end == start)
            return false;
        if (delimiter == std::wstring_view::npos)
            return true;
        start = delimiter + 1;
    }
}

bool KeyPathWithin(std::wstring_view inner, std::wstring_view outer) {
    const std::wstring a = text::UpperAscii(StripTrailingDelimiter(inner)) + L'\\';
    const std::wstring b = text::UpperAscii(StripTrailingDelimiter(outer)) + L'\\';
    return a.starts_with(b);
}

} // namespace vex::reg
