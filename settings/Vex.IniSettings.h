#pragma once
// Typed, write-through access to one INI file. Every operation names the key before the
// section. Nothing is cached: two managers on one file, or another process, see each other's
// writes at once. Key and section names match without regard to case.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vex {

// "Unable to write to <file>" and "Type not supported."
class ESettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The private-profile file under the managers.
class TIniFile {
public:
    explicit TIniFile(std::wstring fileName) : FFileName(std::move(fileName)) {}

    const std::wstring& FileName() const { return FFileName; }
    // At most 2047 characters; def when the key is absent.
    std::wstring ReadString(std::wstring_view section, std::wstring_view key, std::wstring_view def) const;
    // def when the key is absent or its value is no integer.
    std::int32_t ReadInteger(std::wstring_view section, std::wstring_view key, std::int32_t def) const;
    // Raises ESettingsError "Unable to write to <file>"; a failed write leaves the file as it was.
    void WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    std::vector<std::wstring> ReadSection(std::wstring_view section) const; // key names
    std::vector<std::wstring> ReadSectionValues(std::wstring_view section) const;
    std::vector<std::wstring> ReadSections() const;
    bool SectionExists(std::wstring_view section) const;
    bool ValueExists(std::wstring_view section, std::wstring_view key) const;
    void DeleteKey(std::wstring_view section, std::wstring_view key);
    void EraseSection(std::wstring_view section);

private:
    void Write(const wchar_t* section, const wchar_t* key, const wchar_t* value);
    std::wstring FFileName;
};

class TCustomSettingsManager {
public:
    explicit TCustomSettingsManager(std::wstring settingPath);
    virtual ~TCustomSettingsManager() = default;
    TCustomSettingsManager(const TCustomSettingsManager&) = delete;
    TCustomSettingsManager& operator=(const TCustomSettingsManager&) = delete;

    TIniFile& Ini() { return *FMan; }
    void SetIni(std::unique_ptr<TIniFile> ini) { FMan = std::move(ini); }
    const std::wstring& FilePath() const { return FPath; }

    // Absent key: Default. Present key: its value, or the kind's zero when unreadable.
    template <typename T>
    T ReadValue(std::wstring_view name, std::wstring_view section, const T& defaultValue);
    template <typename T> void WriteValue(std::wstring_view name, std::wstring_view section, const T& value);

    // Overloads so that literals pick the string kind.
    std::wstring ReadValue(std::wstring_view name, std::wstring_view section, const wchar_t* defaultValue) {
        return ReadValue<std::wstring>(name, section, std::wstring(defaultValue));
    }
    void WriteValue(std::wstring_view name, std::wstring_view section, const wchar_t* value) {
        WriteValue<std::wstring>(name, section, std::wstring(value));
    }

protected:
    virtual bool Exists(std::wstring_view name, std::wstring_view section);
    virtual std::vector<std::wstring> GetValues(std::wstring_view section);
    virtual bool ValueExists(std::wstring_view name, std::wstring_view section);
    virtual void DeleteValue(std::wstring_view name, std::wstring_view section);
    virtual std::vector<std::wstring> GetSections();
    virtual bool SectionExists(std::wstring_view section);
    virtual void DeleteSection(std::wstring_view section);

private:
    std::wstring ReadText(std::wstring_view name, std::wstring_view section);
    void WriteText(std::wstring_view name, std::wstring_view section, std::wstring_view value);
    static wchar_t DecimalSeparator();
    [[noreturn]] static void TypeNotSupported();

    std::unique_ptr<TIniFile> FMan;
    std::wstring FPath;
};

class TSettingsManager : public TCustomSettingsManager {
public:
    using TCustomSettingsManager::TCustomSettingsManager;

    bool Exists(std::wstring_view name, std::wstring_view section) override;
    std::vector<std::wstring> GetValues(std::wstring_view section) override;
    bool ValueExists(std::wstring_view name, std::wstring_view section) override;
    void DeleteValue(std::wstring_view name, std::wstring_view section) override;
    std::vector<std::wstring> GetSections() override;
    bool SectionExists(std::wstring_view section) override;
    void DeleteSection(std::wstring_view section) override;
};

class TSectionSettingsManager : public TCustomSettingsManager {
public:
    TSectionSettingsManager(std::wstring settingPath, std::wstring section)
        : TCustomSettingsManager(std::move(settingPath)), FSection(std::move(section)) {}

    const std::wstring& Section() const { return FSection; }
    void SetSection(std::wstring section) { FSection = std::move(section); }

    bool Exists(std::wstring_view name) { return TCustomSettingsManager::Exists(name, FSection); }
    std::vector<std::wstring> GetValues() { return TCustomSettingsManager::GetValues(FSection); }
    bool ValueExists(std::wstring_view name) { return TCustomSettingsManager::ValueExists(name, FSection); }
    void DeleteValue(std::wstring_view name) { TCustomSettingsManager::DeleteValue(name, FSection); }
    bool SelfExists() { return TCustomSettingsManager::SectionExists(FSection); }
    void DeleteSelf() { TCustomSettingsManager::DeleteSection(FSection); }

    using TCustomSettingsManager::ReadValue;
    using TCustomSettingsManager::WriteValue;
    template <typename T> T ReadValue(std::wstring_view name, const T& defaultValue) {
        return TCustomSettingsManager::ReadValue<T>(name, FSection, defaultValue);
    }
    template <typename T> void WriteValue(std::wstring_view name, const T& value) {
        TCustomSettingsManager::WriteValue<T>(name, FSection, value);
    }
    std::wstring ReadValue(std::wstring_view name, const wchar_t* defaultValue) {
        return ReadValue<std::wstring>(name, std::wstring(defaultValue));
    }
    void WriteValue(std::wstring_view name, const wchar_t* value) {
        WriteValue<std::wstring>(name, std::wstring(value));
    }

private:
    std::wstring FSection;
};

} // namespace vex

#include "Vex.IniSettings.inl"
