#pragma once
// The typed reads and writes: the requested kind decides the text form.
#include "IniValueFormat.h"

namespace vex {

template <typename T>
T TCustomSettingsManager::ReadValue(std::wstring_view name, std::wstring_view section, const T& defaultValue) {
    if (!Exists(name, section))
        return defaultValue;
    if constexpr (std::is_same_v<T, bool>) {
        return ini::ParseBoolean(ReadText(name, section));
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(ini::ParseInteger(ReadText(name, section)) & 0xFF);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return ini::ParseInteger(ReadText(name, section));
    } else if constexpr (std::is_same_v<T, double>) {
        return ini::ParseFloat(ReadText(name, section), DecimalSeparator());
    } else if constexpr (std::is_same_v<T, std::wstring>) {
        return ReadText(name, section);
    } else {
        TypeNotSupported();
    }
}

template <typename T>
void TCustomSettingsManager::WriteValue(std::wstring_view name, std::wstring_view section, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        WriteText(name, section, value ? L"1" : L"0");
    } else if constexpr (std::is_enum_v<T>) {
        WriteText(name, section, std::to_wstring(static_cast<long long>(value)));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        WriteText(name, section, std::to_wstring(value));
    } else if constexpr (std::is_same_v<T, double>) {
        WriteText(name, section, ini::FormatFloat(value, DecimalSeparator()));
    } else if constexpr (std::is_same_v<T, std::wstring>) {
        WriteText(name, section, value);
    } else {
        TypeNotSupported();
    }
}

} // namespace vex
