#pragma once
#include <string>

namespace vex {

// The file carries a valid Authenticode signature that the system trusts, and its signer's
// name is publisher. Anything else (unsigned, tampered, another signer, untrusted) is false.
bool SignedByPublisher(const std::wstring& file, const std::wstring& publisher);

} // namespace vex
