#pragma once
// A main window on a scratch data folder, pointed at the demo web app served in-process,
// with the real runtime and browser.
#include <memory>

#include "LocalHttpServer.h"
#include "shell/MainForm.h"
#include "../common/TestSupport.h"
#include "../ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace shelltest {

// A state poll waits only 100 ms for the page's answer; on a loaded machine several 2 s polls can
// pass before one is answered in time, so the taskbar icon is given that long to follow.
constexpr int kIconFollowsMs = 20000;

class ShellFixture : public testing::Test {
protected:
    void TearDown() override { Close(); }

    melodeck::TShellOptions Options() {
        melodeck::TShellOptions options;
        options.DebugMode = DebugMode;
        options.StartInTray = StartInTray;
        options.HomeURL = Server->Url("/");
        options.FeedbackURL = L"https://www.vantrelsoft.example/melodeck/feedback/";
        options.AppData = Data.Path() + L"\\";
        options.AppFolder = Program.Path() + L"\\";
        options.IsOnline = [this] { return Online; };
        return options;
    }
    // Creates the window (its creation waits for the browser) and lets the start page load.
    void Start(bool waitForPage = true) {
        Form = std::make_unique<melodeck::TMainForm>(Options());
        if (!StartInTray)
            Form->Show();
        if (waitForPage) {
            ASSERT_TRUE(uitest::PumpUntil([&] { return Form->FirstLoadDone && !Form->IsNavigating; }, 60000));
        }
    }
    void Close() { Form.reset(); }

    std::wstring Script(const std::wstring& code) {
        std::wstring json;
        Form->Browser->ExecuteScriptAwait(code, json, 10000);
        return json;
    }
    bool ScriptBecomes(const std::wstring& code, const std::wstring& json) {
        return uitest::PumpUntil([&] { return Script(code) == json; }, 10000);
    }
    std::wstring Setting(const wchar_t* name, const wchar_t* section) {
        return vex::TSettingsManager(Data.File(L"settings.ini")).ReadValue(name, section, L"");
    }
    void Store(const wchar_t* name, const wchar_t* section, const std::wstring& value) {
        vex::TSettingsManager(Data.File(L"settings.ini")).WriteValue(name, section, value);
    }

    bool DebugMode = false;
    bool StartInTray = false;
    bool Online = true;
    testsupport::ScratchFolder Data, Program;
    std::unique_ptr<demo::TLocalHttpServer> Server =
        std::make_unique<demo::TLocalHttpServer>(demo::DemoAppFolder());
    std::unique_ptr<melodeck::TMainForm> Form;
};

} // namespace shelltest
