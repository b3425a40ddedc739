// What a page asks of its host: DevTools-protocol events for subscribers, requests that match
// the web resource filters, and new windows.
#include "RuntimeWebView.h"

#include "common/Utf.h"

#include <shellapi.h>

#include <algorithm>

namespace rt {
namespace {

using browser::MakeComObject;
using browser::ReturnInterface;
using browser::ReturnString;
using browser::ReturnValue;
using browser::TComPtr;
using vex::text::FromUtf8;
using vex::text::ToUtf8;

class TReceivedArgs : public browser::TComObject<browser::TStubDevToolsProtocolEventReceivedEventArgs> {
public:
    explicit TReceivedArgs(std::wstring json) : FJson(std::move(json)) {}
    HRESULT STDMETHODCALLTYPE get_ParameterObjectAsJson(LPWSTR* json) override {
        return ReturnString(FJson, json);
    }

private:
    std::wstring FJson;
};

class TRequest : public browser::TComObject<browser::TStubWebResourceRequest> {
public:
    TRequest(std::wstring uri, std::wstring method) : Uri(std::move(uri)), Method(std::move(method)) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return ReturnString(Uri, uri); }
    HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR uri) override {
        if (!uri)
            return E_INVALIDARG;
        Uri = uri;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override { return ReturnString(Method, method); }
    HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR method) override {
        if (!method)
            return E_INVALIDARG;
        Method = method;
        return S_OK;
    }
    std::wstring Uri, Method;

protected:
    bool Answers(REFIID iid) override { return iid == ICoreWebView2WebResourceRequest::kIid; }
};

class TResourceArgs : public browser::TComObject<browser::TStubWebResourceRequestedEventArgs> {
public:
    explicit TResourceArgs(TComPtr<TRequest> request) : FRequest(std::move(request)) {}
    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
        return ReturnInterface(FRequest.get(), request);
    }
    HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) override {
        return ReturnValue(COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL, context);
    }

protected:
    bool Answers(REFIID iid) override { return iid == ICoreWebView2WebResourceRequestedEventArgs::kIid; }

private:
    TComPtr<TRequest> FRequest;
};

class TNewWindowArgs : public browser::TComObject<browser::TStubNewWindowRequestedEventArgs> {
public:
    explicit TNewWindowArgs(std::wstring uri) : FUri(std::move(uri)) {}
    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return ReturnString(FUri, uri); }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        Handled = handled != FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
        return ReturnValue(Handled ? TRUE : FALSE, handled);
    }
    bool Handled = false;

protected:
    bool Answers(REFIID iid) override { return iid == ICoreWebView2NewWindowRequestedEventArgs::kIid; }

private:
    std::wstring FUri;
};

bool IsWebAddress(const std::wstring& uri) {
    return uri.rfind(L"https://", 0) == 0 || uri.rfind(L"http://", 0) == 0;
}

} // namespace

HRESULT TDevToolsReceiver::add_DevToolsProtocolEventReceived(
    ICoreWebView2DevToolsProtocolEventReceivedEventHandler* handler, EventRegistrationToken* token) {
    return Received.Add(handler, token);
}

HRESULT TDevToolsReceiver::remove_DevToolsProtocolEventReceived(EventRegistrationToken token) {
    return Received.Remove(token);
}

HRESULT
TRuntimeWebView::GetDevToolsProtocolEventReceiver(LPCWSTR eventName,
                                                  ICoreWebView2DevToolsProtocolEventReceiver** receiver) {
    if (!eventName || !*eventName || !receiver)
        return E_INVALIDARG;
    const std::string name = ToUtf8(eventName);
    auto& slot = FReceivers[name];
    if (!slot)
        slot = MakeComObject<TDevToolsReceiver>();
    *receiver = slot.get();
    slot->AddRef();
    return S_OK;
}

void TRuntimeWebView::ForwardProtocolEvent(const std::string& method, const nlohmann::json& params) {
    const auto it = FReceivers.find(method);
    if (it == FReceivers.end() || it->second->Received.Items.empty())
        return;
    TComPtr<ICoreWebView2> self(this);
    auto args = MakeComObject<TReceivedArgs>(FromUtf8(params.dump()));
    it->second->Received.Raise(static_cast<ICoreWebView2*>(this),
                               static_cast<ICoreWebView2DevToolsProtocolEventReceivedEventArgs*>(args.get()));
}

