/*
 * TWinRegistry keeps four settings that every operation reads: registry mode, default hive,
 * whether hive names in locations are recognised, and whether errors are silenced. Public
 * operations take a full location, and private helpers resolve it to a hive and key and open that
 * key with the access the operation needs. Guarded takes a fallback of the result type and a body,
 * which fits the failure rule stated below. TQuickReg gives single static calls over a registry
 * left at its default settings, and reg::ListNames turns an indexed name reader into a list of
 * names.
 */
#pragma once
// Registry access by full key locations ("Computer\HKEY_CURRENT_USER\Software\..."). Every
// operation opens and closes its key. Failures give a default result while SilenceErrors is
// on (the default) and raise EOSError otherwise.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "RegistryLocation.h"
#include "WinHandles.h"

namespace vex {

// FRegistryMode starts as Unloaded, and SetRegistryMode stores any value as given, with no check.
enum class TRegistryMode { Unloaded, Windows32, Windows64, Automatic };

// GetValueType returns one of these; rdUnknown comes first, so its value is zero.
enum TRegDataType {
    rdUnknown,
    rdString,
    rdExpandString,
    rdInteger,
    rdBinary,
    rdIntegerBE,
    rdLink,
    rdMultiString,
    rdInt64,
};

// Declaring the copy operations as deleted also suppresses the implicit moves, so an instance can
// be neither copied nor moved and must be shared by reference.
class TWinRegistry {
public:
    TWinRegistry() = default;
    TWinRegistry(const TWinRegistry&) = delete;
    TWinRegistry& operator=(const TWinRegistry&) = delete;

    TRegistryMode RegistryMode() const { return FRegistryMode; }
    void SetRegistryMode(TRegistryMode mode) { FRegistryMode = mode; }
    bool SilenceErrors() const { return FSilenceErrors; }
    void SetSilenceErrors(bool value) { FSilenceErrors = value; }
    // On by default; SetManualHive is the only member shown that turns it off besides
    // SetAutomaticHive.
    bool AutomaticHive() const { return FAutoHive; }
    void SetAutomaticHive(bool value) { FAutoHive = value; }
    HKEY DefaultHive() const { return FDefaultHive; }
    void SetDefaultHive(HKEY hive) { FDefaultHive = hive; }
    // Reads the same field as DefaultHive; the two differ only in their setters, because
    // SetManualHive also clears FAutoHive.
    HKEY ManualHive() const { return FDefaultHive; }
    // Fixes the hive and stops recognising hive names in locations.
    void SetManualHive(HKEY hive) {
        FDefaultHive = hive;
        FAutoHive = false;
    }

    bool CreateKey(std::wstring_view keyLocation);
    bool KeyExists(std::wstring_view keyLocation);
    bool DeleteKey(std::wstring_view keyLocation);
    // The new sibling's name, "Leaf(2)" or the next free number; "" on failure.
    std::wstring CloneKey(std::wstring_view keyLocation);
    bool RenameKey(std::wstring_view keyLocation, std::wstring_view newName);
    // NewLocation is a key path in the source's hive, without a hive name.
    bool MoveKey(std::wstring_view keyLocation, std::wstring_view newLocation, bool alsoDelete);
    bool CopyKey(std::wstring_view keyLocation, std::wstring_view newLocation);

    std::vector<std::wstring> GetKeyNames(std::wstring_view keyLocation);
    std::vector<std::wstring> GetValueNames(std::wstring_view keyLocation);
    bool GetValueExists(std::wstring_view keyLocation, std::wstring_view valueName);
    bool DeleteValue(std::wstring_view keyLocation, std::wstring_view valueName);

    std::wstring GetStringValue(std::wstring_view keyLocation, std::wstring_view valueName);
    std::int32_t GetIntValue(std::wstring_view keyLocation, std::wstring_view valueName);
    bool GetBooleanValue(std::wstring_view keyLocation, std::wstring_view valueName);
    double GetFloatValue(std::wstring_view keyLocation, std::wstring_view valueName);
    double GetDateTimeValue(std::wstring_view keyLocation, std::wstring_view valueName);
    double GetDateValue(std::wstring_view keyLocation, std::wstring_view valueName);
    double GetTimeValue(std::wstring_view keyLocation, std::wstring_view valueName);
    double GetCurrencyValue(std::wstring_view keyLocation, std::wstring_view valueName);
    TRegDataType GetValueType(std::wstring_view keyLocation, std::wstring_view valueName);
    std::wstring GetValueAsString(std::wstring_view keyLocation, std::wstring_view valueName);
    std::wstring GetValueAsStringEx(std::wstring_view keyLocation, std::wstring_view valueName);

    // Writers never create the key; each returns whether the value was written.
    bool WriteStringValue(std::wstring_view keyLocation, std::wstring_view itemName, std::wstring_view value);
    bool WriteIntValue(std::wstring_view keyLocation, std::wstring_view itemName, std::int32_t value);
    bool WriteBooleanValue(std::wstring_view keyLocation, std::wstring_view itemName, bool value);
    bool WriteFloatValue(std::wstring_view keyLocation, std::wstring_view itemName, double value);
    bool WriteDateTimeValue(std::wstring_view keyLocation, std::wstring_view itemName, double value);
    bool WriteDate(std::wstring_view keyLocation, std::wstring_view itemName, double value);
    bool WriteTime(std::wstring_view keyLocation, std::wstring_view itemName, double value);
    bool WriteCurrency(std::wstring_view keyLocation, std::wstring_view itemName, double amount);

