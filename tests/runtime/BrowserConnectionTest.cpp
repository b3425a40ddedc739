#include "runtime/BrowserProcess.h"
#include "runtime/WebSocketClient.h"
#include "../common/TestSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace rt;

TEST(BrowserConnection, ARealBrowserStartsAndAnswersOverItsDevToolsSocket) {
    const std::wstring executable = FindBrowserExecutable(L"");
    ASSERT_FALSE(executable.empty()) << "no browser found (install Debian's chromium)";
    testsupport::ScratchFolder profile;
    TBrowserProcess browser;
    TBrowserLaunch launch;
    launch.Executable = executable;
    launch.UserDataFolder = profile.Path();
    ASSERT_EQ(browser.Start(launch, 30000), S_OK);
    EXPECT_GT(browser.Endpoint().Port, 0);

    TWebSocketClient socket;
    ASSERT_TRUE(socket.Connect(browser.Endpoint().Port, browser.Endpoint().BrowserPath, 10000));
    ASSERT_TRUE(socket.SendText(R"({"id":1,"method":"Browser.getVersion"})"));
    std::optional<std::string> reply;
    while ((reply = socket.Receive())) {
        const auto message = nlohmann::json::parse(*reply, nullptr, false);
        if (message.is_object() && message.value("id", 0) == 1) {
            EXPECT_NE(message["result"].value("product", ""), "");
            break;
        }
    }
    ASSERT_TRUE(reply.has_value());
    socket.SendText(R"({"id":2,"method":"Browser.close"})");
    // The browser ends the connection when it closes.
    while (socket.Receive()) {
    }
}

TEST(BrowserConnection, AMissingBrowserFailsAtOnce) {
    testsupport::ScratchFolder profile;
    TBrowserProcess browser;
    TBrowserLaunch launch;
    launch.Executable = profile.File(L"no-browser.exe");
    launch.UserDataFolder = profile.Path();
    EXPECT_EQ(browser.Start(launch, 30000), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindBrowserExecutable(profile.Path()), L"");
    EXPECT_FALSE(TWebSocketClient().Connect(1, "/", 2000)); // nothing listens on port 1
}