HRESULT TRuntimeWebView::AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) {
    if (!uri || !*uri)
        return E_INVALIDARG;
    FResourceFilters.push_back(ToUtf8(uri));
    ApplyResourceFilters();
    return S_OK;
}

HRESULT TRuntimeWebView::RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) {
    if (!uri)
        return E_INVALIDARG;
    const auto it = std::find(FResourceFilters.begin(), FResourceFilters.end(), ToUtf8(uri));
    if (it == FResourceFilters.end())
        return E_INVALIDARG;
    FResourceFilters.erase(it);
    ApplyResourceFilters();
    return S_OK;
}

void TRuntimeWebView::ApplyResourceFilters() {
    // The filters use the same "*" wildcards as the browser's request patterns.
    if (FResourceFilters.empty()) {
        Send("Fetch.disable", nlohmann::json::object());
        return;
    }
    nlohmann::json patterns = nlohmann::json::array();
    for (const auto& filter : FResourceFilters)
        patterns.push_back({{"urlPattern", filter}, {"requestStage", "Request"}});
    Send("Fetch.enable", {{"patterns", patterns}});
}

void TRuntimeWebView::HandleRequestPaused(const nlohmann::json& params) {
    const auto& request = params.value("request", nlohmann::json::object());
    const std::string original = request.value("url", std::string());
    const std::string originalMethod = request.value("method", std::string("GET"));
    auto entry = MakeComObject<TRequest>(FromUtf8(original), FromUtf8(originalMethod));
    auto args = MakeComObject<TResourceArgs>(entry);
    TComPtr<ICoreWebView2> self(this);
    WebResourceRequested.Raise(static_cast<ICoreWebView2*>(this),
                               static_cast<ICoreWebView2WebResourceRequestedEventArgs*>(args.get()));
    // Whatever the handlers changed goes out with the request.
    nlohmann::json next = {{"requestId", params.value("requestId", std::string())}};
    if (ToUtf8(entry->Uri) != original)
        next["url"] = ToUtf8(entry->Uri);
    if (ToUtf8(entry->Method) != originalMethod)
        next["method"] = ToUtf8(entry->Method);
    Send("Fetch.continueRequest", std::move(next));
}

void TRuntimeWebView::HandleTargetInfo(const nlohmann::json& info) {
    if (info.value("openerId", std::string()) != FTargetId || info.value("type", std::string()) != "page")
        return;
    const std::string newTarget = info.value("targetId", std::string());
    const std::string url = info.value("url", std::string());
    // A new window starts empty and learns its address a moment later.
    if (url.empty() || url == "about:blank") {
        if (std::find(FOpening.begin(), FOpening.end(), newTarget) == FOpening.end())
            FOpening.push_back(newTarget);
        return;
    }
    const auto opening = std::find(FOpening.begin(), FOpening.end(), newTarget);
    if (opening == FOpening.end() && std::find(FOpened.begin(), FOpened.end(), newTarget) != FOpened.end())
        return; // already asked
    if (opening != FOpening.end())
        FOpening.erase(opening);
    FOpened.push_back(newTarget);
    if (FOpened.size() > 32)
        FOpened.erase(FOpened.begin());
    const std::wstring uri = FromUtf8(url);
    auto args = MakeComObject<TNewWindowArgs>(uri);
    TComPtr<ICoreWebView2> self(this);
    NewWindowRequested.Raise(static_cast<ICoreWebView2*>(this),
                             static_cast<ICoreWebView2NewWindowRequestedEventArgs*>(args.get()));
    // A headless page cannot be a window of its own: unhandled, a web address opens in the
    // user's browser; the page's own copy is closed either way.
    if (!args->Handled && IsWebAddress(uri))
        ::ShellExecuteW(nullptr, L"open", uri.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    FSession->Cdp.Send("Target.closeTarget", {{"targetId", newTarget}}, "", {});
}

} // namespace rt
