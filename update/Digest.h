#pragma once
// SHA-2 digests through the system's hash provider.
#include "CryptHandles.h"

#include <vector>

namespace vex {

// The hash provider's name for a digest algorithm's object identifier; none for digests older
// than SHA-256, which are not enough for code about to run.
LPCWSTR Sha2AlgorithmFor(const char* oid);

class TDigest {
public:
    explicit TDigest(LPCWSTR algorithm);
    bool Add(const BYTE* data, DWORD size);
    // Empty when the hash could not be made.
    std::vector<BYTE> Finish();

private:
    UniqueHashAlgorithm FAlgorithm;
    UniqueHash FHash;
};

} // namespace vex
