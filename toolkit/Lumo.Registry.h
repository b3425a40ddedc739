/*
 * Declares FXRegistry, whose settings (mode, default hive, automatic hive) are plain fields read
 * at the start of each operation. Each key and value operation takes a location string that may
 * begin with a hive name. The private Guarded template and its Failure kinds carry every
 * operation, and FXQuickReg offers static one-call forms of seven of them.
 */
#pragma once
// The toolkit's registry variant: the common registry layer with the toolkit's rules on top.
// Only the five canonical hive names are recognised, exactly as written, and a failure is
// shown to the user in a message box before the operation returns its default.
#include "common/Vex.Registry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

enum class TRegistryError { reNone, reAccessDenied, reKeyNoExist, reReadError };

class FXRegistry {
public:
    TRegistryError LastError() const { return FLastError; }
    bool ErrorMessage() const { return FErrorMessage; }
    vex::TRegistryMode RegistryMode() const { return FRegistryMode; }
    // Takes effect on the next operation, since each operation builds its registry object anew.
    void SetNewRegistryMode(vex::TRegistryMode mode) { FRegistryMode = mode; }
    HKEY DefaultHive() const { return FDefaultHive; }
    // Used when the location does not start with a recognised hive name, and for every location
    // when AutomaticHive is off.
    void SetDefaultHive(HKEY hive) { FDefaultHive = hive; }
    bool AutomaticHive() const { return FAutoHive; }
    // When off, a location is taken as a path under DefaultHive even when it starts with a hive
    // name.
    void SetAutomaticHive(bool value) { FAutoHive = value; }

    bool CreateKey(std::wstring_view keyLocation);
    bool KeyExists(std::wstring_view keyLocation);
    bool DeleteKey(std::wstring_view keyLocation);
    // Returns an empty string when the clone fails.
    std::wstring CloneKey(std::wstring_view keyLocation);
    bool RenameKey(std::wstring_view keyLocation, std::wstring_view newName);
    bool MoveKey(std::wstring_view keyLocation, std::wstring_view newLocation, bool alsoDelete);
    // Same as MoveKey with alsoDelete false.
    bool CopyKey(std::wstring_view keyLocation, std::wstring_view newLocation);

    std::vector<std::wstring> GetKeyNames(std::wstring_view keyLocation);
    std::vector<std::wstring> GetValueNames(std::wstring_view keyLocation);
    bool GetValueExists(std::wstring_view keyLocation, std::wstring_view valueName);
    bool DeleteValue(std::wstring_view keyLocation, std::wstring_view valueName);
    std::wstring GetStringValue(std::wstring_view keyLocation, std::wstring_view valueName);
    std::int32_t GetIntValue(std::wstring_view keyLocation, std::wstring_view valueName);
    bool GetBooleanValue(std::wstring_view keyLocation, std::wstring_view valueName);
    double GetFloatValue(std::wstring_view keyLocation, std::wstring_view valueName);
    vex::TRegDataType GetValueType(std::wstring_view keyLocation, std::wstring_view valueName);
    std::wstring GetValueAsString(std::wstring_view keyLocation, std::wstring_view valueName);
    std::wstring GetValueAsStringEx(std::wstring_view keyLocation, std::wstring_view valueName);

    bool WriteStringValue(std::wstring_view keyLocation, std::wstring_view itemName, std::wstring_view value);
    bool WriteIntValue(std::wstring_view keyLocation, std::wstring_view itemName, std::int32_t value);
    bool WriteBooleanValue(std::wstring_view keyLocation, std::wstring_view itemName, bool value);
    bool WriteFloatValue(std::wstring_view keyLocation, std::wstring_view itemName, double value);

private:
    // Chooses the message text: Access, Missing and Read map in that order to access denied, key
    // missing and a general read error.
    enum class Failure { Access, Missing, Read };
    template <typename R, typename Body>
    R Guarded(std::wstring_view keyLocation, Failure failure, R fallback, Body&& body);

    TRegistryError FLastError = TRegistryError::reNone;
    bool FErrorMessage = true;
    vex::TRegistryMode FRegistryMode = vex::TRegistryMode::Unloaded;
    // Also the hive FXQuickReg uses, since it constructs FXRegistry with these initial values.
    HKEY FDefaultHive = HKEY_CURRENT_USER;
    bool FAutoHive = true;
};

// One-call shortcuts over a default FXRegistry.
struct FXQuickReg {
    static bool CreateKey(std::wstring_view keyLocation);
    static bool KeyExists(std::wstring_view keyLocation);
    static bool DeleteKey(std::wstring_view keyLocation);
    static bool RenameKey(std::wstring_view keyLocation, std::wstring_view newName);
    static std::wstring GetStringValue(std::wstring_view keyLocation, std::wstring_view valueName);
    static bool GetValueExists(std::wstring_view keyLocation, std::wstring_view valueName);
    static bool DeleteValue(std::wstring_view keyLocation, std::wstring_view valueName);
};

} // namespace lumo
