// What an attacker on the machine or on the network tries against the update: an older signed
// installer, a file swapped between its check and its start, answers without end, a service that
// never answers, a client that will not limit itself to TLS 1.2, and redirects that look absolute.
#include "VersionService.h"

#include "../common/TestSupport.h"
#include "common/Utf.h"
#include "update/HeldInstaller.h"
#include "update/ImageVersion.h"
#include "update/InstallerSignature.h"
#include "update/Vex.Internet.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <winhttp.h>

#include <gtest/gtest.h>

#include <optional>

using updatetest::ServedFile;
using updatetest::SharedService;

namespace {

const vex::TVersion kRunning(1, 2, 1, 0);
// The signer name each installer's signature is checked against.
const wchar_t kPublisher[] = L"Vantrel Software";

// All four timeouts are 1.5 seconds and downloads are capped at 8 << 20 = 8,388,608 bytes, so
// tests that stall or overrun end quickly.
vex::TTransferLimits QuickLimits() {
    vex::TTransferLimits limits;
    limits.ResolveMs = limits.ConnectMs = limits.SendMs = limits.ReceiveMs = 1500;
    limits.MaxDownload = 8u << 20;
    return limits;
}

// Returns an empty string on success and the exception's message on failure, so tests can compare
// the exact failure text.
std::string QueryFailure(const std::wstring& endpoint, const vex::TTransferLimits& limits) {
    vex::TVersion latest;
    try {
        vex::APILoad(latest, L"melodeck", kRunning, endpoint, limits);
        return "";
    } catch (const std::exception& error) {
        return error.what();
    }
}

std::optional<vex::TVersion> VersionOf(const std::string& image) {
    return vex::ImageProductVersion(image);
}

// An absent version prints as "none", so the tables can hold missing versions beside real ones.
std::wstring Text(const std::optional<vex::TVersion>& version) {
    return version ? version->ToString(true) : L"none";
}

} // namespace

TEST(InstallerVersion, IsReadFromTheImagesOwnVersionResource) {
    // The signed test files are made with a test CA; without it being trusted the whole test is
    // skipped.
    if (!updatetest::TestCaTrusted())
        GTEST_SKIP() << "the test files are made with the test CA (scripts/with-test-ca.sh)";
    const struct {
        const wchar_t* File;
        const wchar_t* Version;
    } cases[] = {
        {L"installer-signed.exe", L"1.3.0.0"},         {L"installer-unsigned.exe", L"1.3.0.0"},
        {L"installer-signed-older.exe", L"1.1.0.0"},   {L"installer-signed-same.exe", L"1.2.1.0"},
        {L"installer-signed-no-version.exe", L"none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vex::text::ToUtf8(c.File));
        EXPECT_EQ(Text(VersionOf(testsupport::ReadFileBytes(ServedFile(c.File)))), c.Version);
    }
    EXPECT_EQ(Text(VersionOf(testsupport::ReadFileBytes(testsupport::HelperPath(L"test_child.exe")))),
              L"none")
        << "a program without a version resource";
    const std::string image = testsupport::ReadFileBytes(ServedFile(L"installer-signed.exe"));
    // Prefixes of the image cut at 0, 509, 1018 and so on: each must give either no version or the
    // full right one, never a partial or wrong one.
    for (size_t cut = 0; cut < image.size(); cut += 509) { // cut anywhere: the version or none, in bounds
        const auto version = VersionOf(image.substr(0, cut));
        EXPECT_TRUE(!version || version->ToString(true) == L"1.3.0.0") << cut;
    }
    // The two leading characters alone do not make a readable image: the result is "none".
    EXPECT_EQ(Text(VersionOf("MZ not really a program")), L"none");
}

TEST(HeldInstaller, EachDownloadGetsAFreshFolderOnlyItsOwnerMayEnter) {
    testsupport::ScratchFolder parent;
    auto first = vex::THeldInstaller::InNewFolder(parent.Path());
    const auto second = vex::THeldInstaller::InNewFolder(parent.Path());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->Folder(), second->Folder());
    EXPECT_TRUE(testsupport::PathExists(first->Folder()));
    // InNewFolder makes only the folder; the download creates the file itself.
    EXPECT_FALSE(testsupport::PathExists(first->Path())) << "the file is the download's to create";

    // Nobody but the user (and the system's own administrators, which a platform may add) may enter.
    PACL dacl = nullptr;
    // GetNamedSecurityInfoW allocates the descriptor and dacl points into it, so the descriptor is
    // freed through owner and dacl is only valid while owner lives.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoW(first->Folder().c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, &dacl, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    const vex::UniqueLocalMemory owner(descriptor);
    ASSERT_NE(dacl, nullptr);
    HANDLE token = nullptr;
    ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
    const vex::UniqueKernelHandle tokenOwner(token);
    // 256 bytes for the TOKEN_USER and its SID; if that is too small, GetTokenInformation fails
    // and the assertion stops the test.
    BYTE user[256];
    DWORD size = sizeof user;
    ASSERT_TRUE(::GetTokenInformation(token, TokenUser, user, size, &size));
    bool userAllowed = false;
    // Every ACE is read: ACEs other than access-allowed are skipped, and each allowed one must
    // name the user, LocalSystem or the built-in Administrators.
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        ASSERT_TRUE(::GetAce(dacl, i, &ace));
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        // In an access-allowed ACE the SID is stored inline, beginning at SidStart.
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        LPWSTR text = nullptr;
        ::ConvertSidToStringSidW(sid, &text);
        const vex::UniqueLocalMemory textOwner(text);
        const bool isUser = ::EqualSid(sid, reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
        userAllowed = userAllowed || isUser;
        EXPECT_TRUE(isUser || ::IsWellKnownSid(sid, WinLocalSystemSid) ||
                    ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid))
            << vex::text::ToUtf8(text ? text : L"?") << " may enter";
    }
    // At least one ACE must let the user in, or the owner could not use the folder either.
    EXPECT_TRUE(userAllowed);

    const std::wstring folder = first->Folder();
    // Destroying the holder without Keep removes the unused folder.
    first.reset();
    EXPECT_FALSE(testsupport::PathExists(folder)) << "an unused folder is removed";
}

