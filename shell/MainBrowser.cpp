/*
 * Sets up the shell's browser control and runs scripts synchronously. The constructor allows
 * autoplay and attaches a handler that asks the profile for a dark colour scheme;
 * ExecuteScriptAwait sends a script and pumps messages until the result arrives or the timeout
 * passes.
 */
#include "MainBrowser.h"

#include "ui/Application.h"

#include <memory>

namespace melodeck {

using browser::Callback;

TMainBrowser::TMainBrowser(ui::TComponent* owner) : browser::TCustomEdgeBrowser(owner) {
    AdditionalBrowserArguments = L"--autoplay-policy=no-user-gesture-required";
    OnCreateWebViewCompleted = [](browser::TCustomEdgeBrowser* sender, HRESULT) {
        // A dark page scheme where the profile offers it.
        auto* webView13 = sender->DefaultInterface();
        browser::TComPtr<ICoreWebView2_13> view;
        browser::TComPtr<ICoreWebView2Profile> profile;
        // A missing interface or any failed call only writes a debug message; the page keeps its
        // default scheme.
        if (!webView13 ||
            FAILED(webView13->QueryInterface(ICoreWebView2_13::kIid, reinterpret_cast<void**>(view.put()))) ||
            FAILED(view->get_Profile(profile.put())) ||
            FAILED(profile->put_PreferredColorScheme(COREWEBVIEW2_PREFERRED_COLOR_SCHEME_DARK)))
            ::OutputDebugStringW(L"Failed to set profile.");
    };
}

bool TMainBrowser::ExecuteScriptAwait(const std::wstring& script, std::wstring& resultJson, int timeoutMs) {
    // Shared with the completion: a result that comes after the timeout lands here unread.
    struct TCompletion {
        bool Waiting = true;
        std::wstring Result;
    };
    auto completion = std::make_shared<TCompletion>();
    const ULONGLONG start = ::GetTickCount64();
    if (ICoreWebView2* webView = DefaultInterface()) {
        auto handler =
            Callback<ICoreWebView2ExecuteScriptCompletedHandler>([completion](HRESULT, LPCWSTR result) {
                completion->Result = result ? result : L"";
                completion->Waiting = false;
                return S_OK;
            });
        webView->ExecuteScript(script.c_str(), handler.get());
    }
    // The result is checked before the clock, so one that arrives in the last pump is still
    // returned. Without a web view no completion comes and the call ends at the timeout: for 1000
    // ms, after about 100 passes.
    while (completion->Waiting) {
        ::Sleep(10);
        ui::Application().ProcessMessages();
        if (completion->Waiting && ::GetTickCount64() - start >= static_cast<ULONGLONG>(timeoutMs)) {
            resultJson.clear();
            return false;
        }
    }
    resultJson = completion->Result;
    return true;
}

void TMainBrowser::OpenDevTools() {
    if (ICoreWebView2* webView = DefaultInterface())
        webView->OpenDevToolsWindow();
}

} // namespace melodeck
