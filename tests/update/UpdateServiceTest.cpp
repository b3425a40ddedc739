// The version query, the installer download and the signature check against the local version
// service over real HTTPS (certificate and host name checked), and the main window's update
// dialogue end to end: what is started, and everything that must never start anything.
#include "VersionService.h"

#include "common/Utf.h"
#include "common/Vex.ShellFolders.h"
#include "settings/Vex.IniSettings.h"
#include "../shell/ShellTestSupport.h"
#include "shell/ShellEnvironment.h"
#include "update/InstallerSignature.h"
#include "update/Vex.Internet.h"

using updatetest::VersionService;

namespace {

const vex::TVersion kCurrent(1, 2, 1, 0);
// The publisher name the signature check is asked for; an installer must carry exactly this signer
// to be accepted.
const wchar_t kPublisher[] = L"Vantrel Software";
// The prompt expected from the main window when a newer version is offered; message box texts are
// compared with it character for character.
const wchar_t kNewVersion[] =
    L"There is a new version of Melodeck avalabile on the server. Do you wish to download "
    L"It now? The app will close to update";
// The second prompt, shown after a download or check fails; the tests answer no to it, so no
// website is opened.
const wchar_t kFailed[] = L"The download failed. Open the website?";

// Alias of the shared service pointer, which stays null when the test CA is not trusted, since the
// global environment creates the service only then.
VersionService*& Service = updatetest::SharedService;

// Short time-outs and a small download limit, so that stalled and endless services are given up
// on soon; the stand-in installers are far smaller than the limit.
vex::TTransferLimits QuickLimits() {
    vex::TTransferLimits limits;
    // Each phase of a transfer, from name resolution to receiving, gets 1500 ms.
    limits.ResolveMs = limits.ConnectMs = limits.SendMs = limits.ReceiveMs = 1500;
    // 8 << 20 bytes, that is 8 MiB.
    limits.MaxDownload = 8u << 20;
    return limits;
}

std::wstring TestFile(const std::wstring& name) {
    // Served files lie in update-service\files beside the test program, so their bytes can be
    // compared with what was downloaded.
    return updatetest::ServedFile(name);
}

// The error text of the query, or "" when it succeeded.
std::string QueryFailure(const std::wstring& endpoint, const vex::TVersion& current = kCurrent) {
    vex::TVersion latest;
    // APILoad reports every failure by throwing, so the exception text is all that is returned,
    // and a success gives the empty string.
    try {
        vex::APILoad(latest, L"melodeck", current, endpoint);
        return "";
    } catch (const std::exception& error) {
        return error.what();
    }
}

} // namespace

// The /echo endpoint answers so that the query fails with the request's content type and body,
// joined by "|", as its message; QueryFailure therefore returns exactly what was sent.
TEST(VersionQuery, SendsExactlyTheDocumentedBody) {
    REQUIRE_SERVICE();
    EXPECT_EQ(QueryFailure(Service->Https(L"/echo")),
              R"(application/json|{"mode":"getversion","app":"melodeck","client-version":"1.2.1.0"})");
    // A default-constructed TVersion is the empty version here.
    EXPECT_EQ(QueryFailure(Service->Https(L"/echo"), vex::TVersion()),
              R"(application/json|{"mode":"getversion","app":"melodeck"})")
        << "an empty current version leaves the member out";
}

TEST(VersionQuery, ComparesTheServicesVersionPartByPart) {
    REQUIRE_SERVICE();
    const std::wstring url = Service->Https(L"/files/installer-signed.exe");
    const struct {
        const wchar_t* Version;
        bool Newer;
    } cases[] = {{L"1.2.1", false},  {L"1.2.1.0", false}, {L"1.2.0.9", false}, {L"1.1", false},
                 {L"1.2.1.1", true}, {L"1.3", true},      {L"1.10", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Version);
        vex::TVersion latest;
        ASSERT_NO_THROW(vex::APILoad(latest, L"melodeck", kCurrent, Service->Answer(c.Version, url)));
        EXPECT_EQ(latest.NewerThan(kCurrent), c.Newer);
        // The answer's updateurl member comes back unchanged as the download link.
        EXPECT_EQ(latest.GetDownloadLink("updateurl"), url);
    }
}

