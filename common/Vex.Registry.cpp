/*
 * Reads and writes registry keys and values through TWinRegistry, whose methods take a location
 * string that reg::ResolveLocation turns into a hive and a path using FDefaultHive and FAutoHive.
 * Open converts that into an OpenedKey, usually on the parent of the named key, with rights and
 * the 32/64-bit view taken from FRegistryMode; the open status is kept so that only the body
 * needing the handle raises it. Each body runs inside Guarded, which returns a fallback value
 * instead of raising when FSilenceErrors is set. Values are fetched as raw bytes by QueryRaw and
 * checked against their registry type before conversion. TQuickReg builds a default TWinRegistry
 * for every call.
 */
#include "Vex.Registry.h"

#include "WinError.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace vex {
namespace {

// Minimal rights for probing whether a key exists, so keys that refuse KEY_READ can still be
// found.
constexpr REGSAM kTestRights = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;

// Predefined hive handles are sign-extended 32-bit values.
HKEY ToHkey(reg::HiveValue hive) {
    // Sign extension keeps the handle's pointer form on 64-bit builds; e.g. 0x80000000 becomes
    // 0xFFFFFFFF80000000.
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG_PTR>(static_cast<LONG>(hive))));
}
reg::HiveValue ToHive(HKEY hive) {
    // The reverse keeps the full pointer-sized value, so a round trip through ToHkey gives the
    // same handle.
    return static_cast<reg::HiveValue>(reinterpret_cast<ULONG_PTR>(hive));
}

void Check(LSTATUS status) {
    if (status != ERROR_SUCCESS)
        throw EOSError(static_cast<DWORD>(status));
}

[[noreturn]] void WrongType() {
    throw EOSError(ERROR_UNSUPPORTED_TYPE, "Invalid data type for the registry value");
}

// Only one trailing backslash is removed.
std::wstring NoTrailingDelimiter(std::wstring path) {
    if (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

// One value as stored: its registry type and its bytes, sized to what the system reported.
struct RawValue {
    DWORD Type = REG_NONE;
    std::vector<BYTE> Data;
};

// nullopt only when the value does not exist; other failures raise.
std::optional<RawValue> QueryRaw(HKEY key, std::wstring_view name) {
    const std::wstring valueName(name);
    RawValue value;
    DWORD size = 0;
    // The first call passes no buffer and only learns the type and size.
    LSTATUS status = ::RegQueryValueExW(key, valueName.c_str(), nullptr, &value.Type, nullptr, &size);
    // If the value grows between calls, the read gives ERROR_MORE_DATA with the new size and the
    // loop tries again with a larger buffer.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        value.Data.resize(size);
        status = ::RegQueryValueExW(key, valueName.c_str(), nullptr, &value.Type, value.Data.data(), &size);
        if (status == ERROR_SUCCESS) {
            value.Data.resize(size);
            return value;
        }
    }
    if (status == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    throw EOSError(static_cast<DWORD>(status));
}

std::wstring TextOf(const std::vector<BYTE>& data) {
    // An odd trailing byte is dropped, and the text ends at the first null, because stored strings
    // may or may not include their terminator.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    const auto zero = text.find(L'\0');
    if (zero != std::wstring::npos)
        text.resize(zero);
    return text;
}

// Asks the key for the count and longest name length of either its subkeys or its values, then
// reads that many names.
void Enumerate(HKEY key, bool subkeys, std::vector<std::wstring>& names) {
    DWORD count = 0, maxLength = 0;
    if (subkeys)
        Check(::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, &maxLength, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr));
    else
        Check(::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                 &maxLength, nullptr, nullptr, nullptr));
    reg::ListNames(
        count, maxLength,
        [&](DWORD index, wchar_t* buffer, DWORD* length) {
            return subkeys ? ::RegEnumKeyExW(key, index, buffer, length, nullptr, nullptr, nullptr, nullptr)
                           : ::RegEnumValueW(key, index, buffer, length, nullptr, nullptr, nullptr, nullptr);
        },
        names);
}

} // namespace

