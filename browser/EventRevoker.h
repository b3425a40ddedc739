#pragma once
// A subscription to one of the runtime's events that knows how to end itself: made from the
// event's add_/remove_ pair, so the two can never name different events.
#include <functional>
#include <utility>

#include "ComSupport.h"
#include "WebView2Extended.h"

namespace browser {

class TEventRevoker {
public:
    TEventRevoker() = default;
    template <typename Source>
    TEventRevoker(Source* source, HRESULT (STDMETHODCALLTYPE Source::*remove)(EventRegistrationToken),
                  EventRegistrationToken token)
        : FRemove([keep = TComPtr<Source>(source), remove, token] { (keep.get()->*remove)(token); }) {}
    TEventRevoker(TEventRevoker&& other) noexcept : FRemove(std::exchange(other.FRemove, nullptr)) {}
    TEventRevoker& operator=(TEventRevoker&& other) noexcept {
        if (this != &other) {
            Revoke();
            FRemove = std::exchange(other.FRemove, nullptr);
        }
        return *this;
    }
    TEventRevoker(const TEventRevoker&) = delete;
    TEventRevoker& operator=(const TEventRevoker&) = delete;
    ~TEventRevoker() { Revoke(); }

    // Ends the subscription (once); what the runtime answers to the removal does not matter.
    void Revoke() noexcept {
        if (auto remove = std::exchange(FRemove, nullptr))
            remove();
    }
    explicit operator bool() const noexcept { return static_cast<bool>(FRemove); }

private:
    std::function<void()> FRemove;
};

// Subscribes handler to the event behind add/remove; an empty revoker when the source refuses.
template <typename Source, typename Handler>
TEventRevoker Subscribe(Source* source,
                        HRESULT (STDMETHODCALLTYPE Source::*add)(Handler*, EventRegistrationToken*),
                        HRESULT (STDMETHODCALLTYPE Source::*remove)(EventRegistrationToken), Handler* handler,
                        HRESULT* result = nullptr) {
    EventRegistrationToken token{};
    const HRESULT hr = (source->*add)(handler, &token);
    if (result)
        *result = hr;
    if (FAILED(hr))
        return {};
    return TEventRevoker(source, remove, token);
}

} // namespace browser