TEST(VersionQuery, FailsOnAnythingButAGoodAnswerFromTheTrustedService) {
    REQUIRE_SERVICE();
    const std::wstring newer = Service->Answer(L"9.0", L"");
    // Each case names an endpoint and the expected error text; several reach the trusted answer by
    // another route, which must fail where the direct query at the end succeeds.
    const struct {
        const char* Name;
        std::wstring Endpoint;
        std::string Error; // "" when any error will do
    } cases[] = {
        {"refused", Service->Https(L"/refuse?message=Not%20today"), "Not today"},
        {"not JSON", Service->Https(L"/raw?body=%7B"), "The version service sent no JSON object."},
        {"not an object", Service->Https(L"/raw?body=%5B%5D"), "The version service sent no JSON object."},
        {"result not Boolean",
         Service->Https(L"/raw?body=" + updatetest::UrlEncode(LR"({"result":"yes","version":"9"})")),
         "The version service sent no result."},
        {"no version", Service->Https(L"/raw?body=" + updatetest::UrlEncode(LR"({"result":true})")),
         "The version service sent no version."},
        {"version not text",
         Service->Https(L"/raw?body=" + updatetest::UrlEncode(LR"({"result":true,"version":9})")),
         "The version service sent no version."},
        {"unreadable version", Service->Answer(L"1.x", L""), ""},
        {"error status", Service->Https(L"/status/500"), "HTTP status 500"},
        {"redirect not followed", Service->Https(L"/redirect?to=" + updatetest::UrlEncode(newer)),
         "HTTP status 302"},
        {"plain http", Service->Http(L"/answer?version=9.0"), "Not an https address"},
        // Wine reports both as a secure-channel error, Windows by their own codes: any error will do.
        {"certificate of nobody's", Service->Untrusted(L"/answer?version=9.0"), ""},
        {"name not on the certificate", L"https://localhost:" + newer.substr(newer.rfind(L':') + 1), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string error = QueryFailure(c.Endpoint);
        EXPECT_FALSE(error.empty()) << "the query succeeded";
        if (!c.Error.empty()) {
            EXPECT_EQ(error, c.Error);
        }
    }
    // The control shows that the failures above come from the route taken, not from the answer
    // itself.
    EXPECT_EQ(QueryFailure(newer), "") << "the control: the same answer from the trusted service";
}

TEST(InstallerDownload, FetchesOnlyOverHttpsFromTheTrustedService) {
    REQUIRE_SERVICE();
    testsupport::ScratchFolder folder;
    const std::wstring target = folder.File(L"setup.exe");
    const std::wstring good = Service->Https(L"/files/installer-signed.exe");

    ASSERT_TRUE(vex::DownloadFile(good, target));
    EXPECT_EQ(testsupport::ReadFileBytes(target),
              testsupport::ReadFileBytes(TestFile(L"installer-signed.exe")));
    ASSERT_TRUE(vex::DownloadFile(Service->Https(L"/redirect?to=" + updatetest::UrlEncode(good)), target))
        << "a redirect within https is followed";

    const struct {
        const char* Name;
        std::wstring Url;
    } refused[] = {
        {"missing file (404 page)", Service->Https(L"/files/missing.exe")},
        {"plain http", Service->Http(L"/files/installer-signed.exe")},
        {"redirect to http", Service->Https(L"/redirect?to=" + updatetest::UrlEncode(Service->Http(
                                                                   L"/files/installer-signed.exe")))},
        {"certificate of nobody's", Service->Untrusted(L"/files/installer-signed.exe")},
    };
    // The same target path is reused throughout, so it still holds the installer from the
    // successful downloads when the first refused case runs.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(vex::DownloadFile(c.Url, target));
        // This therefore checks that a failure removes an existing target, not merely that nothing
        // new was written.
        EXPECT_FALSE(testsupport::PathExists(target)) << "a failed download leaves no file";
    }
}

TEST(InstallerSignature, OnlyThePublishersIntactSignatureCounts) {
    // The accepted cases depend on the test CA being trusted, so the test is skipped otherwise.
    if (!updatetest::TestCaTrusted())
        GTEST_SKIP() << "the test CA is not trusted in this run (scripts/with-test-ca.sh)";
    const struct {
        const wchar_t* File;
        const wchar_t* Publisher;
        bool Accepted;
    } cases[] = {
        {L"installer-signed.exe", kPublisher, true},
        {L"installer-other-signer.exe", kPublisher, false},
        {L"installer-other-signer.exe", L"Another Software Maker", true}, // valid, just not ours
        {L"installer-impostor.exe", kPublisher, false},                   // our name, nobody's CA
        {L"installer-tampered.exe", kPublisher, false},
        {L"installer-unsigned.exe", kPublisher, false},
        {L"installer-signed.exe", L"", false},
    };
    // The other signer's installer is accepted under its own name, so its refusal above is by
    // name; the impostor has the expected name under an untrusted CA, the tampered file's
    // signature no longer matches, and an empty name accepts nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << vex::text::ToUtf8(c.File) << " for " << vex::text::ToUtf8(c.Publisher));
        EXPECT_EQ(vex::SignedByPublisher(TestFile(c.File), c.Publisher), c.Accepted);
    }
}

