#pragma once
// The options handed to the runtime when an environment is created. It answers the basic
// options interface and the one with the extensions switch, and nothing else, so the runtime
// uses its defaults for every other options interface.
#include <string>

#include "ComSupport.h"
#include "WebView2Extended.h"

namespace browser {

class TCoreWebView2EnvironmentOptionsExtended final : public TComObject<ICoreWebView2EnvironmentOptions>,
                                                      public ICoreWebView2EnvironmentOptions6 {
public:
    static ICoreWebView2EnvironmentOptions* Create() { return new TCoreWebView2EnvironmentOptionsExtended(); }

    // Both interfaces share the one count and identity of the first.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return TComObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return TComObject::Release(); }

    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override;
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override;
    HRESULT STDMETHODCALLTYPE get_AreBrowserExtensionsEnabled(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE put_AreBrowserExtensionsEnabled(BOOL value) override;

private:
    TCoreWebView2EnvironmentOptionsExtended() = default;
    std::wstring FAdditionalBrowserArguments;
    std::wstring FLanguage;
    std::wstring FTargetCompatibleBrowserVersion;
    BOOL FAllowSingleSignOnUsingOSPrimaryAccount = FALSE;
    BOOL FAreBrowserExtensionsEnabled = FALSE;
};

} // namespace browser
