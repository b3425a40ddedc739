// A "WebView2Loader.dll" of someone else: the loader's entry points, without our marker.
#include <windows.h>

static int gCalls = 0;

extern "C" __declspec(dllexport) HRESULT WINAPI
    CreateCoreWebView2EnvironmentWithOptions(PCWSTR, PCWSTR, void*, void*) {
    ++gCalls;
    return S_OK;
}
extern "C" __declspec(dllexport) HRESULT WINAPI GetCoreWebView2BrowserVersionString(PCWSTR, LPWSTR*) {
    ++gCalls;
    return S_OK;
}
extern "C" __declspec(dllexport) int WINAPI ForeignCalls() {
    return gCalls;
}
