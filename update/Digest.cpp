/*
 * Maps SHA-2 digest object identifiers to hash provider names and wraps one hash object: the
 * constructor opens the provider and a hash from it, Add feeds bytes in any number of calls, and
 * Finish yields the digest.
 */
#include "Digest.h"

#include <string_view>

namespace vex {

LPCWSTR Sha2AlgorithmFor(const char* oid) {
    if (!oid)
        return nullptr;
    const std::string_view id = oid;
    if (id == szOID_NIST_sha256)
        return BCRYPT_SHA256_ALGORITHM;
    if (id == "2.16.840.1.101.3.4.2.2")
        return BCRYPT_SHA384_ALGORITHM;
    if (id == "2.16.840.1.101.3.4.2.3")
        return BCRYPT_SHA512_ALGORITHM;
    return nullptr;
}

TDigest::TDigest(LPCWSTR algorithm) {
    // If either call fails FHash stays empty, so Add returns false and Finish returns an empty
    // digest.
    if (::BCryptOpenAlgorithmProvider(FAlgorithm.put(), algorithm, nullptr, 0) == 0)
        ::BCryptCreateHash(FAlgorithm.get(), FHash.put(), nullptr, 0, nullptr, 0, 0);
}

bool TDigest::Add(const BYTE* data, DWORD size) {
    return FHash && ::BCryptHashData(FHash.get(), const_cast<PUCHAR>(data), size, 0) == 0;
}

std::vector<BYTE> TDigest::Finish() {
    DWORD length = 0, got = 0;
    // The length is asked of the hash itself, so the digest size follows the algorithm chosen.
    if (!FHash || ::BCryptGetProperty(FHash.get(), BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&length),
                                      sizeof length, &got, 0) != 0)
        return {};
    std::vector<BYTE> digest(length);
    if (::BCryptFinishHash(FHash.get(), digest.data(), length, 0) != 0)
        return {};
    return digest;
}

} // namespace vex
