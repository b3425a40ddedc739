/*
 * Implements the registry wrapper by passing every operation through Guarded, which strips an
 * optional "Computer\" prefix and picks the hive. Guarded then builds a fresh common-layer
 * registry set to this object's mode and runs one call on it. Any exception from that call becomes
 * a message box and the operation's fallback value: false, an empty string or list, zero, or
 * rdUnknown. Each public method only chooses which failure text to show and which call to make.
 * FXQuickReg forwards some of them to a default-constructed FXRegistry, so it works with the
 * default hive and mode.
 */
#include "Lumo.Registry.h"

#include "ui/Dialogs.h"

namespace lumo {
namespace {

// Stripped from the front of every location, whether or not automatic hive selection is on.
constexpr std::wstring_view ComputerPrefix = L"Computer\\";

// The hive a location starts with, by its canonical name only, and the rest of the location.
HKEY SplitHive(std::wstring_view& location, HKEY defaultHive, bool autoHive) {
    if (location.starts_with(ComputerPrefix))
        location.remove_prefix(ComputerPrefix.size());
    if (!autoHive)
        return defaultHive;
    // With no backslash, slash is npos and substr takes the whole location as the first part.
    const std::size_t slash = location.find(L'\\');
    const std::wstring_view first = location.substr(0, slash);
    static const struct {
        std::wstring_view Name;
        HKEY Hive;
    } hives[] = {{L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                 {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                 {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                 {L"HKEY_USERS", HKEY_USERS},
                 {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}};
    for (const auto& hive : hives)
        if (first == hive.Name) {
            // Drops the hive name and its backslash, or the whole location when the name had no
            // backslash after it.
            location.remove_prefix(slash == std::wstring_view::npos ? location.size() : slash + 1);
            return hive.Hive;
        }
    return defaultHive;
}

// Indexed by the Failure value cast to int: Access gives 0, Missing gives 1, and Read gives 2,
// which falls to the default text.
const wchar_t* FailureText(int failure) {
    switch (failure) {
    case 0:
        return L"Windows Registry Error: Access Denied";
    case 1:
        return L"Windows Registry Error: The specified key does not exist";
    default:
        return L"Windows Registry Error: Cannot read from the Windows Registry";
    }
}

} // namespace

// Runs body on the common layer with its errors raised, inside the hive this variant's rules
// choose; a failure is shown and gives the fallback.
template <typename R, typename Body>
R FXRegistry::Guarded(std::wstring_view keyLocation, Failure failure, R fallback, Body&& body) {
    std::wstring_view rest = keyLocation;
    // A new object for each call, so nothing carries over between operations except this wrapper's
    // mode and hive settings.
    vex::TWinRegistry registry;
    // The hive is decided before the location is passed on, so the body sees only the path below
    // it.
    registry.SetManualHive(SplitHive(rest, FDefaultHive, FAutoHive));
    registry.SetRegistryMode(FRegistryMode);
    registry.SetSilenceErrors(false);
    try {
        // The lambdas receive the remaining path as a std::wstring. Extra arguments such as value
        // names are captured by reference, which holds because body runs before this call returns.
        return body(registry, std::wstring(rest));
    } catch (...) {
        // Only the text for this operation's failure kind is shown, not the exception's own
        // details. The caller then gets the fallback and no exception.
        ui::ShowMessage(FailureText(static_cast<int>(failure)));
        return fallback;
    }
}

bool FXRegistry::CreateKey(std::wstring_view l) {
    return Guarded(l, Failure::Access, false, [](auto& r, const std::wstring& p) { return r.CreateKey(p); });
}
bool FXRegistry::KeyExists(std::wstring_view l) {
    return Guarded(l, Failure::Read, false, [](auto& r, const std::wstring& p) { return r.KeyExists(p); });
}
bool FXRegistry::DeleteKey(std::wstring_view l) {
    return Guarded(l, Failure::Access, false, [](auto& r, const std::wstring& p) { return r.DeleteKey(p); });
}
std::wstring FXRegistry::CloneKey(std::wstring_view l) {
    return Guarded(l, Failure::Access, std::wstring(),
                   [](auto& r, const std::wstring& p) { return r.CloneKey(p); });
}
bool FXRegistry::RenameKey(std::wstring_view l, std::wstring_view newName) {
    // Renaming reports a failure as a missing key, while the other key operations report access
    // denied.
    return Guarded(l, Failure::Missing, false,
                   [&](auto& r, const std::wstring& p) { return r.RenameKey(p, newName); });
}
bool FXRegistry::MoveKey(std::wstring_view l, std::wstring_view newLocation, bool alsoDelete) {
    return Guarded(l, Failure::Access, false,
                   [&](auto& r, const std::wstring& p) { return r.MoveKey(p, newLocation, alsoDelete); });
}
bool FXRegistry::CopyKey(std::wstring_view l, std::wstring_view newLocation) {
    // A copy is a move that keeps the source key.
    return MoveKey(l, newLocation, false);
}
std::vector<std::wstring> FXRegistry::GetKeyNames(std::wstring_view l) {
    return Guarded(l, Failure::Read, std::vector<std::wstring>(),
                   [](auto& r, const std::wstring& p) { return r.GetKeyNames(p); });
}
std::vector<std::wstring> FXRegistry::GetValueNames(std::wstring_view l) {
    return Guarded(l, Failure::Read, std::vector<std::wstring>(),
                   [](auto& r, const std::wstring& p) { return r.GetValueNames(p); });
}
bool FXRegistry::GetValueExists(std::wstring_view l, std::wstring_view n) {
    return Guarded(l, Failure::Read, false,
                   [&](auto& r, const std::wstring& p) { return r.GetValueExists(p, n); });
}
bool FXRegistry::DeleteValue(std::wstring_view l, std::wstring_view n) {
    return Guarded(l, Failure::Access, false,
                   [&](auto& r, const std::wstring& p) { return r.DeleteValue(p, n); });
}
std::wstring FXRegistry::GetStringValue(std::wstring_view l, std::wstring_view n) {
    return Guarded(l, Failure::Read, std::wstring(),
                   [&](auto& r, const std::wstring& p) { return r.GetStringValue(p, n); });
}
std::int32_t FXRegistry::GetIntValue(std::wstring_view l, std::wstring_view n) {
    // A failed read gives 0, which a caller cannot tell apart from a stored 0 without checking
    // GetValueExists.
    return Guarded(l, Failure::Read, std::int32_t(0),
                   [&](auto& r, const std::wstring& p) { return r.GetIntValue(p, n); });
}
bool FXRegistry::GetBooleanValue(std::wstring_view l, std::wstring_view n) {
    return Guarded(l, Failure::Read, false,
                   [&](auto& r, const std::wstring& p) { return r.GetBooleanValue(p, n); });
}
double FXRegistry::GetFloatValue(std::wstring_view l, std::wstring_view n) {
    return Guarded(l, Failure::Read, 0.0,
                   [&](auto& r, const std::wstring& p) { return r.GetFloatValue(p, n); });
}
vex::TRegDataType FXRegistry::GetValueType(std::wstring_view l, std::wstring_view n) {
    return Guarded(l, Failure::Read, vex::rdUnknown,
                   [&](auto& r, const std::wstring& p) { return r.GetValueType(p, n); });
}
std::wstring FXRegistry::GetValueAsString(std::wstring_view l, std::wstring_view n) {
    return Guarded(l, Failure::Read, std::wstring(),
                   [&](auto& r, const std::wstring& p) { return r.GetValueAsString(p, n); });
}
std::wstring FXRegistry::GetValueAsStringEx(std::wstring_view l, std::wstring_view n) {
    return Guarded(l, Failure::Read, std::wstring(),
                   [&](auto& r, const std::wstring& p) { return r.GetValueAsStringEx(p, n); });
}
bool FXRegistry::WriteStringValue(std::wstring_view l, std::wstring_view n, std::wstring_view v) {
    return Guarded(l, Failure::Access, false,
                   [&](auto& r, const std::wstring& p) { return r.WriteStringValue(p, n, v); });
}
bool FXRegistry::WriteIntValue(std::wstring_view l, std::wstring_view n, std::int32_t v) {
    return Guarded(l, Failure::Access, false,
                   [&](auto& r, const std::wstring& p) { return r.WriteIntValue(p, n, v); });
}
bool FXRegistry::WriteBooleanValue(std::wstring_view l, std::wstring_view n, bool v) {
    return Guarded(l, Failure::Access, false,
                   [&](auto& r, const std::wstring& p) { return r.WriteBooleanValue(p, n, v); });
}
bool FXRegistry::WriteFloatValue(std::wstring_view l, std::wstring_view n, double v) {
    return Guarded(l, Failure::Access, false,
                   [&](auto& r, const std::wstring& p) { return r.WriteFloatValue(p, n, v); });
}

// Each FXQuickReg call builds a temporary FXRegistry with its initial settings: HKEY_CURRENT_USER
// as default hive, automatic hive detection on and the Unloaded mode.
bool FXQuickReg::CreateKey(std::wstring_view l) {
    return FXRegistry().CreateKey(l);
}
bool FXQuickReg::KeyExists(std::wstring_view l) {
    return FXRegistry().KeyExists(l);
}
bool FXQuickReg::DeleteKey(std::wstring_view l) {
    return FXRegistry().DeleteKey(l);
}
bool FXQuickReg::RenameKey(std::wstring_view l, std::wstring_view newName) {
    return FXRegistry().RenameKey(l, newName);
}
std::wstring FXQuickReg::GetStringValue(std::wstring_view l, std::wstring_view n) {
    return FXRegistry().GetStringValue(l, n);
}
bool FXQuickReg::GetValueExists(std::wstring_view l, std::wstring_view n) {
    return FXRegistry().GetValueExists(l, n);
}
bool FXQuickReg::DeleteValue(std::wstring_view l, std::wstring_view n) {
    return FXRegistry().DeleteValue(l, n);
}

} // namespace lumo
