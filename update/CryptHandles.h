/*
 * Traits for UniqueHandle, one per kind of certificate or hash handle: each names the handle type,
 * gives null as its empty value and names the system call that releases it. The aliases below pair
 * each traits struct with UniqueHandle, so every handle kind is released by its own matching call.
 */
#pragma once
// Owners for the handles of the system's certificate and hash functions.
#include "common/WinHandles.h"

#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>

namespace vex {
namespace detail {

struct CertStoreTraits {
    using Type = HCERTSTORE;
    static Type Invalid() noexcept { return nullptr; }
    // Flags 0: the store is closed without forcing certificate contexts taken from it to be freed.
    static void Close(Type store) noexcept { ::CertCloseStore(store, 0); }
};
struct CryptMessageTraits {
    using Type = HCRYPTMSG;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type message) noexcept { ::CryptMsgClose(message); }
};
struct CertificateTraits {
    using Type = PCCERT_CONTEXT;
    static Type Invalid() noexcept { return nullptr; }
    // Contexts are reference counted; this releases one reference.
    static void Close(Type certificate) noexcept { ::CertFreeCertificateContext(certificate); }
};
struct ChainTraits {
    using Type = PCCERT_CHAIN_CONTEXT;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type chain) noexcept { ::CertFreeCertificateChain(chain); }
};
struct HashAlgorithmTraits {
    using Type = BCRYPT_ALG_HANDLE;
    static Type Invalid() noexcept { return nullptr; }
    // The provider is closed separately from hashes made from it; HashTraits destroys those.
    static void Close(Type algorithm) noexcept { ::BCryptCloseAlgorithmProvider(algorithm, 0); }
};
struct HashTraits {
    using Type = BCRYPT_HASH_HANDLE;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type hash) noexcept { ::BCryptDestroyHash(hash); }
};

} // namespace detail

using UniqueCertStore = UniqueHandle<detail::CertStoreTraits>;
using UniqueCryptMessage = UniqueHandle<detail::CryptMessageTraits>;
using UniqueCertificate = UniqueHandle<detail::CertificateTraits>;
using UniqueChain = UniqueHandle<detail::ChainTraits>;
using UniqueHashAlgorithm = UniqueHandle<detail::HashAlgorithmTraits>;
using UniqueHash = UniqueHandle<detail::HashTraits>;

} // namespace vex
