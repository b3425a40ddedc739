// The update check's dialogue with a test double of the version service.
#include "ShellTestSupport.h"

#include "settings/Vex.IniSettings.h"

#include <functional>
#include <utility>

using shelltest::ShellFixture;

namespace {

// Each test sets Latest, Url and the three success flags, then calls DoUpdateCheck and reads
// Queries, Downloaded, Started, File and Ended. Options swaps every update hook and EndProcess for
// lambdas over these fields, so no network, signature check or installer is ever really used.
class UpdateCheck : public ShellFixture {
protected:
    melodeck::TShellOptions Options() {
        auto options = ShellFixture::Options();
        // std::exchange clears OnQuery before calling it, so it runs at most once. A nested check
        // that queries again inside it finds it empty and cannot recurse. An empty Latest throws,
        // which stands for an unreachable service; otherwise a service response is built from
        // Latest and Url.
        options.Updates.Query = [this] {
            ++Queries;
            if (OnQuery)
                std::exchange(OnQuery, nullptr)();
            if (Latest.empty())
                throw std::runtime_error("no answer");
            vex::TVersion version;
            version.LoadResponse(R"({"result":true,"version":")" + Latest + R"(","updateurl":")" + Url +
                                 R"("})");
            return version;
        };
        // The file is really written at the path the check chooses, and that path is kept in File.
        // Tests can then check that a refused file was deleted, or delete the installed one
        // themselves.
        options.Updates.Download = [this](const std::wstring& url, const std::wstring& file) {
            Downloaded.push_back(url);
            testsupport::WriteFileBytes(file, "MZ installer");
            File = file;
            return DownloadWorks;
        };
        // The handle and path are ignored: the verdict depends on SignatureGood alone.
        options.Updates.Verify = [this](HANDLE, const std::wstring&) { return SignatureGood; };
        options.Updates.StartInstaller = [this](const std::wstring& file) {
            Started.push_back(file);
            return StartWorks;
        };
        // Ending only sets a flag, so the test process goes on after a successful install and can
        // inspect the form.
        options.EndProcess = [this] { Ended = true; };
        return options;
    }
    void SetUp() override {
        // The daily check stays off: its own prompt would join the test's.
        vex::TSettingsManager(Data.File(L"settings.ini")).WriteValue(L"app", L"check-updates", false);
        // The form is built after the settings write, so it starts with check-updates already
        // false.
        Form = std::make_unique<melodeck::TMainForm>(Options());
        Form->Show();
    }

    // The defaults give a newer version with an https address, so the download path is taken
    // unless a test changes them.
    std::string Latest = "1.3", Url = "https://downloads.vantrelsoft.example/melodeck-setup.exe";
    bool DownloadWorks = true, SignatureGood = true, StartWorks = true, Ended = false;
    int Queries = 0;
    std::function<void()> OnQuery;
    std::vector<std::wstring> Downloaded, Started;
    std::wstring File;
};

// These texts are compared exactly with what the message-box double records.
const wchar_t kNewVersion[] =
    L"There is a new version of Melodeck avalabile on the server. Do you wish to download "
    L"It now? The app will close to update";
const wchar_t kFailed[] = L"The download failed. Open the website?";

} // namespace

// A check that starts while another shows its questions (the daily timer fires inside the
// user's check) does nothing: one prompt, one query.
TEST_F(UpdateCheck, ACheckInsideARunningCheckDoesNothing) {
    // OnQuery fires inside the first query, so this second check starts while the first is still
    // running. Two answers are queued so that a second prompt, if one appeared, could not block
    // the test.
    OnQuery = [this] { Form->DoUpdateCheck(false); };
    uitest::MessageBoxAnswers answers({IDNO, IDNO});
    Form->DoUpdateCheck(true);
    EXPECT_EQ(Queries, 1);
    EXPECT_EQ(answers.Texts, std::vector<std::wstring>{kNewVersion});
    EXPECT_TRUE(Downloaded.empty());
}

TEST_F(UpdateCheck, SameOrOlderVersionsAreSilentUnlessAskedAndFailuresAlwaysSilent) {
    const struct {
        const char* Latest;
        bool Notify;
        std::vector<std::wstring> Boxes;
    } cases[] = {
        {"1.2.1", false, {}},
        {"1.2.1.0", true, {L"There are no new updates avalabile."}},
        {"1.1.9", true, {L"There are no new updates avalabile."}},
        {"", true, {}}, // the service could not be asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latest);
        Latest = c.Latest;
        uitest::MessageBoxAnswers answers({IDOK});
        Form->DoUpdateCheck(c.Notify);
        EXPECT_EQ(answers.Texts, c.Boxes);
        EXPECT_TRUE(Downloaded.empty());
    }
}

TEST_F(UpdateCheck, AVerifiedInstallerIsStartedAndTheProgramEnds) {
    Latest = "1.10";
    uitest::MessageBoxAnswers answers({IDYES});
    Form->DoUpdateCheck(false);
    EXPECT_EQ(answers.Texts, std::vector<std::wstring>{kNewVersion});
    ASSERT_EQ(Started.size(), 1u);
    // The name after the last backslash must start with updateinstall_ and have exactly as many
    // characters as the sample name.
    const std::wstring name = Started[0].substr(Started[0].rfind(L'\\') + 1);
    EXPECT_EQ(name.size(), std::wstring(L"updateinstall_12345678.exe").size()) << name;
    EXPECT_EQ(name.rfind(L"updateinstall_", 0), 0u);
    EXPECT_TRUE(Ended);
    EXPECT_EQ(Form->Browser, nullptr) << "the browser ended with the program";
    ::DeleteFileW(File.c_str());
}

// Each case answers yes to the download and no to the website offer. Every failure must end at the
// kFailed prompt without ending the program.
TEST_F(UpdateCheck, NothingUnverifiedIsEverStarted) {
    const struct {
        const char* Name;
        std::string Url;
        bool Download, Signature, Start;
        bool Fetched;
    } cases[] = {
        {"plain http address", "http://downloads.vantrelsoft.example/setup.exe", true, true, true, false},
        {"no address", "", true, true, true, false},
        {"download failed", "https://downloads.vantrelsoft.example/setup.exe", false, true, true, true},
        {"signature refused", "https://downloads.vantrelsoft.example/setup.exe", true, false, true, true},
        {"installer did not start", "https://downloads.vantrelsoft.example/setup.exe", true, true, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Url = c.Url;
        DownloadWorks = c.Download;
        SignatureGood = c.Signature;
        StartWorks = c.Start;
        // The fixture lives on across loop iterations, so the per-case records are reset here.
        Downloaded.clear();
        Started.clear();
        File.clear();
        uitest::MessageBoxAnswers answers({IDYES, IDNO});
        Form->DoUpdateCheck(true);
        EXPECT_EQ(answers.Texts, (std::vector<std::wstring>{kNewVersion, kFailed}));
        EXPECT_EQ(!Downloaded.empty(), c.Fetched);
        // The "installer did not start" case does reach StartInstaller, so Started is not empty;
        // only the start's result is false.
        EXPECT_EQ(Started.empty(), !c.Signature || !c.Download || !c.Fetched);
        EXPECT_FALSE(Ended);
        // File is set only when Download ran; the plain http and empty-address cases never fetch.
        if (!File.empty()) {
            EXPECT_FALSE(testsupport::PathExists(File)) << "the refused file is deleted";
        }
    }
}
