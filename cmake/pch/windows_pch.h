// Headers that nearly every Windows source includes, parsed once per build: they are half of a
// file's compile time. Only headers that are safe in any order (winsock2.h, winhttp.h and
// wininet.h are not) and include nothing of ours with side effects.
#include <windows.h>
#include <objidl.h>

#include "ui/Gdiplus.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
