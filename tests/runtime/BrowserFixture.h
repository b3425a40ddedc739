#pragma once
// The browser control in a form on a scratch profile, with the real runtime and browser:
// creation, navigation and scripts, each waited for by pumping messages.
#include "browser/Edge2.h"
#include "../common/TestSupport.h"
#include "../ui/UiTestSupport.h"

#include "ui/Forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace runtimetest {

class BrowserFixture : public testing::Test {
protected:
    void TearDown() override { Form.reset(); }

    // A new form with a control that is not created yet.
    void OpenForm(int width, int height, bool extensions) {
        Form = std::make_unique<ui::TForm>(nullptr);
        Form->SetClientSize(width, height);
        Browser = new browser::TCustomEdgeBrowser(Form.get());
        Browser->SetAlign(ui::TAlign::alClient);
        Browser->SetParent(Form.get());
        Browser->UserDataFolder = Profile.Path();
        Browser->AreBrowserExtensionsEnabled = extensions;
        // A failed navigation is recorded as 1000 + its status, a successful one as its status.
        Browser->OnNavigationCompleted = [this](browser::TCustomEdgeBrowser*, bool success,
                                                COREWEBVIEW2_WEB_ERROR_STATUS status) {
            Statuses.push_back(success ? status : 1000 + status);
        };
        Form->Show();
    }
    HRESULT Create() {
        HRESULT result = E_PENDING;
        Browser->OnCreateWebViewCompleted = [&](browser::TCustomEdgeBrowser*, HRESULT hr) { result = hr; };
        Browser->CreateWebView();
        uitest::PumpUntil([&] { return result != E_PENDING; }, 60000);
        return result;
    }
    int NavigateAndWait(const std::wstring& uri) {
        const std::size_t before = Statuses.size();
        Browser->Navigate(uri);
        uitest::PumpUntil([&] { return Statuses.size() > before; }, 30000);
        return Statuses.size() > before ? Statuses.back() : -1;
    }
    std::wstring Script(const std::wstring& code) {
        std::wstring json;
        bool done = false;
        Browser->OnExecuteScript = [&](browser::TCustomEdgeBrowser*, HRESULT, const std::wstring& result) {
            json = result;
            done = true;
        };
        Browser->ExecuteScript(code);
        uitest::PumpUntil([&] { return done; }, 10000);
        return json;
    }
    bool ScriptBecomes(const std::wstring& code, const std::wstring& json) {
        return uitest::PumpUntil([&] { return Script(code) == json; }, 10000);
    }

    testsupport::ScratchFolder Profile;
    std::unique_ptr<ui::TForm> Form;
    browser::TCustomEdgeBrowser* Browser = nullptr;
    std::vector<int> Statuses;
};

} // namespace runtimetest
