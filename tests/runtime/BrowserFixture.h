#pragma once
// The browser control in a form on a scratch profile, with the real runtime and browser:
// creation, navigation and scripts, each waited for by pumping messages.
#include "browser/Edge2.h"
#include "runtime/BrowserPipeRules.h"
#include "runtime/BrowserProcess.h"
#include "../common/TestSupport.h"
#include "../ui/UiTestSupport.h"

#include "ui/Forms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace runtimetest {

// Frames are JPEG: a flat colour comes back within a few steps of itself.
inline bool Near(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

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
            TitlesAtCompletion.push_back(Browser->DocumentTitle());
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

    // The browser's own process: under Wine its Linux pid (which the launcher wrote into the
    // profile and kept as the browser's), elsewhere the control's process id.
    unsigned long BrowserHostPid() {
        if (!rt::RunningUnderWine())
            return Browser->BrowserProcessID();
        std::ifstream in(std::filesystem::path(Profile.File(L"MdRuntimeBrowser.pid")), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return rt::pipe::LauncherPid(text.str()).value_or(0);
    }
    static bool HostProcessRunning(unsigned long pid) {
        if (!rt::RunningUnderWine()) {
            HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
            const bool running = process && ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
            if (process)
                ::CloseHandle(process);
            return running;
        }
        std::ifstream stat(std::filesystem::path(L"Z:\\proc\\" + std::to_wstring(pid) + L"\\stat"));
        std::string text;
        std::getline(stat, text);
        const auto state = text.rfind(") ");
        return stat.good() && state != std::string::npos && state + 2 < text.size() && text[state + 2] != 'Z';
    }
    // Bounded poll until the process has ended.
    static bool HostProcessEnds(unsigned long pid, DWORD timeoutMs) {
        const ULONGLONG end = ::GetTickCount64() + timeoutMs;
        while (HostProcessRunning(pid)) {
            if (::GetTickCount64() >= end)
                return false;
            ::Sleep(50);
        }
        return true;
    }
    // Kills a process by its id: under Wine with the host's kill, elsewhere by its handle.
    static bool KillHostProcess(unsigned long pid) {
        if (!rt::RunningUnderWine()) {
            HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, pid);
            const bool killed = process && ::TerminateProcess(process, 1);
            if (process)
                ::CloseHandle(process);
            return killed;
        }
        std::wstring line = L"kill -KILL " + std::to_wstring(pid);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessW(L"Z:\\bin\\kill", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &si, &pi))
            return false;
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        return true;
    }

    // The child window that paints the page's frames.
    HWND PageWindow() const { return ::FindWindowExW(Browser->Handle(), nullptr, L"MdRuntimeView", nullptr); }

    testsupport::ScratchFolder Profile;
    std::unique_ptr<ui::TForm> Form;
    browser::TCustomEdgeBrowser* Browser = nullptr;
    std::vector<int> Statuses;
    std::vector<std::wstring> TitlesAtCompletion;
};

} // namespace runtimetest
