#pragma once
// COM helpers for the browser control and the runtime: handler objects made from a
// function, and the runtime's task-memory strings.
#include <windows.h>
#include <objbase.h>

#include "common/ComPtr.h"

#include <atomic>
#include <functional>
#include <string>
#include <utility>

namespace browser {

template <typename T> using TComPtr = vex::TComPtr<T>;

// Where an exception thrown inside a handler goes: never back into the caller (the runtime).
void ReportCallbackException(std::exception_ptr error) noexcept;

// Base is one interface (or a stub of it); Answers decides which ids along its chain the
// object gives out.
template <typename Base> class TComObject : public Base {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || Answers(iid)) {
            *out = static_cast<Base*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FRefs; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --FRefs;
        if (left == 0)
            delete this;
        return left;
    }
    virtual ~TComObject() = default;

protected:
    virtual bool Answers(REFIID iid) { return iid == Base::kIid; }

private:
    std::atomic<ULONG> FRefs{1};
};

namespace detail {

template <typename Interface, typename... Args> class TCallback final : public TComObject<Interface> {
public:
    explicit TCallback(std::function<HRESULT(Args...)> fn) : FFn(std::move(fn)) {}
    TCallback(const TCallback&) = delete;
    TCallback& operator=(const TCallback&) = delete;

    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
        try {
            return FFn(args...);
        } catch (...) {
            ReportCallbackException(std::current_exception());
            return E_FAIL;
        }
    }

private:
    std::function<HRESULT(Args...)> FFn;
};

template <typename Interface, typename R, typename... Args>
TCallback<Interface, Args...>* MakeCallback(R (STDMETHODCALLTYPE Interface::*)(Args...), auto&& fn) {
    return new TCallback<Interface, Args...>(std::function<HRESULT(Args...)>(std::forward<decltype(fn)>(fn)));
}

} // namespace detail

// A handler object for Interface whose Invoke runs fn; exceptions stay inside.
template <typename Interface, typename F> TComPtr<Interface> Callback(F&& fn) {
    return TComPtr<Interface>::Attach(detail::MakeCallback(&Interface::Invoke, std::forward<F>(fn)));
}

// Copies a string that the runtime allocated and frees the runtime's copy.
inline std::wstring TakeString(LPWSTR text) {
    std::wstring copy = text ? text : L"";
    ::CoTaskMemFree(text);
    return copy;
}

// A new task-memory copy, as the runtime's getters hand out; nullptr when out of memory.
inline LPWSTR CoTaskString(const std::wstring& text) {
    auto* copy = static_cast<LPWSTR>(::CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (copy)
        std::char_traits<wchar_t>::copy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Hands out a string through a getter's out-parameter, as the runtime's getters do.
inline HRESULT ReturnString(const std::wstring& text, LPWSTR* out) {
    if (!out)
        return E_POINTER;
    *out = CoTaskString(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Hands out a plain value through a getter's out-parameter.
template <typename T, typename V> HRESULT ReturnValue(const V& value, T* out) {
    if (!out)
        return E_POINTER;
    *out = static_cast<T>(value);
    return S_OK;
}

// Hands out an interface through a getter's out-parameter, with a reference for the caller.
template <typename I, typename T> HRESULT ReturnInterface(T* object, I** out) {
    if (!out)
        return E_POINTER;
    *out = object;
    object->AddRef();
    return S_OK;
}

} // namespace browser
