/*
 * Reads and writes one INI file through the Windows private-profile functions; TIniFile keeps only
 * the file name, so every call goes to the file itself. Writes go through a copy that then
 * replaces the file, and deletions first check that the key or section is there.
 * TCustomSettingsManager owns a TIniFile and turns its own key-then-section calls into the file's
 * section-then-key order, and TSettingsManager forwards each protected operation unchanged.
 */
#include "Vex.IniSettings.h"

#include "common/TextCase.h"
#include "common/Utf.h"
#include "common/WinHandles.h"
#include "FileReplace.h"
#include "IniValueFormat.h"

#include <windows.h>

namespace vex {
namespace {

// Copies the view into a string so the profile functions get a terminated pointer; the temporary
// lives to the end of the full expression, which covers the call it is passed to.
std::wstring Z(std::wstring_view s) {
    return std::wstring(s);
}

// A double-zero-terminated list, as the profile functions return it.
std::vector<std::wstring> SplitList(const std::wstring& buffer, DWORD length) {
    std::vector<std::wstring> items;
    std::size_t start = 0;
    // Stops at the first empty item, which is the list's closing zero, or at length: for
    // "a\0bc\0\0" with length 5 the result is {"a", "bc"}.
    while (start < length) {
        const auto end = buffer.find(L'\0', start);
        if (end == start || end == std::wstring::npos)
            break;
        items.push_back(buffer.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// Calls fill with growing buffers until the list fits.
template <typename Fill> std::vector<std::wstring> ReadList(Fill&& fill) {
    // Each pass quadruples the buffer: 4096, 16384, 65536 and so on. The profile functions report
    // size - 2 when the list was cut short, so a smaller length means it fit; at 16777216
    // characters the list is taken as it is.
    for (DWORD size = 4096;; size *= 4) {
        std::wstring buffer(size, L'\0');
        const DWORD length = fill(buffer.data(), size);
        if (length < size - 2 || size >= (1u << 24))
            return SplitList(buffer, length);
    }
}

} // namespace

std::wstring TIniFile::ReadString(std::wstring_view section, std::wstring_view key,
                                  std::wstring_view def) const {
    // Longer values come back cut to 2047 characters; the returned count excludes the terminator.
    wchar_t buffer[2048];
    const DWORD length = ::GetPrivateProfileStringW(Z(section).c_str(), Z(key).c_str(), Z(def).c_str(),
                                                    buffer, 2048, FFileName.c_str());
    return std::wstring(buffer, length);
}

std::int32_t TIniFile::ReadInteger(std::wstring_view section, std::wstring_view key, std::int32_t def) const {
    // An absent key gives def without reading it; a present one whose text TryParseInteger rejects
    // gives def too.
    if (!ValueExists(section, key))
        return def;
    return ini::TryParseInteger(ReadString(section, key, L"")).value_or(def);
}

void TIniFile::Write(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    // The change is made on a copy beside the file, which then replaces it in one step: a
    // write that fails half-way leaves the old file as it was.
    const bool written = ChangeFileThroughCopy(FFileName, [&](const std::wstring& copy) {
        if (::GetFileAttributesW(FFileName.c_str()) != INVALID_FILE_ATTRIBUTES) {
            // An existing file is copied over any leftover copy (FALSE lets CopyFileW overwrite),
            // so the change starts from the current contents.
            if (!::CopyFileW(FFileName.c_str(), copy.c_str(), FALSE))
                return false;
        } else {
            // New files are UTF-16LE with a byte-order mark, so the profile functions keep Unicode.
            UniqueFileHandle file(::CreateFileW(copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
            const unsigned char bom[] = {0xFF, 0xFE};
            DWORD written = 0;
            // The handle was opened without sharing and closes at the end of this block, before
            // the profile function opens the copy.
            if (!file || !::WriteFile(file.get(), bom, sizeof bom, &written, nullptr) ||
                written != sizeof bom)
                return false;
        }
        ::SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
        // The attributes are reset first because CopyFileW carries the original's over, and a
        // read-only copy could not be written. A null key removes the whole section and a null
        // value removes the key, as EraseSection and DeleteKey use it.
        return ::WritePrivateProfileStringW(section, key, value, copy.c_str()) != FALSE;
    });
    // Whichever step fails, the caller gets the same error, with the file name converted to UTF-8.
    if (!written)
        throw ESettingsError("Unable to write to " + text::ToUtf8(FFileName));
}

void TIniFile::WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    Write(Z(section).c_str(), Z(key).c_str(), Z(value).c_str());
}

// A null key makes the profile function list the section's key names; an absent section or file
// gives an empty list.
std::vector<std::wstring> TIniFile::ReadSection(std::wstring_view section) const {
    const std::wstring s(section);
    return ReadList([&](wchar_t* buffer, DWORD size) {
        return ::GetPrivateProfileStringW(s.c_str(), nullptr, L"", buffer, size, FFileName.c_str());
    });
}

std::vector<std::wstring> TIniFile::ReadSectionValues(std::wstring_view section) const {
    const std::wstring s(section);
    return ReadList([&](wchar_t* buffer, DWORD size) {
        return ::GetPrivateProfileSectionW(s.c_str(), buffer, size, FFileName.c_str());
    });
}

std::vector<std::wstring> TIniFile::ReadSections() const {
    return ReadList([&](wchar_t* buffer, DWORD size) {
        return ::GetPrivateProfileSectionNamesW(buffer, size, FFileName.c_str());
    });
}

bool TIniFile::SectionExists(std::wstring_view section) const {
    for (const auto& name : ReadSections())
        if (text::EqualsIgnoreCase(name, section))
            return true;
    return false;
}

bool TIniFile::ValueExists(std::wstring_view section, std::wstring_view key) const {
    for (const auto& name : ReadSection(section))
        if (text::EqualsIgnoreCase(name, key))
            return true;
    return false;
}

// Writes only when the key is there, so deleting an absent key neither raises nor creates the
// file.
void TIniFile::DeleteKey(std::wstring_view section, std::wstring_view key) {
    if (ValueExists(section, key))
        Write(Z(section).c_str(), Z(key).c_str(), nullptr);
}

void TIniFile::EraseSection(std::wstring_view section) {
    if (SectionExists(section))
        Write(Z(section).c_str(), nullptr, nullptr);
}

// FMan is declared before FPath, so it is built while settingPath is still whole; reversing the
// declarations would hand TIniFile a moved-from string.
TCustomSettingsManager::TCustomSettingsManager(std::wstring settingPath)
    : FMan(std::make_unique<TIniFile>(settingPath)), FPath(std::move(settingPath)) {}

bool TCustomSettingsManager::Exists(std::wstring_view name, std::wstring_view section) {
    return FMan->ValueExists(section, name);
}
std::vector<std::wstring> TCustomSettingsManager::GetValues(std::wstring_view section) {
    return FMan->ReadSectionValues(section);
}
bool TCustomSettingsManager::ValueExists(std::wstring_view name, std::wstring_view section) {
    return FMan->ValueExists(section, name);
}
void TCustomSettingsManager::DeleteValue(std::wstring_view name, std::wstring_view section) {
    FMan->DeleteKey(section, name);
}
std::vector<std::wstring> TCustomSettingsManager::GetSections() {
    return FMan->ReadSections();
}
bool TCustomSettingsManager::SectionExists(std::wstring_view section) {
    return FMan->SectionExists(section);
}
void TCustomSettingsManager::DeleteSection(std::wstring_view section) {
    FMan->EraseSection(section);
}

std::wstring TCustomSettingsManager::ReadText(std::wstring_view name, std::wstring_view section) {
    return FMan->ReadString(section, name, L"");
}

void TCustomSettingsManager::WriteText(std::wstring_view name, std::wstring_view section,
                                       std::wstring_view value) {
    FMan->WriteString(section, name, value);
}

// GetLocaleInfoEx counts the terminator, so a result above 1 means at least one character was
// read; any failure gives '.'.
wchar_t TCustomSettingsManager::DecimalSeparator() {
    wchar_t buffer[8]{};
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8) > 1)
        return buffer[0];
    return L'.';
}

void TCustomSettingsManager::TypeNotSupported() {
    throw ESettingsError("Type not supported.");
}

// Each override forwards to the base unchanged; being public here, they open the base's protected
// operations to callers.
bool TSettingsManager::Exists(std::wstring_view n, std::wstring_view s) {
    return TCustomSettingsManager::Exists(n, s);
}
std::vector<std::wstring> TSettingsManager::GetValues(std::wstring_view s) {
    return TCustomSettingsManager::GetValues(s);
}
bool TSettingsManager::ValueExists(std::wstring_view n, std::wstring_view s) {
    return TCustomSettingsManager::ValueExists(n, s);
}
void TSettingsManager::DeleteValue(std::wstring_view n, std::wstring_view s) {
    TCustomSettingsManager::DeleteValue(n, s);
}
std::vector<std::wstring> TSettingsManager::GetSections() {
    return TCustomSettingsManager::GetSections();
}
bool TSettingsManager::SectionExists(std::wstring_view s) {
    return TCustomSettingsManager::SectionExists(s);
}
void TSettingsManager::DeleteSection(std::wstring_view s) {
    TCustomSettingsManager::DeleteSection(s);
}

} // namespace vex