    // These overloads pick a typed writer from the C++ type of value, so the stored registry type
    // follows the argument's static type.
    bool WriteValue(std::wstring_view keyLocation, std::wstring_view itemName, std::wstring_view value) {
        return WriteStringValue(keyLocation, itemName, value);
    }
    // Without this overload a string literal would convert to bool, a standard conversion that
    // beats the user-defined one to wstring_view, and would be written as a boolean.
    bool WriteValue(std::wstring_view keyLocation, std::wstring_view itemName, const wchar_t* value) {
        return WriteStringValue(keyLocation, itemName, value);
    }
    bool WriteValue(std::wstring_view keyLocation, std::wstring_view itemName, std::int32_t value) {
        return WriteIntValue(keyLocation, itemName, value);
    }
    bool WriteValue(std::wstring_view keyLocation, std::wstring_view itemName, bool value) {
        return WriteBooleanValue(keyLocation, itemName, value);
    }
    // A float argument promotes to double and lands here, not in the int32 overload.
    bool WriteValue(std::wstring_view keyLocation, std::wstring_view itemName, double value) {
        return WriteFloatValue(keyLocation, itemName, value);
    }

    static std::wstring HiveToString(HKEY hive);
    static bool StringToHiveEx(std::wstring_view name, HKEY& hive);
    static HKEY StringToHive(std::wstring_view name, HKEY defaultHive);

    void ResetRegistryMode();
    bool WinModeLoaded();

private:
    // The three access levels that AccessMask turns into a REGSAM for Open.
    enum class Access { Read, Write, All };
    struct OpenedKey;

    REGSAM AccessFlags() const;
    REGSAM AccessMask(Access access) const;
    // Const, so resolving a location reads the hive settings but never changes them.
    reg::ResolvedLocation Resolve(std::wstring_view keyLocation) const;
    // The parent flag lets an operation open the key above the location, with the access level the
    // caller chooses.
    OpenedKey Open(std::wstring_view keyLocation, bool parent, Access access) const;

    // Takes the value to return on failure and a callable producing the real result; R is the
    // public method's return type.
    template <typename R, typename Body> R Guarded(R fallback, Body&& body);
    // GetKeyNames and GetValueNames can share one listing, with the flag choosing between subkeys
    // and values.
    std::vector<std::wstring> ListedNames(std::wstring_view keyLocation, bool subkeys);

    // A single root serves both paths, matching MoveKey's rule that the new location lies in the
    // source's hive.
    bool CopyTree(HKEY root, const std::wstring& source, const std::wstring& destination);
    void DeleteTree(HKEY parent, const std::wstring& leaf) const;
    std::wstring ReadString(HKEY key, std::wstring_view valueName) const;
    double ReadDouble(std::wstring_view keyLocation, std::wstring_view valueName);
    // Type is the registry value type, and size is the byte count of data; writers never create a
    // missing key.
    bool WriteRaw(std::wstring_view keyLocation, std::wstring_view itemName, DWORD type, const void* data,
                  DWORD size);

    // Defaults: the current user's hive, hive names recognised, and errors silenced, so a fresh
    // instance never throws through the error path.
    TRegistryMode FRegistryMode = TRegistryMode::Unloaded;
    HKEY FDefaultHive = HKEY_CURRENT_USER;
    bool FAutoHive = true;
    bool FSilenceErrors = true;
};

// One-call shortcuts over a default TWinRegistry.
struct TQuickReg {
    static bool CreateKey(std::wstring_view keyLocation);
    static bool KeyExists(std::wstring_view keyLocation);
    static bool DeleteKey(std::wstring_view keyLocation);
    static bool RenameKey(std::wstring_view keyLocation, std::wstring_view newName);
    static std::wstring GetStringValue(std::wstring_view keyLocation, std::wstring_view valueName);
    static std::int32_t GetIntValue(std::wstring_view keyLocation, std::wstring_view valueName);
    static bool GetBoolValue(std::wstring_view keyLocation, std::wstring_view valueName);
    // Each writes, then answers whether the value exists.
    static bool WriteValue(std::wstring_view keyLocation, std::wstring_view valueName, bool value);
    static bool WriteValue(std::wstring_view keyLocation, std::wstring_view valueName, std::int32_t value);
    static bool WriteValue(std::wstring_view keyLocation, std::wstring_view valueName,
                           std::wstring_view value);
    // As in TWinRegistry, this keeps string literals away from the bool overload.
    static bool WriteValue(std::wstring_view keyLocation, std::wstring_view valueName, const wchar_t* value) {
        return WriteValue(keyLocation, valueName, std::wstring_view(value));
    }
    static bool ValueExists(std::wstring_view keyLocation, std::wstring_view valueName);
    static bool DeleteValue(std::wstring_view keyLocation, std::wstring_view valueName);
};

namespace reg {
// Reads the name at index into buffer; length holds the buffer's size on entry and the
// name's length on return. A registry status code, as RegEnumKeyExW gives one.
using NameReader = std::function<LSTATUS(DWORD index, wchar_t* buffer, DWORD* length)>;
// Appends up to count names to names, stopping early when the reader has no more. Any other
// failure raises, and names keeps what was listed before it.
void ListNames(DWORD count, DWORD maxLength, const NameReader& read, std::vector<std::wstring>& names);
} // namespace reg

} // namespace vex
