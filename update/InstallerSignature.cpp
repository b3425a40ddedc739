/*
 * Decides whether a program file carries an Authenticode signature by a given publisher.
 * SignedByPublisher first takes WinVerifyTrust's verdict, then repeats the work on the bytes read
 * through the same handle. It takes the PKCS #7 blob from the certificate table after the digest
 * ranges and finds the signer in the blob's own store. It checks the signer's signature over the
 * authenticated attributes and their digest of the signed content, and recomputes the image digest
 * that the content names. Finally the signer's chain must be valid for code signing, and its
 * display name must equal the publisher. Any failed step yields false.
 */
#include "InstallerSignature.h"

#include "CryptHandles.h"
#include "Digest.h"
#include "ImageDigestRanges.h"

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vex {
namespace {

using Bytes = std::vector<BYTE>;
constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

bool SystemTrustsSignature(HANDLE file, const std::wstring& path) {
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof fileInfo;
    fileInfo.pcwszFilePath = path.c_str();
    fileInfo.hFile = file;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // No UI and no revocation check; the file is named by both path and handle.
    const LONG result = ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // The second call only releases the state the verify call opened; its result is ignored, and
    // the verdict is the first result.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return result == ERROR_SUCCESS;
}

Bytes MessageParam(HCRYPTMSG message, DWORD type) {
    DWORD size = 0;
    // Two calls: the first gets the size, the second fills the buffer. Any failure gives an empty
    // vector.
    if (!::CryptMsgGetParam(message, type, 0, nullptr, &size))
        return {};
    Bytes value(size);
    if (!::CryptMsgGetParam(message, type, 0, value.data(), &size))
        return {};
    // The second call may report fewer bytes than the first.
    value.resize(size);
    return value;
}

// Decodes into an allocation of the system's, freed with LocalFree.
template <typename T> const T* Decode(LPCSTR type, const BYTE* data, DWORD size, UniqueLocalMemory& owner) {
    void* decoded = nullptr;
    DWORD decodedSize = 0;
    if (!::CryptDecodeObjectEx(X509_ASN_ENCODING, type, data, size, CRYPT_DECODE_ALLOC_FLAG, nullptr,
                               &decoded, &decodedSize))
        return nullptr;
    // The owner frees the allocation, so the returned pointer is valid only while the owner still
    // holds it.
    owner.reset(decoded);
    return static_cast<const T*>(decoded);
}

// The embedded PKCS #7 signature, the certificates it carries and its (first) signer.
struct TEmbeddedSignature {
    UniqueCertStore Store;
    UniqueCryptMessage Message;
    Bytes SignerInfo;
    UniqueCertificate Signer;

    // Reinterprets the bytes of SignerInfo. This is valid only after OpenSignature has checked
    // that there are at least sizeof(CMSG_SIGNER_INFO) of them.
    const CMSG_SIGNER_INFO& Info() const {
        return *reinterpret_cast<const CMSG_SIGNER_INFO*>(SignerInfo.data());
    }
};

// The first entry of the certificate table: a WIN_CERTIFICATE holding PKCS #7 signed data.
std::optional<std::string_view> SignatureBlob(std::string_view image) {
    const auto ranges = AuthenticodeDigestRanges(image);
    if (!ranges)
        return std::nullopt;
    // The certificate table must end the file, so whatever follows the last digest range is the
    // table. An unsigned image leaves it empty, which gives none.
    const std::string_view table = image.substr(ranges->back().Offset + ranges->back().Size);
    constexpr std::size_t kHeader = 8;
    if (table.size() <= kHeader)
        return std::nullopt;
    WIN_CERTIFICATE header{};
    // The 8-byte header (length, revision, type) is copied rather than cast, so alignment does not
    // matter.
    std::memcpy(&header, table.data(), kHeader);
    if (header.wCertificateType != WIN_CERT_TYPE_PKCS_SIGNED_DATA || header.dwLength <= kHeader ||
        header.dwLength > table.size())
        return std::nullopt;
    // dwLength counts the header, so 0x1008 leaves a blob of 0x1000 bytes.
    return table.substr(kHeader, header.dwLength - kHeader);
}

bool OpenSignature(std::string_view image, TEmbeddedSignature& signature) {
    const auto blob = SignatureBlob(image);
    if (!blob)
        return false;
    CRYPT_DATA_BLOB data{static_cast<DWORD>(blob->size()),
                         reinterpret_cast<BYTE*>(const_cast<char*>(blob->data()))};
    // Opens the blob as binary PKCS #7 signed data and fills both the certificate store handle and
    // the message handle.
    if (!::CryptQueryObject(CERT_QUERY_OBJECT_BLOB, &data, CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED,
                            CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr,
                            signature.Store.put(), signature.Message.put(), nullptr))
        return false;
    signature.SignerInfo = MessageParam(signature.Message.get(), CMSG_SIGNER_INFO_PARAM);
    if (signature.SignerInfo.size() < sizeof(CMSG_SIGNER_INFO))
        return false;
    // The signer's certificate is looked up by issuer and serial number, and only in the store
    // carried by the signature.
    CERT_INFO wanted{};
    wanted.Issuer = signature.Info().Issuer;
    wanted.SerialNumber = signature.Info().SerialNumber;
    signature.Signer.reset(::CertFindCertificateInStore(signature.Store.get(), kEncoding, 0,
                                                        CERT_FIND_SUBJECT_CERT, &wanted, nullptr));
    return static_cast<bool>(signature.Signer);
}

// The signer's key signed the attributes, and the attributes' message digest is that of the
// signed content (the DER value of the indirect data, without its own tag and length).
bool SignatureCoversContent(const TEmbeddedSignature& signature, const Bytes& content) {
    // Checks the signer's signature with the public key of the certificate found in OpenSignature.
    if (!::CryptMsgControl(signature.Message.get(), 0, CMSG_CTRL_VERIFY_SIGNATURE,
                           signature.Signer.get()->pCertInfo))
        return false;
    const LPCWSTR algorithm = Sha2AlgorithmFor(signature.Info().HashAlgorithm.pszObjId);
    // A null algorithm, or content too short for a DER header, ends the check.
    if (!algorithm || content.size() < 2)
        return false;
    // Skips the DER tag and length. A short-form length such as 30 45 gives 2 bytes, and a long
    // form such as 30 82 01 23 gives 2 + 2 = 4.
    size_t header = 2;
    if (content[1] & 0x80)
        header += content[1] & 0x7f;
    // Content that is nothing but a header fails.
    if (header >= content.size())
        return false;
    TDigest digester(algorithm);
    digester.Add(content.data() + header, static_cast<DWORD>(content.size() - header));
    const Bytes digest = digester.Finish();

    const CRYPT_ATTRIBUTES& attributes = signature.Info().AuthAttrs;
    // The first message-digest attribute with exactly one value decides the result; message-digest
    // attributes with any other count are skipped.
    for (DWORD i = 0; i < attributes.cAttr; ++i) {
        const CRYPT_ATTRIBUTE& attribute = attributes.rgAttr[i];
        if (std::strcmp(attribute.pszObjId, szOID_PKCS_9_MESSAGE_DIGEST) != 0 || attribute.cValue != 1)
            continue;
        UniqueLocalMemory owner;
        const auto* stated = Decode<CRYPT_DATA_BLOB>(X509_OCTET_STRING, attribute.rgValue[0].pbData,
                                                     attribute.rgValue[0].cbData, owner);
        return stated && !digest.empty() && stated->cbData == digest.size() &&
               std::memcmp(stated->pbData, digest.data(), digest.size()) == 0;
    }
    return false;
}

// The signed content names the digest of the program image, which must be this file's.
bool ImageDigestMatches(std::string_view image, const Bytes& content) {
    UniqueLocalMemory owner;
    const auto* indirect = Decode<SPC_INDIRECT_DATA_CONTENT>(SPC_INDIRECT_DATA_CONTENT_STRUCT, content.data(),
                                                             static_cast<DWORD>(content.size()), owner);
    if (!indirect || !indirect->Data.pszObjId ||
        std::strcmp(indirect->Data.pszObjId, SPC_PE_IMAGE_DATA_OBJID) != 0)
        return false;
    // The image digest's algorithm comes from the indirect data and may differ from the signer's.
    const LPCWSTR algorithm = Sha2AlgorithmFor(indirect->DigestAlgorithm.pszObjId);
    if (!algorithm)
        return false;
    const auto ranges = AuthenticodeDigestRanges(image);
    if (!ranges)
        return false;
    TDigest digester(algorithm);
    // Hashes the ranges in file order, skipping the checksum, the certificate directory entry and
    // the table.
    for (const TByteRange& range : *ranges)
        digester.Add(reinterpret_cast<const BYTE*>(image.data() + range.Offset),
                     static_cast<DWORD>(range.Size));
    const Bytes digest = digester.Finish();
    return !digest.empty() && indirect->Digest.cbData == digest.size() &&
           std::memcmp(indirect->Digest.pbData, digest.data(), digest.size()) == 0;
}

// A chain for code signing up to a root the system trusts, with no fault anywhere.
bool SignerTrustedForCodeSigning(const TEmbeddedSignature& signature) {
    // The chain is built with the default engine at the current time and may draw on the
    // signature's own store. It must be valid for the code-signing usage.
    LPSTR usage = const_cast<LPSTR>(szOID_PKIX_KP_CODE_SIGNING);
    CERT_CHAIN_PARA para{};
    para.cbSize = sizeof para;
    para.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    para.RequestedUsage.Usage.cUsageIdentifier = 1;
    para.RequestedUsage.Usage.rgpszUsageIdentifier = &usage;
    UniqueChain chain;
    if (!::CertGetCertificateChain(nullptr, signature.Signer.get(), nullptr, signature.Store.get(), &para, 0,
                                   nullptr, chain.put()))
        return false;
    // CERT_TRUST_NO_ERROR means no error bit is set anywhere in the chain.
    return chain.get()->TrustStatus.dwErrorStatus == CERT_TRUST_NO_ERROR;
}

std::wstring SimpleName(PCCERT_CONTEXT certificate) {
    wchar_t text[512]{};
    ::CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, text, 512);
    return text;
}

} // namespace

