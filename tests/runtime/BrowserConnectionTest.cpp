// The browser process and the protocol connection over its pipes, without the control.
#include "runtime/BrowserProcess.h"
#include "runtime/CdpConnection.h"
#include "../common/TestSupport.h"
#include "../ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace rt;

namespace {

// Sends one command and pumps messages until its reply (or the connection's end) arrives.
nlohmann::json Call(TCdpConnection& cdp, const std::string& method) {
    nlohmann::json answer;
    bool done = false;
    cdp.Send(method, nlohmann::json::object(), "",
             [&](const nlohmann::json& result, const nlohmann::json* error) {
                 answer = error ? nlohmann::json{{"error", *error}} : result;
                 done = true;
             });
    uitest::PumpUntil([&] { return done; }, 30000);
    return answer;
}

TBrowserLaunch LaunchIn(const testsupport::ScratchFolder& profile, const std::wstring& executable) {
    TBrowserLaunch launch;
    launch.Executable = executable;
    launch.UserDataFolder = profile.Path();
    return launch;
}

} // namespace

TEST(BrowserConnection, ARealBrowserAnswersOverItsPipesAndNothingListens) {
    const std::wstring executable = FindBrowserExecutable(L"");
    ASSERT_FALSE(executable.empty()) << "no browser found (install Debian's chromium)";
    testsupport::ScratchFolder profile;
    TBrowserProcess browser;
    ASSERT_EQ(browser.Start(LaunchIn(profile, executable), 30000), S_OK);
    const std::wstring line = browser.CommandLine();
    EXPECT_NE(line.find(L"--remote-debugging-pipe"), std::wstring::npos) << line;
    for (const wchar_t* gone :
         {L"--remote-debugging-port", L"--remote-allow-origins", L"--enable-unsafe-extension"})
        EXPECT_EQ(line.find(gone), std::wstring::npos) << line;

    TCdpConnection cdp;
    bool closed = false;
    cdp.OnClosed = [&] { closed = true; };
    ASSERT_TRUE(cdp.Open(browser.TakePipe()));
    EXPECT_NE(Call(cdp, "Browser.getVersion").value("product", ""), "");
    // No endpoint file: the browser has no port to announce.
    EXPECT_EQ(::GetFileAttributesW(profile.File(L"DevToolsActivePort").c_str()), INVALID_FILE_ATTRIBUTES);

    // Closing the host's end is enough: the browser ends and its end closes too.
    cdp.CloseSending();
    EXPECT_TRUE(uitest::PumpUntil([&] { return closed; }, 30000));
    EXPECT_TRUE(browser.WaitForExit(30000));
}

TEST(BrowserConnection, AWindowsBrowserTakesItsPipesAsDescriptorsThreeAndFour) {
    // A Windows program (even under Wine) gets anonymous pipes through its C runtime.
    testsupport::ScratchFolder profile;
    TBrowserProcess browser;
    ASSERT_EQ(browser.Start(LaunchIn(profile, testsupport::HelperPath(L"pipe_browser.exe")), 30000), S_OK);
    TCdpConnection cdp;
    bool closed = false;
    cdp.OnClosed = [&] { closed = true; };
    ASSERT_TRUE(cdp.Open(browser.TakePipe()));
    for (int i = 0; i < 3; ++i) {
        const auto answer = Call(cdp, "Browser.getVersion");
        EXPECT_EQ(answer.value("product", ""), "PipeStandIn/1.0") << answer.dump();
        EXPECT_TRUE(answer.value("pipe", false));
        EXPECT_FALSE(answer.value("port", true));
    }
    // The host's ends are not inherited: letting go of ours ends the browser.
    cdp.CloseSending();
    EXPECT_TRUE(browser.WaitForExit(20000));
    EXPECT_TRUE(uitest::PumpUntil([&] { return closed; }, 20000));
}

TEST(BrowserConnection, AMissingBrowserFailsAtOnce) {
    testsupport::ScratchFolder profile;
    TBrowserProcess browser;
    EXPECT_EQ(browser.Start(LaunchIn(profile, profile.File(L"no-browser.exe")), 30000),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindBrowserExecutable(profile.Path()), L"");
    EXPECT_FALSE(TCdpConnection().Open(browser.TakePipe())); // nothing to read or write
}