void reg::ListNames(DWORD count, DWORD maxLength, const NameReader& read, std::vector<std::wstring>& names) {
    // maxLength excludes the terminator, so the buffer gets extra room.
    std::vector<wchar_t> buffer(maxLength + 2);
    for (DWORD i = 0; i < count; ++i) {
        // Each enumeration call overwrites length with the name's length, so it is reset to the
        // buffer size for every index.
        DWORD length = static_cast<DWORD>(buffer.size());
        const LSTATUS status = read(i, buffer.data(), &length);
        // Entries removed since the count was taken end the list early instead of failing.
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        Check(status);
        // Names go straight into the caller's vector, so those read before a failing index remain
        // there.
        names.emplace_back(buffer.data(), length);
    }
}

// The key of one operation, with the status of opening it: a key that cannot be opened is
// only an error for the body that needs it.
struct TWinRegistry::OpenedKey {
    HKEY Root = nullptr;
    std::wstring Path;  // of the opened key, no trailing delimiter
    std::wstring Leaf;  // for parent operations
    std::wstring Whole; // the full resolved path, no trailing delimiter
    UniqueRegKey Key;
    LSTATUS Status = ERROR_FILE_NOT_FOUND;

    // Raises the stored open status, ERROR_FILE_NOT_FOUND if no open was attempted.
    HKEY Get() const {
        if (!Key)
            throw EOSError(static_cast<DWORD>(Status));
        return Key.get();
    }
};

// Default and unloaded modes add no flag, which gives the process's own view.
REGSAM TWinRegistry::AccessFlags() const {
    switch (FRegistryMode) {
    case TRegistryMode::Windows32:
        return KEY_WOW64_32KEY;
    case TRegistryMode::Windows64:
        return KEY_WOW64_64KEY;
    default:
        return 0;
    }
}

REGSAM TWinRegistry::AccessMask(Access access) const {
    switch (access) {
    case Access::Read:
        return KEY_READ | AccessFlags();
    case Access::Write:
        return KEY_WRITE | AccessFlags();
    default:
        return KEY_ALL_ACCESS | AccessFlags();
    }
}

// The handle's default hive is passed as a hive value; FAutoHive is handed on unchanged.
reg::ResolvedLocation TWinRegistry::Resolve(std::wstring_view keyLocation) const {
    return reg::ResolveLocation(keyLocation, ToHive(FDefaultHive), FAutoHive);
}

// With parent set, the parent path is opened and Leaf names the last component; e.g.
// "Software\A\B" opens "Software\A" with Leaf "B", while Whole stays "Software\A\B".
TWinRegistry::OpenedKey TWinRegistry::Open(std::wstring_view keyLocation, bool parent, Access access) const {
    const auto resolved = Resolve(keyLocation);
    OpenedKey opened;
    opened.Root = ToHkey(resolved.Hive);
    opened.Whole = NoTrailingDelimiter(resolved.Path);
    opened.Path = parent ? reg::ParentPath(resolved.Path) : opened.Whole;
    opened.Leaf = parent ? reg::LeafName(resolved.Path) : std::wstring();
    // A failure is only recorded here; Get raises it later for the body that needs the handle.
    opened.Status =
        ::RegOpenKeyExW(opened.Root, opened.Path.c_str(), 0, AccessMask(access), opened.Key.put());
    if (opened.Status != ERROR_SUCCESS)
        opened.Key.release();
    return opened;
}

// Only std::exception is caught; with FSilenceErrors clear it is raised again unchanged.
template <typename R, typename Body> R TWinRegistry::Guarded(R fallback, Body&& body) {
    try {
        return body();
    } catch (const std::exception&) {
        if (!FSilenceErrors)
            throw;
        return fallback;
    }
}

