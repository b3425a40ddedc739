/*
 * Implements the profile and its browser extensions on top of the session's DevTools connection
 * and a JSON record in the user data folder that maps extension ids to folders. Adding an
 * extension loads its folder and then records it. Removing one drops the record entry before
 * asking the browser to uninstall. RestoreExtensions replays the record one folder at a time when
 * a browser starts. The record is read whole and rewritten whole, through a temporary file, on
 * every change, and extension lists are built from Extensions.getExtensions replies as TExtension
 * objects that keep the session for later removal.
 */
#include "RuntimeProfile.h"

#include "RuntimeWebView.h"

#include "common/Utf.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rt {
namespace {

using browser::MakeComObject;
using browser::ReturnInterface;
using browser::ReturnString;
using browser::ReturnValue;
using browser::TComPtr;
using vex::text::FromUtf8;
using vex::text::ToUtf8;

// {id: Windows folder path} of the extensions loaded into this profile.
std::wstring RecordFile(const TBrowserSession& session) {
    return session.UserDataFolder + L"\\MdRuntimeExtensions.json";
}

// A missing or unreadable file, bad JSON or a non-object all read as an empty object; parse runs
// with exceptions off, so bad text gives a discarded value instead of throwing.
nlohmann::json ReadRecord(const TBrowserSession& session) {
    std::ifstream in(std::filesystem::path(RecordFile(session)), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto record = nlohmann::json::parse(text.str(), nullptr, false);
    return record.is_object() ? record : nlohmann::json::object();
}

// Written beside and moved over, so a failed write keeps the old record.
void WriteRecord(const TBrowserSession& session, const nlohmann::json& record) {
    const std::wstring file = RecordFile(session), temporary = file + L".tmp";
    {
        std::ofstream out(std::filesystem::path(temporary), std::ios::binary | std::ios::trunc);
        out << record.dump(2);
        if (!out)
            return;
    }
    ::MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// The DevTools error is classified only by its message text: one containing "resolved" or "find"
// becomes file-not-found, anything else E_FAIL.
HRESULT ErrorFor(const nlohmann::json& error) {
    const std::string message = error.value("message", std::string());
    if (message.find("resolved") != std::string::npos || message.find("find") != std::string::npos)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    return E_FAIL;
}

class TExtension : public browser::TComObject<browser::TStubBrowserExtension> {
public:
    TExtension(std::shared_ptr<TBrowserSession> session, std::string id, std::wstring name, bool enabled)
        : FSession(std::move(session)), FId(std::move(id)), FName(std::move(name)), FEnabled(enabled) {}
    HRESULT STDMETHODCALLTYPE get_Id(LPWSTR* value) override { return ReturnString(FromUtf8(FId), value); }
    HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* value) override { return ReturnString(FName, value); }
    HRESULT STDMETHODCALLTYPE get_IsEnabled(BOOL* value) override {
        return ReturnValue(FEnabled ? TRUE : FALSE, value);
    }
    // A null handler is accepted here: keep is then empty and the uninstall runs without a
    // completion.
    HRESULT STDMETHODCALLTYPE Remove(ICoreWebView2BrowserExtensionRemoveCompletedHandler* handler) override {
        if (!FSession->Cdp.IsOpen())
            return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
        TComPtr<ICoreWebView2BrowserExtensionRemoveCompletedHandler> keep(handler);
        auto session = FSession;
        const std::string id = FId;
        // Gone from the record first, whatever the browser answers: a folder it no longer knows
        // must not be loaded again at the next start, even when the browser ends before it answers.
        auto record = ReadRecord(*session);
        // erase by key returns how many entries it removed, so the file is rewritten only when
        // this id was recorded.
        if (record.erase(id))
            WriteRecord(*session, record);
        session->Cdp.Send("Extensions.uninstall", {{"id", id}}, "",
                          [keep](const nlohmann::json&, const nlohmann::json* error) {
                              if (keep)
                                  keep->Invoke(error ? ErrorFor(*error) : S_OK);
                          });
        return S_OK;
    }

protected:
    bool Answers(REFIID iid) override { return iid == ICoreWebView2BrowserExtension::kIid; }

private:
    std::shared_ptr<TBrowserSession> FSession;
    std::string FId;
    std::wstring FName;
    bool FEnabled;
};

class TExtensionList : public browser::TComObject<browser::TStubBrowserExtensionList> {
public:
    std::vector<TComPtr<ICoreWebView2BrowserExtension>> Items;
    HRESULT STDMETHODCALLTYPE get_Count(UINT* count) override { return ReturnValue(Items.size(), count); }
    HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT index,
                                              ICoreWebView2BrowserExtension** extension) override {
        if (!extension)
            return E_POINTER;
        // An index past the end fails with E_INVALIDARG and leaves extension untouched.
        if (index >= Items.size())
            return E_INVALIDARG;
        return ReturnInterface(Items[index].get(), extension);
    }

protected:
    bool Answers(REFIID iid) override { return iid == ICoreWebView2BrowserExtensionList::kIid; }
};

TComPtr<ICoreWebView2BrowserExtension> MakeExtension(const std::shared_ptr<TBrowserSession>& session,
                                                     const nlohmann::json& info) {
    // A field missing from info gives an empty id or name, and enabled defaults to true.
    auto extension =
        MakeComObject<TExtension>(session, info.value("id", std::string()),
                                  FromUtf8(info.value("name", std::string())), info.value("enabled", true));
    return TComPtr<ICoreWebView2BrowserExtension>(extension.get());
}

} // namespace

// One profile per session, so its name is fixed, and in-private mode is always off.
HRESULT TRuntimeProfile::get_ProfileName(LPWSTR* value) {
    return ReturnString(L"Default", value);
}

