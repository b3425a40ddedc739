#pragma once
// One-off cleanup at the end of a scope: keep it in a named variable; release() cancels it.
#include <utility>

namespace vex {

template <typename F> class [[nodiscard]] TScopeExit {
public:
    explicit TScopeExit(F fn) : FFn(std::move(fn)) {}
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;
    ~TScopeExit() {
        if (FActive)
            FFn();
    }
    void release() noexcept { FActive = false; }

private:
    F FFn;
    bool FActive = true;
};

template <typename F> TScopeExit<F> ScopeExit(F fn) {
    return TScopeExit<F>(std::move(fn));
}

} // namespace vex