bool TWinRegistry::CreateKey(std::wstring_view keyLocation) {
    auto opened = Open(keyLocation, true, Access::Write);
    return Guarded(false, [&] {
        UniqueRegKey created;
        // A missing parent is created too, in the same hive and view: nothing else is.
        const HKEY base = opened.Key ? opened.Key.get() : opened.Root;
        const std::wstring& path = opened.Key ? opened.Leaf : opened.Whole;
        Check(::RegCreateKeyExW(base, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS | AccessFlags(), nullptr, created.put(), nullptr));
        // An existing key is opened rather than created, so this also gives true when the key was
        // already present.
        return true;
    });
}

bool TWinRegistry::KeyExists(std::wstring_view keyLocation) {
    const auto opened = Open(keyLocation, true, Access::Read);
    if (!opened.Key)
        return false;
    UniqueRegKey leaf;
    // No exception can come from here: an unopened parent or leaf simply gives false.
    return ::RegOpenKeyExW(opened.Key.get(), opened.Leaf.c_str(), 0, kTestRights | AccessFlags(),
                           leaf.put()) == ERROR_SUCCESS;
}

void TWinRegistry::DeleteTree(HKEY parent, const std::wstring& leaf) const {
    {
        UniqueRegKey key;
        Check(::RegOpenKeyExW(parent, leaf.c_str(), 0, KEY_ALL_ACCESS | AccessFlags(), key.put()));
        std::vector<std::wstring> children;
        Enumerate(key.get(), true, children);
        // Subkeys are removed depth-first and in reverse order, since a key with children cannot
        // be deleted.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            DeleteTree(key.get(), *it);
    }
    Check(::RegDeleteKeyExW(parent, leaf.c_str(), AccessFlags(), 0));
}

bool TWinRegistry::DeleteKey(std::wstring_view keyLocation) {
    auto opened = Open(keyLocation, true, Access::All);
    // A hive alone, or a path with an empty component, names no key of its own: deleting
    // "its" subkeys would empty the hive or a sibling.
    if (!reg::NamesSubkey(opened.Whole))
        return false;
    return Guarded(false, [&] {
        // Get raises when the parent could not be opened with full access.
        DeleteTree(opened.Get(), opened.Leaf);
        return true;
    });
}

bool TWinRegistry::CopyTree(HKEY root, const std::wstring& source, const std::wstring& destination) {
    // Paths naming no subkey are refused, as is any pair for which reg::KeyPathWithin(destination,
    // source) holds.
    if (!reg::NamesSubkey(source) || !reg::NamesSubkey(destination) ||
        reg::KeyPathWithin(destination, source))
        return false;
    return Guarded(false, [&] {
        UniqueRegKey from, to;
        Check(::RegOpenKeyExW(root, source.c_str(), 0, KEY_READ | AccessFlags(), from.put()));
        // The destination is created, or opened if it exists, before RegCopyTreeW copies every
        // value and subkey of source into it; both paths are relative to root.
        Check(::RegCreateKeyExW(root, destination.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS | AccessFlags(), nullptr, to.put(), nullptr));
        Check(::RegCopyTreeW(from.get(), nullptr, to.get()));
        return true;
    });
}

std::wstring TWinRegistry::CloneKey(std::wstring_view keyLocation) {
    auto opened = Open(keyLocation, true, Access::All);
    if (!reg::NamesSubkey(opened.Whole) || !KeyExists(keyLocation))
        return {};
    // An empty parent path means the key sits directly under the hive, so no separator is added.
    const std::wstring prefix = opened.Path.empty() ? std::wstring() : opened.Path + L"\\";
    // Tries "Leaf(2)", then "Leaf(3)" and so on, and copies into the first name that cannot be
    // opened; the result is that leaf name, or empty if the copy fails.
    for (int n = 2;; ++n) {
        const std::wstring name = opened.Leaf + L"(" + std::to_wstring(n) + L")";
        UniqueRegKey probe;
        if (::RegOpenKeyExW(opened.Root, (prefix + name).c_str(), 0, kTestRights | AccessFlags(),
                            probe.put()) == ERROR_SUCCESS)
            continue;
        return CopyTree(opened.Root, opened.Whole, prefix + name) ? name : std::wstring();
    }
}