TEST(HeldInstaller, TheCheckedFileCannotBeReplacedWrittenOrRemovedUntilLetGo) {
    REQUIRE_SERVICE();
    testsupport::ScratchFolder parent;
    const std::wstring other = parent.File(L"other.exe");
    auto installer = vex::THeldInstaller::InNewFolder(parent.Path());
    ASSERT_TRUE(installer);
    const std::wstring path = installer->Path();
    ASSERT_TRUE(vex::DownloadFile(SharedService->Https(L"/files/installer-signed.exe"), path, QuickLimits()));
    // The file is checked through the held handle after Hold, so the check and any later start see
    // the same file.
    ASSERT_TRUE(installer->Hold());
    EXPECT_TRUE(vex::InstallerAcceptable(installer->Handle(), path, kPublisher, kRunning));

    const struct {
        const char* Name;
        bool (*Attack)(const std::wstring& path, const std::wstring& other);
    } attacks[] = {
        {"replace",
         [](const std::wstring& p, const std::wstring& o) {
             return ::MoveFileExW(o.c_str(), p.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
         }},
        {"delete",
         [](const std::wstring& p, const std::wstring&) { return ::DeleteFileW(p.c_str()) != FALSE; }},
        {"rename away",
         [](const std::wstring& p, const std::wstring&) {
             return ::MoveFileExW(p.c_str(), (p + L".moved").c_str(), 0) != FALSE;
         }},
        {"open for writing",
         [](const std::wstring& p, const std::wstring&) {
             // All three share flags are asked for, so only the holder's own share mode can refuse
             // the open.
             const vex::UniqueFileHandle file(::CreateFileW(
                 p.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                 OPEN_EXISTING, 0, nullptr));
             return static_cast<bool>(file);
         }},
        {"open for deleting",
         [](const std::wstring& p, const std::wstring&) {
             const vex::UniqueFileHandle file(
                 ::CreateFileW(p.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr));
             return static_cast<bool>(file);
         }},
    };
    for (const auto& a : attacks) {
        SCOPED_TRACE(a.Name);
        // other.exe is copied in again before each attempt, so a replacement that worked would
        // still find it, and each round starts the same.
        ASSERT_TRUE(::CopyFileW(ServedFile(L"installer-other-signer.exe").c_str(), other.c_str(), FALSE));
        EXPECT_FALSE(a.Attack(path, other));
        // The held file's bytes must still equal the served signed installer after each attempt.
        EXPECT_EQ(testsupport::ReadFileBytes(path),
                  testsupport::ReadFileBytes(ServedFile(L"installer-signed.exe")));
    }
    EXPECT_TRUE(vex::InstallerAcceptable(installer->Handle(), path, kPublisher, kRunning));

    // The control: once let go (kept), the same replacement succeeds.
    installer->Keep();
    installer.reset();
    EXPECT_TRUE(::MoveFileExW(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    ::DeleteFileW(path.c_str());
    ::RemoveDirectoryW(path.substr(0, path.rfind(L'\\')).c_str());
}

TEST(HeldInstaller, TheFolderCannotBeMovedAsideForALinkWhileTheDownloadIsMadeAndChecked) {
    testsupport::ScratchFolder parent;
    auto installer = vex::THeldInstaller::InNewFolder(parent.Path());
    ASSERT_TRUE(installer);
    const std::wstring folder = installer->Folder(), aside = folder + L".aside";
    // The folder cannot be moved aside even before the download exists, while the holder lives.
    EXPECT_FALSE(::MoveFileExW(folder.c_str(), aside.c_str(), 0)) << "moved away while held";
    // The download itself goes in as before.
    testsupport::WriteFileBytes(installer->Path(), "downloaded");
    EXPECT_TRUE(installer->Hold());

    // The control: let go (kept), the same move succeeds.
    installer->Keep();
    installer.reset();
    EXPECT_TRUE(::MoveFileExW(folder.c_str(), aside.c_str(), 0));
}

TEST(HeldInstaller, ALinkPutInTheDownloadsPlaceIsNotHeld) {
    testsupport::ScratchFolder parent;
    auto installer = vex::THeldInstaller::InNewFolder(parent.Path());
    ASSERT_TRUE(installer);
    const std::wstring target = parent.File(L"elsewhere.exe");
    testsupport::WriteFileBytes(target,
                                testsupport::ReadFileBytes(testsupport::HelperPath(L"test_child.exe")));
    // Symbolic links may need a privilege the test lacks, so a failed creation skips the test
    // rather than failing it.
    if (!::CreateSymbolicLinkW(installer->Path().c_str(), target.c_str(), 0))
        GTEST_SKIP() << "no symbolic links here (" << ::GetLastError() << ")";
    // Hold refuses a link in the file's place, even though its target is a real program.
    EXPECT_FALSE(installer->Hold());
    ::DeleteFileW(installer->Path().c_str());

    // The same path with a plain file in it is held, which shows the refusal came from the link.
    testsupport::WriteFileBytes(installer->Path(), "a plain file");
    EXPECT_TRUE(installer->Hold()) << "the control";
}

TEST(HeldInstaller, OnlyTheHeldFilesOwnNewerVersionAndSignatureAreAccepted) {
    REQUIRE_SERVICE();
    const struct {
        const wchar_t* File;
        bool Accepted;
    } cases[] = {
        {L"installer-signed.exe", true},
        {L"installer-signed-older.exe", false}, // the rollback: genuinely signed, older
        {L"installer-signed-same.exe", false},
        {L"installer-signed-no-version.exe", false},
        {L"installer-unsigned.exe", false},
        {L"installer-tampered.exe", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vex::text::ToUtf8(c.File));
        // Every case gets a fresh parent and holder, so one file's result cannot affect the next.
        testsupport::ScratchFolder parent;
        auto installer = vex::THeldInstaller::InNewFolder(parent.Path());
        ASSERT_TRUE(installer);
        ASSERT_TRUE(vex::DownloadFile(SharedService->Https(std::wstring(L"/files/") + c.File),
                                      installer->Path(), QuickLimits()));
        ASSERT_TRUE(installer->Hold());
        EXPECT_EQ(vex::InstallerAcceptable(installer->Handle(), installer->Path(), kPublisher, kRunning),
                  c.Accepted);
        const std::wstring folder = installer->Folder();
        installer.reset();
        // After reset, the file and folder are gone whether the file was accepted or refused.
        EXPECT_FALSE(testsupport::PathExists(folder)) << "file and folder go with the holder";
    }
}

TEST(TransferLimits, AnswersWithoutEndAreCutOff) {
    REQUIRE_SERVICE();
    // Default limits apply here: the version query's answer has its own bound, apart from
    // MaxDownload.
    EXPECT_EQ(QueryFailure(SharedService->Https(L"/endless"), vex::TTransferLimits()),
              "The answer is too long")
        << "the version answer is bounded at 64 KiB";
    testsupport::ScratchFolder folder;
    const std::wstring target = folder.File(L"setup.exe");
    // A download cut off by the limit leaves no partial file behind.
    EXPECT_FALSE(vex::DownloadFile(SharedService->Https(L"/endless"), target, QuickLimits()));
    EXPECT_FALSE(testsupport::PathExists(target));

    const std::wstring installer = SharedService->Https(L"/files/installer-signed.exe");
    auto limits = QuickLimits();
    // MaxDownload is set to the file's exact size: equal passes and one byte less fails, so the
    // cap counts the last byte as allowed.
    limits.MaxDownload = testsupport::ReadFileBytes(ServedFile(L"installer-signed.exe")).size();
    EXPECT_TRUE(vex::DownloadFile(installer, target, limits)) << "exactly at the limit";
    limits.MaxDownload -= 1;
    EXPECT_FALSE(vex::DownloadFile(installer, target, limits)) << "one byte over it";
    EXPECT_FALSE(testsupport::PathExists(target));
}

TEST(TransferLimits, AServiceThatNeverAnswersIsGivenUp) {
    REQUIRE_SERVICE();
    // Any non-empty message passes: with 1.5-second timeouts the exact failure text is left open.
    EXPECT_NE(QueryFailure(SharedService->Https(L"/stall"), QuickLimits()), "");
    testsupport::ScratchFolder folder;
    EXPECT_FALSE(
        vex::DownloadFile(SharedService->Https(L"/stall"), folder.File(L"setup.exe"), QuickLimits()));
    EXPECT_FALSE(testsupport::PathExists(folder.File(L"setup.exe")));
}

TEST(TransferLimits, AnAnswerThatTricklesInIsCutOffAsAWhole) {
    REQUIRE_SERVICE();
    auto limits = QuickLimits();
    // AnswerMs and DownloadMs bound the whole answer at 3 seconds, so an answer that keeps sending
    // small pieces is still ended.
    limits.AnswerMs = limits.DownloadMs = 3000;
    EXPECT_EQ(QueryFailure(SharedService->Https(L"/trickle"), limits), "The answer takes too long");
    testsupport::ScratchFolder folder;
    EXPECT_FALSE(vex::DownloadFile(SharedService->Https(L"/trickle"), folder.File(L"setup.exe"), limits));
    EXPECT_FALSE(testsupport::PathExists(folder.File(L"setup.exe")));
}

namespace {

// Set before each round: RefuseOneOption is a plain function pointer with no context, so it reads
// the option to refuse from here.
DWORD RefusedOption = 0;

// Fails only the chosen option with ERROR_WINHTTP_INVALID_OPTION and passes every other one on to
// WinHttpSetOption unchanged.
BOOL WINAPI RefuseOneOption(void* handle, DWORD option, void* buffer, DWORD size) {
    if (option == RefusedOption) {
        ::SetLastError(ERROR_WINHTTP_INVALID_OPTION);
        return FALSE;
    }
    return ::WinHttpSetOption(handle, option, buffer, size);
}

} // namespace

TEST(TransferLimits, AClientThatRefusesTls12OnlyFailsTheRequest) {
    REQUIRE_SERVICE();
    const std::wstring newer = SharedService->Answer(L"9.0", L"");
    const std::wstring installer = SharedService->Https(L"/files/installer-signed.exe");
    testsupport::ScratchFolder folder;
    const std::wstring target = folder.File(L"setup.exe");
    auto limits = QuickLimits();
    // Without a replacement setter, both the query and the download succeed, so any later failure
    // comes from the refused option alone.
    ASSERT_EQ(QueryFailure(newer, limits), "") << "the control: every option accepted";
    ASSERT_TRUE(vex::DownloadFile(installer, target, limits));

    limits.SetOption = RefuseOneOption;
    // Refusing either the secure-protocols option or the redirect policy must fail both the query
    // and the download, and leave no file.
    for (const DWORD option :
         {DWORD{WINHTTP_OPTION_SECURE_PROTOCOLS}, DWORD{WINHTTP_OPTION_REDIRECT_POLICY}}) {
        SCOPED_TRACE(option);
        RefusedOption = option;
        EXPECT_NE(QueryFailure(newer, limits), "");
        EXPECT_FALSE(vex::DownloadFile(installer, target, limits)) << "not even by the second way";
        EXPECT_FALSE(testsupport::PathExists(target));
    }
}

TEST(RedirectTargets, AreReadAsAddressesNotAsText) {
    REQUIRE_SERVICE();
    testsupport::ScratchFolder folder;
    const std::wstring target = folder.File(L"setup.exe");
    const std::string expected = testsupport::ReadFileBytes(ServedFile(L"installer-signed.exe"));
    // Each Location is sent through the service's redirect route, URL-encoded, and Followed says
    // whether the download must go on to the file.
    const struct {
        const char* Name;
        std::wstring Location;
        bool Followed;
    } cases[] = {
        {"relative, a \"://\" in its query", L"/files/installer-signed.exe?from=https://elsewhere.example/",
         true},
        {"relative to the folder", L"files/installer-signed.exe?next=https://x", true},
        {"absolute https", SharedService->Https(L"/files/installer-signed.exe?a=1"), true},
        {"absolute, another scheme", L"ftp://127.0.0.1/files/installer-signed.exe", false},
        {"absolute plain http", SharedService->Http(L"/files/installer-signed.exe"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ::DeleteFileW(target.c_str());
        EXPECT_EQ(
            vex::DownloadFile(SharedService->Https(L"/redirect?to=" + updatetest::UrlEncode(c.Location)),
                              target, QuickLimits()),
            c.Followed);
        if (c.Followed) {
            // A followed redirect must deliver exactly the signed installer's bytes.
            EXPECT_EQ(testsupport::ReadFileBytes(target), expected);
        }
    }
}
