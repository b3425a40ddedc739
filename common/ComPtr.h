#pragma once
// A counted COM interface pointer: copies add a reference, the last owner releases it.
#include <cstddef>
#include <utility>

#include <windows.h>
#include <unknwn.h>

namespace vex {

template <typename T> class TComPtr {
public:
    TComPtr() noexcept = default;
    TComPtr(std::nullptr_t) noexcept {}
    // Takes a new reference.
    explicit TComPtr(T* p) noexcept : FPtr(p) {
        if (FPtr)
            FPtr->AddRef();
    }
    TComPtr(const TComPtr& other) noexcept : TComPtr(other.FPtr) {}
    TComPtr(TComPtr&& other) noexcept : FPtr(std::exchange(other.FPtr, nullptr)) {}
    TComPtr& operator=(TComPtr other) noexcept {
        std::swap(FPtr, other.FPtr);
        return *this;
    }
    ~TComPtr() { reset(); }

    // Adopts a reference that the caller already owns.
    static TComPtr Attach(T* p) noexcept {
        TComPtr result;
        result.FPtr = p;
        return result;
    }
    void reset() noexcept {
        if (T* p = std::exchange(FPtr, nullptr))
            p->Release();
    }
    T* get() const noexcept { return FPtr; }
    T* operator->() const noexcept { return FPtr; }
    explicit operator bool() const noexcept { return FPtr != nullptr; }
    // Releases the old pointer first.
    T** put() noexcept {
        reset();
        return &FPtr;
    }
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
    // Null when the object does not answer the interface (our declarations name it kIid).
    template <typename U> TComPtr<U> try_query() const noexcept {
        TComPtr<U> result;
        if (FPtr)
            FPtr->QueryInterface(U::kIid, result.put_void());
        return result;
    }

private:
    T* FPtr = nullptr;
};

} // namespace vex