namespace {

// The main window with the real update service pointed at the local one; installers are really
// started (they log how), the program's end is only recorded, and %TEMP% is a scratch folder.
class UpdateOverHttps : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        REQUIRE_SERVICE();
        // The old TEMP is kept for TearDown; the scratch TEMP then receives the downloaded
        // installers that Downloads() lists.
        FOldTemp = vex::EnvironmentVariable(L"TEMP");
        ::SetEnvironmentVariableW(L"TEMP", Temp.Path().c_str());
        ::SetEnvironmentVariableW(L"MD_UPDATE_INSTALLER_LOG", Temp.File(L"installer.log").c_str());
        auto options = Options();
        // The root address is set first; Query is then replaced so each call reads Endpoint at
        // that moment, letting a test choose the answer just before DoUpdateCheck.
        options.Updates = melodeck::UpdateServiceAt(Service->Https(L"/"), kPublisher, QuickLimits());
        options.Updates.Query = [this] {
            return melodeck::UpdateServiceAt(Endpoint, kPublisher, QuickLimits()).Query();
        };
        // The original starter is kept and called last, so the installer really runs after the
        // wrapper has recorded it.
        auto start = options.Updates.StartInstaller;
        // Before starting, the wrapper tries to put another signer's file over the checked
        // installer, copying it beside it and then moving it into place; SwapRefused is true when
        // either step fails, and the copy is deleted either way.
        options.Updates.StartInstaller = [this, start](const std::wstring& file) {
            Started.push_back(file);
            // The attack between the checks and the start: another signer's file put in place.
            SwapRefused = !::CopyFileW(TestFile(L"installer-other-signer.exe").c_str(),
                                       (file + L".swap").c_str(), FALSE) ||
                          !::MoveFileExW((file + L".swap").c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING);
            ::DeleteFileW((file + L".swap").c_str());
            return start(file);
        };
        // The program's end is only recorded, so the test process keeps running after an update.
        options.EndProcess = [this] { Ended = true; };
        // The daily check stays off: its own prompt would join the test's.
        vex::TSettingsManager(Data.File(L"settings.ini")).WriteValue(L"app", L"check-updates", false);
        Form = std::make_unique<melodeck::TMainForm>(options);
        Form->Show();
    }
    void TearDown() override {
        ShellFixture::TearDown();
        // TEMP is restored only when it had a value before; otherwise it keeps the scratch path.
        if (!FOldTemp.empty())
            ::SetEnvironmentVariableW(L"TEMP", FOldTemp.c_str());
    }
    // Names, not paths, of entries in the scratch TEMP beginning with updateinstall_, such as the
    // per-download folders; an empty list means nothing was left behind.
    std::vector<std::wstring> Downloads() {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found{};
        HANDLE search = ::FindFirstFileW(Temp.File(L"updateinstall_*").c_str(), &found);
        // FindFirstFileW gives INVALID_HANDLE_VALUE when nothing matches, which leaves the list
        // empty.
        if (search != INVALID_HANDLE_VALUE) {
            do
                names.push_back(found.cFileName);
            while (::FindNextFileW(search, &found));
            ::FindClose(search);
        }
        return names;
    }

    testsupport::ScratchFolder Temp;
    // The query address read by the replaced Query; each test sets it before DoUpdateCheck.
    std::wstring Endpoint;
    // Every path handed to StartInstaller, in call order.
    std::vector<std::wstring> Started;
    bool Ended = false;
    // Set by each StartInstaller call; true means putting the other signer's file in place did not
    // go through.
    bool SwapRefused = false;

private:
    std::wstring FOldTemp;
};

} // namespace

