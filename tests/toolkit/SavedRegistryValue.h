/*
 * Keeps one DWORD value of a real registry key for the length of a test. The constructor records
 * the value or its absence, and the destructor writes it back or deletes it, undoing any Set or
 * Remove in between.
 */
#pragma once
// A value of the real registry kept as it was and put back when the test ends.
#include "common/Vex.Registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace toolkittest {

inline constexpr wchar_t PersonalizeKey[] =
    L"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

class SavedDword {
public:
    SavedDword(const wchar_t* key, const wchar_t* name) : FKey(key), FName(name) {
        vex::TWinRegistry registry;
        registry.CreateKey(FKey);
        if (registry.GetValueExists(FKey, FName))
            FOld = registry.GetIntValue(FKey, FName);
    }
    ~SavedDword() {
        vex::TWinRegistry registry;
        if (FOld)
            registry.WriteIntValue(FKey, FName, *FOld);
        else
            registry.DeleteValue(FKey, FName);
    }
    void Set(std::uint32_t value) const {
        // The unsigned argument is stored as its signed bit pattern, so 0xFFD77800 is written
        // unchanged.
        ASSERT_TRUE(vex::TWinRegistry().WriteIntValue(FKey, FName, static_cast<std::int32_t>(value)));
    }
    void Remove() const { vex::TWinRegistry().DeleteValue(FKey, FName); }

private:
    std::wstring FKey, FName;
    std::optional<std::int32_t> FOld;
};

} // namespace toolkittest