bool TWinRegistry::RenameKey(std::wstring_view keyLocation, std::wstring_view newName) {
    auto opened = Open(keyLocation, true, Access::All);
    if (!reg::NamesSubkey(opened.Whole) || !opened.Key)
        return false;
    const std::wstring prefix = opened.Path.empty() ? std::wstring() : opened.Path + L"\\";
    // newName is a sibling under the same parent, not a full location.
    const std::wstring target = prefix + std::wstring(newName);
    const auto exists = [&](const std::wstring& path) {
        UniqueRegKey probe;
        return ::RegOpenKeyExW(opened.Root, path.c_str(), 0, kTestRights | AccessFlags(), probe.put()) ==
               ERROR_SUCCESS;
    };
    // Nothing is copied when the source is gone or the target already exists.
    if (exists(opened.Whole) && !exists(target)) {
        // The source goes only once its copy is complete.
        if (CopyTree(opened.Root, opened.Whole, target))
            Guarded(false, [&] {
                DeleteTree(opened.Get(), opened.Leaf);
                return true;
            });
    }
    // The result is whether the target exists afterwards, read again after the copy and delete.
    return exists(target);
}

bool TWinRegistry::MoveKey(std::wstring_view keyLocation, std::wstring_view newLocation, bool alsoDelete) {
    auto opened = Open(keyLocation, true, Access::All);
    if (!reg::NamesSubkey(opened.Whole) || !opened.Key)
        return false;
    // newLocation is used as a path under the source's hive, without hive resolution.
    if (!CopyTree(opened.Root, opened.Whole, NoTrailingDelimiter(std::wstring(newLocation))))
        return false;
    if (!alsoDelete)
        return true;
    return Guarded(false, [&] {
        DeleteTree(opened.Get(), opened.Leaf);
        return true;
    });
}

bool TWinRegistry::CopyKey(std::wstring_view keyLocation, std::wstring_view newLocation) {
    return MoveKey(keyLocation, newLocation, false);
}

// A failure part-way gives the names listed before it.
std::vector<std::wstring> TWinRegistry::GetKeyNames(std::wstring_view keyLocation) {
    return ListedNames(keyLocation, true);
}

std::vector<std::wstring> TWinRegistry::GetValueNames(std::wstring_view keyLocation) {
    return ListedNames(keyLocation, false);
}

// The Guarded result is ignored: whatever names were collected before a silenced failure are
// returned.
std::vector<std::wstring> TWinRegistry::ListedNames(std::wstring_view keyLocation, bool subkeys) {
    auto opened = Open(keyLocation, false, Access::Read);
    std::vector<std::wstring> names;
    Guarded(false, [&] {
        Enumerate(opened.Get(), subkeys, names);
        return true;
    });
    return names;
}

bool TWinRegistry::GetValueExists(std::wstring_view keyLocation, std::wstring_view valueName) {
    auto opened = Open(keyLocation, false, Access::Read);
    // A missing key raises through Get, so it gives false only when errors are silenced.
    return Guarded(false, [&] { return QueryRaw(opened.Get(), valueName).has_value(); });
}

bool TWinRegistry::DeleteValue(std::wstring_view keyLocation, std::wstring_view valueName) {
    auto opened = Open(keyLocation, false, Access::Write);
    return Guarded(false, [&] {
        Check(::RegDeleteValueW(opened.Get(), std::wstring(valueName).c_str()));
        return true;
    });
}

std::wstring TWinRegistry::ReadString(HKEY key, std::wstring_view valueName) const {
    const auto raw = QueryRaw(key, valueName);
    // A missing or empty value gives "" before its type is checked.
    if (!raw || raw->Data.empty())
        return {};
    if (raw->Type != REG_SZ && raw->Type != REG_EXPAND_SZ)
        WrongType();
    // REG_EXPAND_SZ text is returned without expanding variables.
    return TextOf(raw->Data);
}

