// Stands in for the maker's installer in update tests and the demo: appends the path it was
// started from and its arguments to the file named by MD_UPDATE_INSTALLER_LOG, so a test sees
// what was started; without that variable (the demo) it says so in a message box.
#include <windows.h>

#include <string>

// Tests change one byte of this text after signing to make a tampered installer.
extern "C" const char kPayload[] = "UPDATE-TEST-INSTALLER-PAYLOAD";

int wmain(int argc, wchar_t** argv) {
    std::wstring line = argv[0];
    for (int i = 1; i < argc; ++i)
        line += std::wstring(L" ") + argv[i];
    wchar_t log[MAX_PATH]{};
    if (!::GetEnvironmentVariableW(L"MD_UPDATE_INSTALLER_LOG", log, MAX_PATH)) {
        ::MessageBoxW(nullptr, (L"The Melodeck installer would run now. Started as:\n" + line).c_str(),
                      L"Melodeck Setup (demo)", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    line += L"\n";
    HANDLE file = ::CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    DWORD written = 0;
    const BOOL ok =
        ::WriteFile(file, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written, nullptr);
    ::CloseHandle(file);
    return ok && kPayload[0] ? 0 : 4;
}