std::optional<std::string> ReadWholeFile(HANDLE file, std::uint64_t maxBytes) {
    LARGE_INTEGER size{};
    // Files larger than maxBytes are refused before any memory is allocated.
    if (!::GetFileSizeEx(file, &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > maxBytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Explicit offsets: whatever moved the handle's file pointer does not matter.
        OVERLAPPED at{};
        // The 64-bit offset is split into low and high words.
        at.Offset = static_cast<DWORD>(done);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(done) >> 32);
        // Reads at most 1 MiB at a time; for example, 2.5 MiB takes reads of 1, 1 and 0.5 MiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD got = 0;
        // A read of zero bytes before the end means the file has shrunk, and the result is none.
        if (!::ReadFile(file, bytes.data() + done, chunk, &got, &at) || got == 0)
            return std::nullopt;
        done += got;
    }
    return bytes;
}

bool SignedByPublisher(HANDLE file, const std::wstring& path, std::string_view image,
                       const std::wstring& publisher) {
    // An empty publisher fails before any work is done.
    if (publisher.empty() || !SystemTrustsSignature(file, path))
        return false;
    // The system's verdict alone is not enough where its verifier skips parts of the work (Wine
    // checks neither the image digest nor the root): each part is checked here as well, on the
    // bytes read through the caller's handle.
    TEmbeddedSignature signature;
    if (!OpenSignature(image, signature))
        return false;
    // The signed content is the DER indirect data that both the attribute check and the image
    // check read.
    const Bytes content = MessageParam(signature.Message.get(), CMSG_CONTENT_PARAM);
    // The checks short-circuit, so the first failure ends the evaluation and later checks do not
    // run.
    return SignatureCoversContent(signature, content) && ImageDigestMatches(image, content) &&
           SignerTrustedForCodeSigning(signature) && SimpleName(signature.Signer.get()) == publisher;
}

bool SignedByPublisher(const std::wstring& file, const std::wstring& publisher) {
    // Sharing read access only refuses writers while the handle is held. This way WinVerifyTrust
    // and the repeated checks see the same bytes.
    const UniqueFileHandle held(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held)
        return false;
    const auto image = ReadWholeFile(held.get(), kMaxImageBytes);
    return image && SignedByPublisher(held.get(), file, *image, publisher);
}

} // namespace vex
