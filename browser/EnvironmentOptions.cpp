/*
 * Stores the environment options as plain members behind the runtime's getter and setter
 * interfaces. Setters record what they are given, turning a null string into an empty one, and
 * string getters hand back a fresh copy on each call through CopyOut. QueryInterface adds the
 * extensions interface on top of whatever TComObject answers.
 */
#include "EnvironmentOptions.h"

#include "ComSupport.h"

namespace browser {
namespace {

// A null out-pointer is rejected before any copy is made, and a null result from CoTaskString
// becomes E_FAIL with *value left null.
HRESULT CopyOut(const std::wstring& text, LPWSTR* value) {
    if (!value)
        return E_POINTER;
    *value = CoTaskString(text);
    return *value ? S_OK : E_FAIL;
}

} // namespace

// The static_cast moves the pointer to the ICoreWebView2EnvironmentOptions6 base subobject, whose
// address differs from the primary base's; the AddRef it is counted with is the shared TComObject
// count.
HRESULT TCoreWebView2EnvironmentOptionsExtended::QueryInterface(REFIID iid, void** out) {
    if (out && iid == ICoreWebView2EnvironmentOptions6::kIid) {
        *out = static_cast<ICoreWebView2EnvironmentOptions6*>(this);
        AddRef();
        return S_OK;
    }
    return TComObject::QueryInterface(iid, out);
}

HRESULT TCoreWebView2EnvironmentOptionsExtended::get_AdditionalBrowserArguments(LPWSTR* value) {
    return CopyOut(FAdditionalBrowserArguments, value);
}
HRESULT TCoreWebView2EnvironmentOptionsExtended::put_AdditionalBrowserArguments(LPCWSTR value) {
    FAdditionalBrowserArguments = value ? value : L"";
    return S_OK;
}
HRESULT TCoreWebView2EnvironmentOptionsExtended::get_Language(LPWSTR* value) {
    return CopyOut(FLanguage, value);
}
HRESULT TCoreWebView2EnvironmentOptionsExtended::put_Language(LPCWSTR value) {
    FLanguage = value ? value : L"";
    return S_OK;
}
HRESULT TCoreWebView2EnvironmentOptionsExtended::get_TargetCompatibleBrowserVersion(LPWSTR* value) {
    return CopyOut(FTargetCompatibleBrowserVersion, value);
}
HRESULT TCoreWebView2EnvironmentOptionsExtended::put_TargetCompatibleBrowserVersion(LPCWSTR value) {
    FTargetCompatibleBrowserVersion = value ? value : L"";
    return S_OK;
}
HRESULT TCoreWebView2EnvironmentOptionsExtended::get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) {
    if (!allow)
        return E_POINTER;
    *allow = FAllowSingleSignOnUsingOSPrimaryAccount ? 1 : 0;
    return S_OK;
}
HRESULT TCoreWebView2EnvironmentOptionsExtended::put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) {
    FAllowSingleSignOnUsingOSPrimaryAccount = allow;
    return S_OK;
}
HRESULT TCoreWebView2EnvironmentOptionsExtended::get_AreBrowserExtensionsEnabled(BOOL* value) {
    if (!value)
        return E_POINTER;
    *value = FAreBrowserExtensionsEnabled ? 1 : 0;
    return S_OK;
}
HRESULT TCoreWebView2EnvironmentOptionsExtended::put_AreBrowserExtensionsEnabled(BOOL value) {
    FAreBrowserExtensionsEnabled = value;
    return S_OK;
}

} // namespace browser
