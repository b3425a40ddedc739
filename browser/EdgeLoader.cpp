/*
 * Finds the runtime's loader library on first need, accepts it only if it reports the expected
 * interface version, and caches its four entry points in one function-local static state. The
 * exported wrappers reach those entry points through Entry, which prefers a test override and
 * otherwise loads the library on demand. A rejected or missing library is not remembered, so each
 * later call tries the load again.
 */
#include "EdgeLoader.h"

#include "common/WinHandles.h"

#include <xmmintrin.h>

namespace browser {
namespace {

// Library is set only after the version check passes, so a non-empty Library means Entry is filled
// in; Override, when present, hides both.
struct LoaderState {
    vex::UniqueModule Library;
    TLoaderEntryPoints Entry;
    std::optional<TLoaderEntryPoints> Override;
};

LoaderState& State() {
    static LoaderState state;
    return state;
}

// Gives a null function pointer when the export is absent; going through void* turns the FARPROC
// into the requested type.
template <typename Fn> Fn Resolve(HMODULE library, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}

const TLoaderEntryPoints* Entry() {
    auto& state = State();
    if (state.Override)
        return &*state.Override;
    return EnsureLoader() ? &state.Entry : nullptr;
}

} // namespace

bool EnsureLoader() {
    auto& state = State();
    if (state.Override)
        return true;
    if (state.Library)
        return true;
    vex::UniqueModule owned(::LoadLibraryW(L"WebView2Loader.dll"));
    const HMODULE library = owned.get();
    if (!library)
        return false;
    // Someone else's loader would be called with interfaces it does not know.
    const auto abi = Resolve<RuntimeAbiVersionFn>(library, kRuntimeAbiExport);
    if (!abi || abi() != kRuntimeAbiVersion)
        return false;
    state.Library = std::move(owned);
    state.Entry.CreateEnvironmentWithOptions = Resolve<CreateCoreWebView2EnvironmentWithOptionsFn>(
        library, "CreateCoreWebView2EnvironmentWithOptions");
    state.Entry.CreateEnvironment =
        Resolve<CreateCoreWebView2EnvironmentFn>(library, "CreateCoreWebView2Environment");
    state.Entry.GetBrowserVersionString =
        Resolve<GetCoreWebView2BrowserVersionStringFn>(library, "GetCoreWebView2BrowserVersionString");
    state.Entry.CompareBrowserVersions = Resolve<CompareBrowserVersionsFn>(library, "CompareBrowserVersions");
    return true;
}

HRESULT CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    const TLoaderEntryPoints* entry = Entry();
    if (!entry || !entry->CreateEnvironmentWithOptions)
        return E_FAIL;
    return entry->CreateEnvironmentWithOptions(browserExecutableFolder, userDataFolder, options, handler);
}

HRESULT GetCoreWebView2BrowserVersionString(PCWSTR browserExecutableFolder, LPWSTR* versionInfo) {
    const TLoaderEntryPoints* entry = Entry();
    if (!entry || !entry->GetBrowserVersionString)
        return E_FAIL;
    return entry->GetBrowserVersionString(browserExecutableFolder, versionInfo);
}

void SetLoaderForTesting(std::optional<TLoaderEntryPoints> entryPoints) {
    State().Override = std::move(entryPoints);
}

void MaskFloatingPointExceptions() {
    // The OR keeps the rounding and other control bits and sets the six SSE exception-mask bits;
    // MXCSR is per thread, so only the calling thread is affected.
    _mm_setcsr(_mm_getcsr() | 0x1F80);
}

} // namespace browser
