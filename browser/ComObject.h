#pragma once
// Building blocks for objects that implement the runtime's interfaces (our runtime and the
// test double): reference counting with QueryInterface over one interface chain, and the
// list of handlers behind an add_/remove_ event pair.
#include <atomic>
#include <cstdint>
#include <map>

#include "ComSupport.h"
#include "WebView2Extended.h"

namespace browser {

template <typename T, typename... A> TComPtr<T> MakeComObject(A&&... args) {
    return TComPtr<T>::Attach(new T(std::forward<A>(args)...));
}

template <typename Handler> struct TEventHandlers {
    std::map<std::int64_t, TComPtr<Handler>> Items;
    std::int64_t Next = 1;

    HRESULT Add(Handler* handler, EventRegistrationToken* token) {
        if (!handler || !token)
            return E_POINTER;
        token->value = Next;
        Items[Next++] = TComPtr<Handler>(handler);
        return S_OK;
    }
    HRESULT Remove(EventRegistrationToken token) {
        Items.erase(token.value);
        return S_OK;
    }
    // A handler may add or remove handlers while it runs: the list is copied first.
    template <typename... A> void Raise(A... args) {
        const auto copy = Items;
        for (const auto& [token, handler] : copy)
            handler->Invoke(args...);
    }
};

} // namespace browser
