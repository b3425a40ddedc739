#pragma once
// Key-location rules of the registry layer: hive names, "Computer\" prefix, parent and
// leaf. Pure text logic, shared by the Windows layer and the native tests.
#include <cstdint>
#include <string>
#include <string_view>

namespace vex::reg {

// Predefined hive handle values, as the system defines them.
using HiveValue = std::uint32_t;
inline constexpr HiveValue kClassesRoot = 0x80000000u;
inline constexpr HiveValue kCurrentUser = 0x80000001u;
inline constexpr HiveValue kLocalMachine = 0x80000002u;
inline constexpr HiveValue kUsers = 0x80000003u;
inline constexpr HiveValue kPerformanceData = 0x80000004u;
inline constexpr HiveValue kCurrentConfig = 0x80000005u;
inline constexpr HiveValue kDynData = 0x80000006u;

struct ResolvedLocation {
    HiveValue Hive;
    std::wstring Path; // with a trailing backslash; empty for the hive itself
};

// The canonical name, or "Unknown".
std::wstring HiveToString(HiveValue hive);
// Exact, case-sensitive match against every accepted name.
bool StringToHiveEx(std::wstring_view name, HiveValue& hive);
HiveValue StringToHive(std::wstring_view name, HiveValue defaultHive);

ResolvedLocation ResolveLocation(std::wstring_view location, HiveValue defaultHive, bool autoHive);

// Both take a resolved path; the trailing backslash is optional.
std::wstring ParentPath(std::wstring_view path);
std::wstring LeafName(std::wstring_view path);

// A path (without its one trailing delimiter) that names a real key below the hive: not
// empty, no empty component. Deleting, renaming, moving or cloning anything else would act
// on the hive itself or on the parent.
bool NamesSubkey(std::wstring_view path);
// Whether inner equals outer or lies below it (key names compare without letter case).
bool KeyPathWithin(std::wstring_view inner, std::wstring_view outer);

} // namespace vex::reg
