#pragma once
// The browser profile of a web view: its folder, colour scheme and unpacked extensions.
// The browser forgets extensions loaded over the DevTools protocol when it ends, so the
// profile keeps their folders in a file of its own and loads them again at each start.
#include <memory>
#include <string>

#include "RuntimeObjects.h"

namespace rt {

class TRuntimeProfile : public browser::TComObject<browser::TStubProfile7> {
public:
    explicit TRuntimeProfile(std::shared_ptr<TBrowserSession> session) : FSession(std::move(session)) {}

    HRESULT STDMETHODCALLTYPE get_ProfileName(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_IsInPrivateModeEnabled(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE get_ProfilePath(LPWSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_PreferredColorScheme(COREWEBVIEW2_PREFERRED_COLOR_SCHEME* value) override;
    HRESULT STDMETHODCALLTYPE put_PreferredColorScheme(COREWEBVIEW2_PREFERRED_COLOR_SCHEME value) override;
    HRESULT STDMETHODCALLTYPE
    AddBrowserExtension(LPCWSTR extensionFolderPath,
                        ICoreWebView2ProfileAddBrowserExtensionCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE
    GetBrowserExtensions(ICoreWebView2ProfileGetBrowserExtensionsCompletedHandler* handler) override;

protected:
    bool Answers(REFIID iid) override {
        return iid == ICoreWebView2Profile::kIid || iid == ICoreWebView2Profile7::kIid;
    }

private:
    std::shared_ptr<TBrowserSession> FSession;
};

// Loads the profile's recorded extensions into a freshly started browser, then calls done.
void RestoreExtensions(const std::shared_ptr<TBrowserSession>& session, std::function<void()> done);

} // namespace rt