TEST_F(UpdateOverHttps, AVerifiedInstallerIsStartedWithTheArgumentAndTheProgramEnds) {
    Endpoint = Service->Answer(L"1.3", Service->Https(L"/files/installer-signed.exe"));
    // One yes for the single expected prompt.
    uitest::MessageBoxAnswers answers({IDYES});
    Form->DoUpdateCheck(false);
    EXPECT_EQ(answers.Texts, std::vector<std::wstring>{kNewVersion});
    ASSERT_EQ(Started.size(), 1u);
    EXPECT_TRUE(Ended);
    // Browser is expected null once the update has ended the program, whereas the refusal test
    // expects it non-null.
    EXPECT_EQ(Form->Browser, nullptr);
    EXPECT_TRUE(SwapRefused) << "the checked file was replaced before its start";
    // The started file must still hold the signed installer's bytes, so the other signer's copy
    // never took its place.
    EXPECT_EQ(testsupport::ReadFileBytes(Started[0]),
              testsupport::ReadFileBytes(TestFile(L"installer-signed.exe")));

    const std::wstring log = Temp.File(L"installer.log");
    // The started installer writes its command line to the file named by MD_UPDATE_INSTALLER_LOG;
    // up to 30 s are allowed for it to appear.
    ASSERT_TRUE(uitest::PumpUntil([&] { return testsupport::PathExists(log); }, 30000))
        << "installer not run";
    std::string bytes = testsupport::ReadFileBytes(log);
    // The log is UTF-16 text, so the byte count is halved to get characters.
    const std::wstring line(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    // The installer receives its own path followed by the -ad argument.
    EXPECT_EQ(line, Started[0] + L" -ad\n");
    // %TEMP%\updateinstall_<random>\updateinstall_<random>.exe: a folder of its own.
    const std::wstring folder = Started[0].substr(0, Started[0].rfind(L'\\'));
    const std::wstring random =
        folder.substr(folder.rfind(L'\\') + 1 + std::wstring(L"updateinstall_").size());
    EXPECT_EQ(folder, Temp.File(L"updateinstall_" + random));
    EXPECT_EQ(random.size(), 8u);
    // The same eight characters name both the folder and the executable.
    EXPECT_EQ(Started[0], folder + L"\\updateinstall_" + random + L".exe");
}

TEST_F(UpdateOverHttps, NothingThatFailsTheChecksIsEverStarted) {
    // Every case offers 1.3, so the first prompt always appears; only the update link differs, and
    // each must be refused by the transfer, the signature check or the installer's own version.
    const struct {
        const char* Name;
        std::wstring UpdateUrl;
    } attacks[] = {
        {"another signer", Service->Https(L"/files/installer-other-signer.exe")},
        {"the publisher's name on a certificate of nobody's",
         Service->Https(L"/files/installer-impostor.exe")},
        {"changed after signing", Service->Https(L"/files/installer-tampered.exe")},
        {"unsigned", Service->Https(L"/files/installer-unsigned.exe")},
        {"plain http", Service->Http(L"/files/installer-signed.exe")},
        {"redirect to http", Service->Https(L"/redirect?to=" + updatetest::UrlEncode(Service->Http(
                                                                   L"/files/installer-signed.exe")))},
        {"host with a certificate of nobody's", Service->Untrusted(L"/files/installer-signed.exe")},
        {"missing (404 page)", Service->Https(L"/files/missing.exe")},
        {"no address", L""},
        {"genuinely signed, but older than this program",
         Service->Https(L"/files/installer-signed-older.exe")},
        {"genuinely signed, this program's own version", Service->Https(L"/files/installer-signed-same.exe")},
        {"genuinely signed, no version of its own",
         Service->Https(L"/files/installer-signed-no-version.exe")},
    };
    for (const auto& c : attacks) {
        SCOPED_TRACE(c.Name);
        Endpoint = Service->Answer(L"1.3", c.UpdateUrl);
        Started.clear();
        Ended = false;
        // Yes to the new-version prompt, then no to opening the website after the failure.
        uitest::MessageBoxAnswers answers({IDYES, IDNO});
        Form->DoUpdateCheck(false);
        EXPECT_EQ(answers.Texts, (std::vector<std::wstring>{kNewVersion, kFailed}));
        EXPECT_TRUE(Started.empty());
        EXPECT_FALSE(Ended);
        // No updateinstall_ entry may remain in TEMP after a refusal.
        EXPECT_TRUE(Downloads().empty()) << "the refused file is deleted";
    }
    // Checked once after all cases: no refusal ended the program.
    EXPECT_NE(Form->Browser, nullptr) << "the program goes on";
}

TEST_F(UpdateOverHttps, NoUpdateAndFailingServicesOverTheWire) {
    const struct {
        const char* Name;
        std::wstring Endpoint;
        // Notify true stands for a check the user asked for, false for the automatic one; only a
        // same-version answer to an asked check shows a box, and failing services show none in
        // either mode.
        bool Notify;
        std::vector<std::wstring> Boxes;
    } cases[] = {
        {"same, asked", Service->Answer(L"1.2.1", L""), true, {L"There are no new updates avalabile."}},
        {"older, automatic", Service->Answer(L"1.1", L""), false, {}},
        {"refused, asked", Service->Https(L"/refuse?message=Maintenance"), true, {}},
        {"bad JSON, asked", Service->Https(L"/raw?body=%7B"), true, {}},
        {"newer from a certificate of nobody's", Service->Untrusted(L"/answer?version=9.0"), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Endpoint = c.Endpoint;
        // An OK is ready in case a box appears; Boxes lists what must actually be shown.
        uitest::MessageBoxAnswers answers({IDOK});
        Form->DoUpdateCheck(c.Notify);
        EXPECT_EQ(answers.Texts, c.Boxes);
    }
    // None of these cases may start or download an installer.
    EXPECT_TRUE(Started.empty());
    EXPECT_TRUE(Downloads().empty());
}