std::wstring TWinRegistry::GetStringValue(std::wstring_view keyLocation, std::wstring_view valueName) {
    auto opened = Open(keyLocation, false, Access::Read);
    return Guarded(std::wstring(), [&] { return ReadString(opened.Get(), valueName); });
}

std::int32_t TWinRegistry::GetIntValue(std::wstring_view keyLocation, std::wstring_view valueName) {
    auto opened = Open(keyLocation, false, Access::Read);
    return Guarded(std::int32_t(0), [&] {
        const auto raw = QueryRaw(opened.Get(), valueName);
        // A missing value is an error here, giving 0 when errors are silenced.
        if (!raw)
            throw EOSError(ERROR_FILE_NOT_FOUND);
        // Exactly 4 bytes are needed, so a shorter or longer DWORD raises.
        if ((raw->Type != REG_DWORD && raw->Type != REG_DWORD_BIG_ENDIAN) || raw->Data.size() != 4)
            WrongType();
        std::int32_t value = 0;
        std::memcpy(&value, raw->Data.data(), 4); // big-endian values are read as stored
        return value;
    });
}

bool TWinRegistry::GetBooleanValue(std::wstring_view keyLocation, std::wstring_view valueName) {
    return GetIntValue(keyLocation, valueName) != 0;
}

// An 8-byte REG_BINARY value is taken as the bytes of a double, as the float writers store it.
double TWinRegistry::ReadDouble(std::wstring_view keyLocation, std::wstring_view valueName) {
    auto opened = Open(keyLocation, false, Access::Read);
    return Guarded(0.0, [&] {
        const auto raw = QueryRaw(opened.Get(), valueName);
        if (!raw)
            throw EOSError(ERROR_FILE_NOT_FOUND);
        if (raw->Type != REG_BINARY || raw->Data.size() != 8)
            WrongType();
        double value = 0;
        std::memcpy(&value, raw->Data.data(), 8);
        return value;
    });
}

double TWinRegistry::GetFloatValue(std::wstring_view l, std::wstring_view n) {
    return ReadDouble(l, n);
}
double TWinRegistry::GetDateTimeValue(std::wstring_view l, std::wstring_view n) {
    return ReadDouble(l, n);
}
double TWinRegistry::GetDateValue(std::wstring_view l, std::wstring_view n) {
    return ReadDouble(l, n);
}
double TWinRegistry::GetTimeValue(std::wstring_view l, std::wstring_view n) {
    return ReadDouble(l, n);
}

double TWinRegistry::GetCurrencyValue(std::wstring_view keyLocation, std::wstring_view valueName) {
    // Stored as a signed 64-bit count of ten-thousandths, in the same 8-byte binary form.
    const double raw = ReadDouble(keyLocation, valueName);
    std::int64_t scaled = 0;
    // The double's bits are taken as the integer, e.g. a stored 123450 gives 12.345.
    std::memcpy(&scaled, &raw, 8);
    return static_cast<double>(scaled) / 10000.0;
}

TRegDataType TWinRegistry::GetValueType(std::wstring_view keyLocation, std::wstring_view valueName) {
    auto opened = Open(keyLocation, false, Access::Read);
    // Only the type is asked for; a missing value gives rdUnknown, not an error.
    return Guarded(rdUnknown, [&] {
        DWORD type = REG_NONE;
        const LSTATUS status = ::RegQueryValueExW(opened.Get(), std::wstring(valueName).c_str(), nullptr,
                                                  &type, nullptr, nullptr);
        if (status == ERROR_FILE_NOT_FOUND)
            return rdUnknown;
        Check(status);
        switch (type) {
        case REG_SZ:
            return rdString;
        case REG_EXPAND_SZ:
            return rdExpandString;
        case REG_DWORD:
            return rdInteger;
        case REG_BINARY:
            return rdBinary;
        case REG_DWORD_BIG_ENDIAN:
            return rdIntegerBE;
        case REG_LINK:
            return rdLink;
        case REG_MULTI_SZ:
            return rdMultiString;
        case REG_QWORD:
            return rdInt64;
        default:
            return rdUnknown;
        }
    });
}

