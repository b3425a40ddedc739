// The loader library's entry points: our runtime behind the names the browser control
// resolves, plus the marker that tells the control this library speaks its interfaces.
#include "BrowserVersionRules.h"
#include "RuntimeObjects.h"

extern "C" {

__declspec(dllexport) std::uint32_t STDAPICALLTYPE MelodeckRuntimeAbiVersion() {
    return kRuntimeAbiVersion;
}

__declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder,
    ICoreWebView2EnvironmentOptions* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler) {
    // No exception may cross the exported C boundary: any one thrown while creating the
    // environment becomes E_FAIL.
    try {
        return rt::CreateEnvironment(browserExecutableFolder, userDataFolder, environmentOptions,
                                     environmentCreatedHandler);
    } catch (...) {
        return E_FAIL;
    }
}

__declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2Environment(
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler) {
    // Same as the call with options, with no executable folder, data folder or options given.
    return CreateCoreWebView2EnvironmentWithOptions(nullptr, nullptr, nullptr, environmentCreatedHandler);
}

__declspec(dllexport) HRESULT STDAPICALLTYPE
    GetCoreWebView2BrowserVersionString(PCWSTR browserExecutableFolder, LPWSTR* versionInfo) {
    // Same guard as environment creation: a throw becomes E_FAIL.
    try {
        return rt::BrowserVersionString(browserExecutableFolder, versionInfo);
    } catch (...) {
        return E_FAIL;
    }
}

__declspec(dllexport) HRESULT STDAPICALLTYPE
    CompareBrowserVersions(PCWSTR version1, PCWSTR version2, int* result) {
    // Null inputs give E_POINTER and leave result untouched.
    if (!version1 || !version2 || !result)
        return E_POINTER;
    const auto order = rt::CompareBrowserVersionTexts(version1, version2);
    // A text not beginning with a digit gives E_INVALIDARG; otherwise "99.0" against "120.0" sets
    // -1 and "1.2" against "1.2.0 beta" sets 0.
    if (!order)
        return E_INVALIDARG;
    *result = *order;
    return S_OK;
}
}
