#include "UiTestSupport.h"

namespace uitest {

std::wstring ScreenshotPath(const std::wstring& name) {
    ::CreateDirectoryW(L"screenshots", nullptr);
    wchar_t full[MAX_PATH]{};
    ::GetFullPathNameW((L"screenshots\\" + name).c_str(), MAX_PATH, full, nullptr);
    return full;
}

} // namespace uitest