std::wstring TWinRegistry::GetValueAsString(std::wstring_view keyLocation, std::wstring_view valueName) {
    switch (GetValueType(keyLocation, valueName)) {
    case rdUnknown:
    case rdString:
    case rdExpandString:
    case rdBinary: // the string read fails on binary data: "" and a failed read
        return GetStringValue(keyLocation, valueName);
    case rdInteger:
        return std::to_wstring(GetIntValue(keyLocation, valueName));
    // Link, multi-string, 64-bit and big-endian values give "".
    default:
        return {};
    }
}

std::wstring TWinRegistry::GetValueAsStringEx(std::wstring_view keyLocation, std::wstring_view valueName) {
    auto opened = Open(keyLocation, false, Access::Read);
    return Guarded(std::wstring(), [&]() -> std::wstring {
        const auto raw = QueryRaw(opened.Get(), valueName);
        // Missing and empty values both give "".
        if (!raw || raw->Data.empty())
            return {};
        switch (raw->Type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_LINK:
            return TextOf(raw->Data);
        case REG_DWORD:
        // Big-endian DWORDs are printed from their stored byte order.
        case REG_DWORD_BIG_ENDIAN:
            if (raw->Data.size() >= 4) {
                std::int32_t value = 0;
                std::memcpy(&value, raw->Data.data(), 4);
                return std::to_wstring(value);
            }
            break;
        case REG_QWORD:
            if (raw->Data.size() >= 8) {
                std::int64_t value = 0;
                std::memcpy(&value, raw->Data.data(), 8);
                return std::to_wstring(value);
            }
            break;
        default:
            break;
        }
        // Other types, and numbers too short for their type, come out as hex bytes joined by
        // commas; e.g. 0x01 0xAB gives "01,AB".
        static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
        std::wstring hex;
        for (std::size_t i = 0; i < raw->Data.size(); ++i) {
            if (i > 0)
                hex.push_back(L',');
            hex.push_back(kHex[raw->Data[i] >> 4]);
            hex.push_back(kHex[raw->Data[i] & 0xF]);
        }
        return hex;
    });
}

bool TWinRegistry::WriteRaw(std::wstring_view keyLocation, std::wstring_view itemName, DWORD type,
                            const void* data, DWORD size) {
    // The key must already exist; nothing is created here.
    auto opened = Open(keyLocation, false, Access::Write);
    return Guarded(false, [&] {
        Check(::RegSetValueExW(opened.Get(), std::wstring(itemName).c_str(), 0, type,
                               static_cast<const BYTE*>(data), size));
        return true;
    });
}

