#pragma once
// An owner for a Winsock socket (winsock2.h must come before windows.h, so it lives apart).
#include <winsock2.h>

#include "common/WinHandles.h"

namespace vex {
namespace detail {

struct SocketTraits {
    using Type = SOCKET;
    static Type Invalid() noexcept { return INVALID_SOCKET; }
    static void Close(Type s) noexcept { ::closesocket(s); }
};

} // namespace detail

using UniqueSocket = UniqueHandle<detail::SocketTraits>;

} // namespace vex
