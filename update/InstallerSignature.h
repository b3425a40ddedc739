#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vex {

// The largest image the checks read into memory.
inline constexpr std::uint64_t kMaxImageBytes = std::uint64_t{2} << 30;

// The whole file read through a handle the caller holds; none when unreadable or larger than
// maxBytes.
std::optional<std::string> ReadWholeFile(HANDLE file, std::uint64_t maxBytes);

// The file carries a valid Authenticode signature that the system trusts, and its signer's
// name is publisher. Anything else (unsigned, tampered, another signer, untrusted) is false.
// The file is the one open as file, image its bytes read through that handle; path only names it.
bool SignedByPublisher(HANDLE file, const std::wstring& path, std::string_view image,
                       const std::wstring& publisher);
// The same for a file not yet open: it is opened (writers refused) for the check.
bool SignedByPublisher(const std::wstring& file, const std::wstring& publisher);

} // namespace vex
