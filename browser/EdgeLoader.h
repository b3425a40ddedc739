#pragma once
// The runtime's loader library, "WebView2Loader.dll", found by the normal search order and
// accepted only when it is ours (it exports the version of our interface declarations).
#include <optional>

#include "WebView2Extended.h"

namespace browser {

struct TLoaderEntryPoints {
    CreateCoreWebView2EnvironmentWithOptionsFn CreateEnvironmentWithOptions = nullptr;
    CreateCoreWebView2EnvironmentFn CreateEnvironment = nullptr;
    GetCoreWebView2BrowserVersionStringFn GetBrowserVersionString = nullptr;
    CompareBrowserVersionsFn CompareBrowserVersions = nullptr;
};

// Loads and checks the library once; false when it is missing or not ours.
bool EnsureLoader();
// E_FAIL without calling anything when the library or the entry point is missing.
HRESULT
CreateCoreWebView2EnvironmentWithOptions(PCWSTR browserExecutableFolder, PCWSTR userDataFolder,
                                         ICoreWebView2EnvironmentOptions* options,
                                         ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);
HRESULT GetCoreWebView2BrowserVersionString(PCWSTR browserExecutableFolder, LPWSTR* versionInfo);

// Tests put an in-process runtime in place of the library (nullopt: the library again).
void SetLoaderForTesting(std::optional<TLoaderEntryPoints> entryPoints);

// All six floating-point exceptions masked, as the runtime expects of its host.
void MaskFloatingPointExceptions();

} // namespace browser