HRESULT TRuntimeProfile::get_IsInPrivateModeEnabled(BOOL* value) {
    return ReturnValue(FALSE, value);
}

HRESULT TRuntimeProfile::get_ProfilePath(LPWSTR* value) {
    return ReturnString(FSession->UserDataFolder, value);
}

HRESULT TRuntimeProfile::get_PreferredColorScheme(COREWEBVIEW2_PREFERRED_COLOR_SCHEME* value) {
    return ReturnValue(FSession->ColorScheme, value);
}

// Only 0 through 2 are accepted; the scheme is stored on the session, shared by all its views, and
// applied at once to every view in Views.
HRESULT TRuntimeProfile::put_PreferredColorScheme(COREWEBVIEW2_PREFERRED_COLOR_SCHEME value) {
    if (value < 0 || value > 2)
        return E_INVALIDARG;
    FSession->ColorScheme = value;
    for (TRuntimeWebView* view : FSession->Views)
        view->ApplyColorScheme();
    return S_OK;
}

HRESULT
TRuntimeProfile::AddBrowserExtension(LPCWSTR extensionFolderPath,
                                     ICoreWebView2ProfileAddBrowserExtensionCompletedHandler* handler) {
    // An empty path is rejected before the state checks; a null handler is allowed, and the result
    // then goes unreported.
    if (!extensionFolderPath || !*extensionFolderPath)
        return E_INVALIDARG;
    if (!FSession->ExtensionsEnabled)
        return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
    if (!FSession->Cdp.IsOpen())
        return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    TComPtr<ICoreWebView2ProfileAddBrowserExtensionCompletedHandler> keep(handler);
    auto session = FSession;
    std::wstring folder = extensionFolderPath;
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    // The browser gets the folder through HostPath, while the record keeps the folder as the host
    // passed it, so restoring applies HostPath again at each start.
    session->Cdp.Send("Extensions.loadUnpacked", {{"path", ToUtf8(HostPath(folder))}}, "",
                      [session, folder, keep](const nlohmann::json& result, const nlohmann::json* error) {
                          if (error) {
                              if (keep)
                                  keep->Invoke(ErrorFor(*error), nullptr);
                              return;
                          }
                          const std::string id = result.value("id", std::string());
                          auto record = ReadRecord(*session);
                          // The folder is recorded only after the browser accepted it, keyed by
                          // the id it returned; loading the same id again replaces its folder.
                          record[id] = ToUtf8(folder);
                          WriteRecord(*session, record);
                          // The name is the browser's (from the manifest, localised): ask for it.
                          session->Cdp.Send(
                              "Extensions.getExtensions", nlohmann::json::object(), "",
                              [session, id, keep](const nlohmann::json& list, const nlohmann::json*) {
                                  // With no entry for this id in the list, the extension is still
                                  // reported, with an empty name; a matching entry replaces info
                                  // whole, so its enabled flag is kept too.
                                  nlohmann::json info = {{"id", id}, {"name", ""}};
                                  for (const auto& item : list.value("extensions", nlohmann::json::array()))
                                      if (item.value("id", std::string()) == id)
                                          info = item;
                                  if (keep)
                                      keep->Invoke(S_OK, MakeExtension(session, info).get());
                              });
                      });
    return S_OK;
}

HRESULT
TRuntimeProfile::GetBrowserExtensions(ICoreWebView2ProfileGetBrowserExtensionsCompletedHandler* handler) {
    // Unlike adding and removing, listing requires a handler; an error reply still completes, with
    // E_FAIL and an empty list.
    if (!handler)
        return E_POINTER;
    if (!FSession->Cdp.IsOpen())
        return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    TComPtr<ICoreWebView2ProfileGetBrowserExtensionsCompletedHandler> keep(handler);
    auto session = FSession;
    session->Cdp.Send("Extensions.getExtensions", nlohmann::json::object(), "",
                      [session, keep](const nlohmann::json& result, const nlohmann::json* error) {
                          auto list = MakeComObject<TExtensionList>();
                          if (!error)
                              for (const auto& item : result.value("extensions", nlohmann::json::array()))
                                  list->Items.push_back(MakeExtension(session, item));
                          keep->Invoke(error ? E_FAIL : S_OK, list.get());
                      });
    return S_OK;
}

namespace {

// Loads recorded folders one after the other, so the page that follows sees all of them.
struct TRestore : std::enable_shared_from_this<TRestore> {
    std::shared_ptr<TBrowserSession> Session;
    std::vector<std::string> Pending;
    std::function<void()> Done;

    // Folders are taken from the back, so they load in reverse of the record's order, each only
    // after the previous reply, error or not. The shared_from_this capture keeps the TRestore
    // alive between replies, since nothing else holds it once RestoreExtensions returns.
    void Next() {
        if (Pending.empty())
            return Done();
        const std::string folder = Pending.back();
        Pending.pop_back();
        Session->Cdp.Send(
            "Extensions.loadUnpacked", {{"path", ToUtf8(HostPath(FromUtf8(folder)))}}, "",
            [self = shared_from_this()](const nlohmann::json&, const nlohmann::json*) { self->Next(); });
    }
};

} // namespace

// With extensions disabled the record is not read, so Next finds nothing pending and done runs
// before this returns; entries whose folder is not a string are skipped.
void RestoreExtensions(const std::shared_ptr<TBrowserSession>& session, std::function<void()> done) {
    auto restore = std::make_shared<TRestore>();
    restore->Session = session;
    restore->Done = std::move(done);
    const nlohmann::json record =
        session->ExtensionsEnabled ? ReadRecord(*session) : nlohmann::json::object();
    for (const auto& [id, folder] : record.items())
        if (folder.is_string())
            restore->Pending.push_back(folder.get<std::string>());
    restore->Next();
}

} // namespace rt