bool TWinRegistry::WriteStringValue(std::wstring_view keyLocation, std::wstring_view itemName,
                                    std::wstring_view value) {
    const std::wstring text(value);
    // The size counts the terminator; e.g. "abc" is (3+1)*2 = 8 bytes with 2-byte wchar_t.
    return WriteRaw(keyLocation, itemName, REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool TWinRegistry::WriteIntValue(std::wstring_view keyLocation, std::wstring_view itemName,
                                 std::int32_t value) {
    return WriteRaw(keyLocation, itemName, REG_DWORD, &value, sizeof value);
}

bool TWinRegistry::WriteBooleanValue(std::wstring_view keyLocation, std::wstring_view itemName, bool value) {
    return WriteIntValue(keyLocation, itemName, value ? 1 : 0);
}

bool TWinRegistry::WriteFloatValue(std::wstring_view keyLocation, std::wstring_view itemName, double value) {
    // The double's 8 bytes are stored as REG_BINARY, the form ReadDouble expects.
    return WriteRaw(keyLocation, itemName, REG_BINARY, &value, sizeof value);
}

bool TWinRegistry::WriteDateTimeValue(std::wstring_view l, std::wstring_view n, double v) {
    return WriteFloatValue(l, n, v);
}
bool TWinRegistry::WriteDate(std::wstring_view l, std::wstring_view n, double v) {
    return WriteFloatValue(l, n, v);
}
bool TWinRegistry::WriteTime(std::wstring_view l, std::wstring_view n, double v) {
    return WriteFloatValue(l, n, v);
}

bool TWinRegistry::WriteCurrency(std::wstring_view keyLocation, std::wstring_view itemName, double amount) {
    // Rounded to four decimals; e.g. 1.23456 becomes 12345.6, rounds to 12346, and reads back as
    // 1.2346.
    const std::int64_t scaled = std::llround(amount * 10000.0);
    return WriteRaw(keyLocation, itemName, REG_BINARY, &scaled, sizeof scaled);
}

std::wstring TWinRegistry::HiveToString(HKEY hive) {
    return reg::HiveToString(ToHive(hive));
}

// hive is left unchanged when the name is not recognised.
bool TWinRegistry::StringToHiveEx(std::wstring_view name, HKEY& hive) {
    reg::HiveValue value = 0;
    if (!reg::StringToHiveEx(name, value))
        return false;
    hive = ToHkey(value);
    return true;
}

HKEY TWinRegistry::StringToHive(std::wstring_view name, HKEY defaultHive) {
    return ToHkey(reg::StringToHive(name, ToHive(defaultHive)));
}

// An 8-byte pointer selects the 64-bit view, any other size the 32-bit view.
void TWinRegistry::ResetRegistryMode() {
    // These are 64-bit programs: the operating system is always 64-bit.
    FRegistryMode = sizeof(void*) == 8 ? TRegistryMode::Windows64 : TRegistryMode::Windows32;
}

// Fills in the mode only while it is Unloaded and always reports true.
bool TWinRegistry::WinModeLoaded() {
    if (FRegistryMode == TRegistryMode::Unloaded)
        ResetRegistryMode();
    return true;
}

// Each call uses a fresh TWinRegistry with its default settings, so nothing is shared between
// calls.
bool TQuickReg::CreateKey(std::wstring_view l) {
    return TWinRegistry().CreateKey(l);
}
bool TQuickReg::KeyExists(std::wstring_view l) {
    return TWinRegistry().KeyExists(l);
}
bool TQuickReg::DeleteKey(std::wstring_view l) {
    return TWinRegistry().DeleteKey(l);
}
bool TQuickReg::RenameKey(std::wstring_view l, std::wstring_view n) {
    return TWinRegistry().RenameKey(l, n);
}
std::wstring TQuickReg::GetStringValue(std::wstring_view l, std::wstring_view n) {
    return TWinRegistry().GetStringValue(l, n);
}
std::int32_t TQuickReg::GetIntValue(std::wstring_view l, std::wstring_view n) {
    return TWinRegistry().GetIntValue(l, n);
}
bool TQuickReg::GetBoolValue(std::wstring_view l, std::wstring_view n) {
    return TWinRegistry().GetIntValue(l, n) != 0;
}
bool TQuickReg::ValueExists(std::wstring_view l, std::wstring_view n) {
    return TWinRegistry().GetValueExists(l, n);
}
bool TQuickReg::DeleteValue(std::wstring_view l, std::wstring_view n) {
    return TWinRegistry().DeleteValue(l, n);
}

// The write result is not used; success is read back as whether the value exists afterwards.
bool TQuickReg::WriteValue(std::wstring_view l, std::wstring_view n, bool value) {
    TWinRegistry registry;
    registry.WriteIntValue(l, n, value ? 1 : 0);
    return registry.GetValueExists(l, n);
}
bool TQuickReg::WriteValue(std::wstring_view l, std::wstring_view n, std::int32_t value) {
    TWinRegistry registry;
    registry.WriteIntValue(l, n, value);
    return registry.GetValueExists(l, n);
}
bool TQuickReg::WriteValue(std::wstring_view l, std::wstring_view n, std::wstring_view value) {
    TWinRegistry registry;
    registry.WriteStringValue(l, n, value);
    return registry.GetValueExists(l, n);
}

} // namespace vex
