// Browser extensions of the web view's profile: add, list, remove.
#include "Edge2.h"

#include <memory>

namespace browser {

// Asks the profile for its extensions and returns at once; the work happens in the completion.
// There, onEach gets each extension in index order, and an entry that cannot be fetched is
// skipped. The walk stops early when onEach returns false. FCoreWebViewProfile7 is dereferenced
// without a test, so callers check it first.
template <typename Fn> void TCustomEdgeBrowser::ListExtensions(Fn&& onEach, std::function<void()> finished) {
    // The completion may run after this control is gone from the caller's view; it keeps
    // what it needs by value.
    auto handler = Callback<ICoreWebView2ProfileGetBrowserExtensionsCompletedHandler>(
        [onEach = std::forward<Fn>(onEach), finished](HRESULT errorCode,
                                                      ICoreWebView2BrowserExtensionList* list) mutable {
            UINT count = 0;
            // A failed listing, a null list or a failed count leaves count at 0. Then onEach is
            // never called, but finished below still runs.
            if (SUCCEEDED(errorCode) && list && SUCCEEDED(list->get_Count(&count))) {
                for (UINT i = 0; i < count; ++i) {
                    TComPtr<ICoreWebView2BrowserExtension> extension;
                    if (FAILED(list->GetValueAtIndex(i, extension.put())) || !extension)
                        continue;
                    if (!onEach(extension.get()))
                        break;
                }
            }
            // finished runs after the loop whether the listing worked or not, so a caller waiting
            // on it is always told when the completion runs.
            if (finished)
                finished();
            return S_OK;
        });
    // When the request itself is refused, finished is called here instead, so callers waiting on
    // it are not left hanging.
    if (FAILED(FCoreWebViewProfile7->GetBrowserExtensions(handler.get())) && finished)
        finished();
}

namespace {

// The flag picks get_Id (true) or get_Name (false). A failed getter gives TakeString's result for
// null, which is then compared or stored like any other text.
std::wstring ExtensionText(ICoreWebView2BrowserExtension* extension, bool id) {
    LPWSTR value = nullptr;
    if (FAILED(id ? extension->get_Id(&value) : extension->get_Name(&value)))
        return TakeString(nullptr);
    return TakeString(value);
}

} // namespace

// Fire and forget: the completion ignores both the result and the new extension, so the caller
// never learns whether loading the directory worked. Without FCoreWebViewProfile7 nothing happens.
void TCustomEdgeBrowser::AddExtension(const std::wstring& extensionDirectoryPath) {
    if (!FCoreWebViewProfile7)
        return;
    auto handler = Callback<ICoreWebView2ProfileAddBrowserExtensionCompletedHandler>(
        [](HRESULT, ICoreWebView2BrowserExtension*) { return S_OK; });
    FCoreWebViewProfile7->AddBrowserExtension(extensionDirectoryPath.c_str(), handler.get());
}

void TCustomEdgeBrowser::RemoveExtensionByName(const std::wstring& name) {
    if (!FCoreWebViewProfile7)
        return;
    ListExtensions(
        [name](ICoreWebView2BrowserExtension* extension) {
            // Non-matching names return true so the walk goes on. The first match returns false,
            // so only that one extension is removed even if several share the name.
            if (ExtensionText(extension, false) != name)
                return true;
            // A null completion handler means nobody is told when, or whether, the removal
            // finished. The method itself returns before the listing even arrives.
            extension->Remove(nullptr);
            return false;
        },
        {});
}

void TCustomEdgeBrowser::RemoveExtensionById(const std::wstring& id) {
    if (!FCoreWebViewProfile7)
        return;
    ListExtensions(
        [id](ICoreWebView2BrowserExtension* extension) {
            // Same walk as RemoveExtensionByName, but matched on the id, so the first extension
            // with that id is the one removed.
            if (ExtensionText(extension, true) != id)
                return true;
            extension->Remove(nullptr);
            return false;
        },
        {});
}

void TCustomEdgeBrowser::DeleteAllExtensions(std::function<void()> removed) {
    if (!FCoreWebViewProfile7) {
        // With no profile there is nothing to remove, so the callback is still called at once, as
        // if every removal had finished.
        if (removed)
            removed();
        return;
    }
    // Removals still out, plus the listing itself; the last one to finish reports.
    struct TPending {
        // Starts at 1 for the listing itself. For example, with two extensions: 1 → 2 → 3 as
        // removals start, the two completions bring it to 1, and the listing's finish brings it to
        // 0, which fires Removed in whatever order those arrive.
        int Count = 1;
        std::function<void()> Removed;
        void Finish() {
            if (--Count == 0 && Removed)
                Removed();
        }
    };
    auto pending = std::make_shared<TPending>();
    pending->Removed = std::move(removed);
    ListExtensions(
        [pending](ICoreWebView2BrowserExtension* extension) {
            // Raised before Remove is called, so a completion that runs at once cannot bring the
            // count to 0 while other extensions are still unlisted.
            ++pending->Count;
            auto done = Callback<ICoreWebView2BrowserExtensionRemoveCompletedHandler>([pending](HRESULT) {
                pending->Finish();
                return S_OK;
            });
            // A refused Remove will never complete, so its share is given back here.
            if (FAILED(extension->Remove(done.get())))
                pending->Finish();
            // Always true: every listed extension gets a removal.
            return true;
        },
        [pending] { pending->Finish(); });
}

// Blocks in WaitForFlag until the listing's finished callback sets done. It returns names in list
// order, and a failed name read still adds an entry.
std::vector<std::wstring> TCustomEdgeBrowser::GetAllExtensions() {
    if (!FCoreWebViewProfile7)
        return {};
    // Shared with the completion, which may outlive a wait that a nested close ended.
    auto names = std::make_shared<std::vector<std::wstring>>();
    auto done = std::make_shared<bool>(false);
    ListExtensions(
        [names, done](ICoreWebView2BrowserExtension* extension) {
            names->push_back(ExtensionText(extension, false));
            return true;
        },
        [done] { *done = true; });
    WaitForFlag(*done, -1);
    return *names;
}

std::vector<std::wstring> TCustomEdgeBrowser::GetAllExtensionIDs() {
    if (!FCoreWebViewProfile7)
        return {};
    auto ids = std::make_shared<std::vector<std::wstring>>();
    auto done = std::make_shared<bool>(false);
    ListExtensions(
        [ids, done](ICoreWebView2BrowserExtension* extension) {
            ids->push_back(ExtensionText(extension, true));
            return true;
        },
        [done] { *done = true; });
    // Same wait as GetAllExtensions. Entries come out in list order, one per fetched extension.
    WaitForFlag(*done, -1);
    return *ids;
}

} // namespace browser
